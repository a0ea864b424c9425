#pragma once
// The chest popup: a level or star chest opens, its reward line pops in, and closing the popup
// either way grants the chest.
#include <vector>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "game/level/models/ChestType.h"
#include "game/level/models/ItemReward.h"
#include "game/meta/widgets/RewardItem.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/screens/UIMediator.h"
#include "game/ui/screens/UIView.h"
#include "game/ui/widgets/EventTriggerListener.h"

class GetBoxUIView : public UIView {
public:
    engine::Ref<EventTriggerListener> Quit, claimBtn;
    engine::Ref<engine::SceneObject> levelChest, starChest, itemRoot;
    std::vector<engine::Ref<RewardItem>> items;
    std::vector<ItemReward> itemRewards;
    ChestType chestType = ChestType::LevelChest;
    bool HasOpened = false;

    // Parameter 0: the chest type (a level chest without one).
    void InitAfterShow() override;
    void OnHide() override;
    // Closes the popup and grants the chest, once per show.
    void OpenChest();

    static void InjectFields(AutoUIInjectTable<GetBoxUIView>& t) {
        using V = GetBoxUIView;
        t.Field("Quit", &V::Quit, AutoUIInject::Path("Panel/Quit"))
            .Field("claimBtn", &V::claimBtn, AutoUIInject::Path("Panel/claimBtn"))
            .Field("levelChest", &V::levelChest, AutoUIInject::Path("Panel/levelChest"))
            .Field("starChest", &V::starChest, AutoUIInject::Path("Panel/starChest"))
            .Field("itemRoot", &V::itemRoot, AutoUIInject::Path("Panel/itemRoot"));
    }
};
AUTO_UI_INJECT(GetBoxUIView);

class GetBoxUIMediator : public UIMediator {
public:
    void OnRegister() override;
};
