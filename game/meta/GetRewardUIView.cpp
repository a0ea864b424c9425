/*
 * Shows a list of reward lines that pops in, and reveals the claim button only when the pop-in has
 * ended. InitAfterShow reads the parameters, refills the pool and hands its block to PopInRewards.
 * The mediator routes the button to Claim, which closes the popup and adds the items unless they
 * were granted beforehand. Showing and hiding send PopupWindow true and false as a pair.
 */
#include "game/meta/GetRewardUIView.h"

#include "game/frame/context/GameSignalManager.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/shop/ShopManager.h"
#include "game/meta/widgets/RewardItem.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"

namespace {

constexpr float kSoundAt = 0.35f, kSwellAt = 1.3f;

}  // namespace

void PopInRewards(engine::Transform* block, std::function<void()> done) {
    if (!block) return;
    // A pop-in left from an earlier show would work on the same scale, so it ends first.
    tween::Tweens::KillTarget(block);
    block->SetLocalScale({0, 0, 0});
    tween::Sequence pop = tween::Tweens::NewSequence();
    pop.InsertCallback(kSoundAt, [] { MetaScreens::PlaySound(AudioId::GetBoxOpen); });
    pop.AppendInterval(kSwellAt);
    // The swell takes 0.2 + 0.25 + 0.2 = 0.65 s, and `done` runs after its last step.
    pop.Append(tween::DoScale(block, 1.2f, 0.2f));
    pop.Append(tween::DoScale(block, 0.9f, 0.25f));
    pop.Append(tween::DoScale(block, 1.0f, 0.2f));
    pop.AppendCallback(std::move(done));
    pop.SetTarget(block);
}

void GetRewardUIView::InitAfterShow() {
    UIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::RewardTitle}, {"Panel/claimBtn/Text", LanguageId::Claim}});
    itemRewards = ShowParams.GetParam<std::vector<ItemReward>>(0, {});
    SourceName = ShowParams.GetParam<std::string>(1, DefaultSource);
    AlreadyGranted = ShowParams.GetParam<bool>(2, false);
    HasClaimed = false;
    MetaScreens::SetShown(claimBtn, false);
    if (itemPool) {
        itemPool->ClearAll();
        for (const ItemReward& line : itemRewards) {
            engine::SceneObject* cell = itemPool->Create();
            if (auto* item = cell ? cell->GetComponent<RewardItem>() : nullptr) item->Init(line.gameItem, line.value);
        }
    }
    // The pop-in callback runs later, so it holds a Ref and checks it before touching the view.
    engine::Ref<GetRewardUIView> self(this);
    PopInRewards(itemPool ? itemPool->GetTransform() : nullptr, [self] {
        if (self) MetaScreens::SetShown(self->claimBtn, true);
    });
    GameSignalManager::Instance()->CommandSignalManager.PopupWindow.Dispatch(true);
}

void GetRewardUIView::OnHide() {
    UIView::OnHide();
    GameSignalManager::Instance()->CommandSignalManager.PopupWindow.Dispatch(false);
}

void GetRewardUIView::Claim() {
    // One grant per show, however often the button is tapped.
    if (HasClaimed) return;
    HasClaimed = true;
    MetaScreens::Close(UIDefine::Name::GetReward);
    if (!AlreadyGranted) ShopManager::Instance()->AddItems(itemRewards, SourceName, 1);
}

void GetRewardUIMediator::OnRegister() {
    auto* view = dynamic_cast<GetRewardUIView*>(GetUIView());
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    engine::Ref<GetRewardUIView> self(view);
    actions[view->claimBtn.Get()] = [self] {
        if (self) self->Claim();
    };
    // A button that was not injected files its action under the null key; that entry is dropped
    // here.
    actions.erase(nullptr);
    UIMediator::OnRegister();
}
