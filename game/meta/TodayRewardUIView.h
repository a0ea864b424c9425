#pragma once
// The daily reward popup: a closed box, the claim button opens it and grants the window's
// infinite hearts, and the button then closes the popup, which goes on with Home's popup chain.
#include <optional>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "game/level/models/MatchContext.h"
#include "game/meta/events/TodayRewardManager.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class TodayRewardUIView : public MatchBaseUIView {
public:
    static constexpr const char* BoxSkeletonPath = "UI/Skeletons/TodayRewardBox";
    static constexpr const char* OpenAnimation = "fire1";

    engine::Ref<EventTriggerListener> Quit, claimBtn;
    engine::Ref<engine::Text> btnTxt, RewardTxt;
    engine::Ref<engine::SceneObject> boxAnim;
    engine::Ref<engine::Transform> Reward;

    int h = -1;
    std::optional<TodayRewardConfig> config;
    bool isOpenBox = false;

    // Parameter 0: the local hour; parameter 1: the window (none: nothing to grant).
    void InitAfterShow() override;
    void OnHide() override;
    // Opens the box and grants the window's reward, once per show.
    void OpenBox();

    static void InjectFields(AutoUIInjectTable<TodayRewardUIView>& t) {
        using V = TodayRewardUIView;
        t.Field("Quit", &V::Quit, AutoUIInject::Path("Panel/Quit"))
            .Field("claimBtn", &V::claimBtn, AutoUIInject::Path("Panel/claimBtn"))
            .Field("btnTxt", &V::btnTxt, AutoUIInject::Path("Panel/claimBtn/Text"))
            .Field("boxAnim", &V::boxAnim, AutoUIInject::Path("Panel/boxAnim"))
            .Field("Reward", &V::Reward, AutoUIInject::Path("Panel/RewardRoot/Reward"))
            .Field("RewardTxt", &V::RewardTxt, AutoUIInject::Path("Panel/RewardRoot/Reward/RewardTxt"));
    }
};
AUTO_UI_INJECT(TodayRewardUIView);

class TodayRewardUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    TodayRewardUIView* View() const { return dynamic_cast<TodayRewardUIView*>(GetView()); }
};
