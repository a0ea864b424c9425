#pragma once
// The message to players that the remote configuration carries: its title and text and, for a
// gift message, its reward lines in as many cells as the popup has. The first show marks it
// read; the claim grants every line once, however many cells show.
#include <vector>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "game/level/models/ItemReward.h"
#include "game/level/models/MatchContext.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

// The stored state of the current message id; it only moves forward.
enum class RemoteMessageStatusType : int { Received = 1, Readed = 2, Claimed = 3 };

class RemoteMessageUIView : public MatchBaseUIView {
public:
    static constexpr int CellCount = 4;

    engine::Ref<EventTriggerListener> Quit, ClaimBtn;
    engine::Ref<engine::Text> ClaimBtnText, TitleText, InfoText;
    // The reward cells, each an icon ("Icon") over its count ("Count").
    std::vector<engine::Ref<engine::SceneObject>> items;
    engine::Ref<engine::SceneObject> itemRoot;
    std::vector<ItemReward> itemRewards;

    void InitAfterShow() override;
    void OnHide() override;
    void ClaimReward();

    static void InjectFields(AutoUIInjectTable<RemoteMessageUIView>& t) {
        using V = RemoteMessageUIView;
        t.Field("Quit", &V::Quit, AutoUIInject::Path("Panel/Quit"))
            .Field("ClaimBtn", &V::ClaimBtn, AutoUIInject::Path("Panel/ClaimBtn"))
            .Field("ClaimBtnText", &V::ClaimBtnText, AutoUIInject::Path("Panel/ClaimBtn/Text"))
            .Field("TitleText", &V::TitleText, AutoUIInject::Path("Panel/Ribbon/Title"))
            .Field("InfoText", &V::InfoText, AutoUIInject::Path("Panel/Info"))
            .Field("itemRoot", &V::itemRoot, AutoUIInject::Path("Panel/itemRoot"))
            .Field("items", &V::items, AutoUIInject::Range("Panel/itemRoot/Item?", 1, CellCount));
    }

private:
    void ShowClaimed(bool claimed);
};
AUTO_UI_INJECT(RemoteMessageUIView);

class RemoteMessageUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    RemoteMessageUIView* View() const { return dynamic_cast<RemoteMessageUIView*>(GetView()); }
};
