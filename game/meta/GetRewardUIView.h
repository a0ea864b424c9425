#pragma once
// The reward popup: a list of reward lines popping in, granted when the player claims them.
// Opened by the shop for purchases and free claims and by the win streak for its boxes.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "game/level/models/ItemReward.h"
#include "game/meta/widgets/SceneObjectPool.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/screens/UIMediator.h"
#include "game/ui/screens/UIView.h"
#include "game/ui/widgets/EventTriggerListener.h"

// The pop-in both reward popups share: the block starts at scale 0, the box sound plays after
// 0.35 s, and after 1.3 s the block swells (1.2, 0.9, 1) and `done` runs. Bound to the block:
// it ends with it.
void PopInRewards(engine::Transform* block, std::function<void()> done);

class GetRewardUIView : public UIView {
public:
    static constexpr const char* DefaultSource = "GetReward";

    engine::Ref<EventTriggerListener> claimBtn;
    engine::Ref<SceneObjectPool> itemPool;
    std::vector<ItemReward> itemRewards;
    std::string SourceName = DefaultSource;
    // The goods were granted before the popup opened (a purchase): the claim only closes it.
    bool AlreadyGranted = false;
    bool HasClaimed = false;

    // Parameters: the reward list, the analytics source, already granted.
    void InitAfterShow() override;
    void OnHide() override;
    void Claim();

    static void InjectFields(AutoUIInjectTable<GetRewardUIView>& t) {
        using V = GetRewardUIView;
        t.Field("claimBtn", &V::claimBtn, AutoUIInject::Path("Panel/claimBtn"))
            .Field("itemPool", &V::itemPool, AutoUIInject::Path("Panel/Items"));
    }
};
AUTO_UI_INJECT(GetRewardUIView);

class GetRewardUIMediator : public UIMediator {
public:
    void OnRegister() override;
};
