/*
 * Runs the daily reward popup as a two-step button: the first tap opens the box and grants the
 * reward, the second closes the popup. InitAfterShow puts a reused view back to the closed state
 * and reads the hour and window from the show parameters; OpenBox hands both to
 * TodayRewardManager. isOpenBox is the state the view and the mediator share.
 */
#include "game/meta/TodayRewardUIView.h"

#include "game/assets/loaders/RSkeletonDataAssetLoader.h"
#include "game/data/language/LanguageManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/level/models/MatchModel.h"
#include "game/meta/MetaScreens.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"

namespace {

// Counted from the tap, the sound comes at 0.35 s, and the reward starts to rise at 1.5 s and
// arrives at 2 s.
constexpr float kRewardDelaySeconds = 1.5f;
constexpr float kRewardRiseSeconds = 0.5f;
constexpr float kRewardY = 390;
constexpr float kRewardScale = 1.5f;
constexpr float kOpenSoundDelaySeconds = 0.35f;

skeleton::SkeletonGraphic* BoxOf(const engine::Ref<engine::SceneObject>& box) {
    return box ? box->GetComponent<skeleton::SkeletonGraphic>() : nullptr;
}

}  // namespace

void TodayRewardUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::TodayRewardTitle}});
    if (Reward) {
        // Tweens left from an earlier show would go on moving the reward after the reset, so they
        // are killed first.
        tween::Tweens::KillTarget(Reward.Get());
        Reward->SetLocalPosition({0, 0, 0});
        Reward->SetLocalScale({0, 0, 0});
    }
    MetaScreens::SetLabel(btnTxt, LanguageManager::GetText(LanguageId::Open));
    isOpenBox = false;
    h = ShowParams.GetParam<int>(0, -1);
    config = ShowParams.GetParam<std::optional<TodayRewardConfig>>(1, std::nullopt);
    // Without a window there is nothing to name (and the box grants nothing).
    MetaScreens::SetLabel(RewardTxt, config ? config->RewardTimeStr() : std::string());
    // A cached view shows the closed box again.
    if (skeleton::SkeletonGraphic* box = BoxOf(boxAnim)) {
        // The data asset is loaded only when the box has none yet, and it has to be set before
        // Initialize.
        if (!box->IsValid()) RSkeletonDataAssetLoader::SetSkeletonDataAsset(box, BoxSkeletonPath, nullptr);
        box->Initialize(true);
    }
}

void TodayRewardUIView::OnHide() {
    MatchBaseUIView::OnHide();
    MatchModel::Instance()->CheckOpenUI();
}

void TodayRewardUIView::OpenBox() {
    if (isOpenBox) return;
    if (engine::Transform* reward = Reward.Get()) {
        // SetTarget ties the tween to the transform, which is how KillTarget finds it on the next
        // show.
        tween::DoLocalMove(reward, {0, kRewardY, 0}, kRewardRiseSeconds).SetDelay(kRewardDelaySeconds).SetTarget(reward);
        tween::DoScale(reward, kRewardScale, kRewardRiseSeconds).SetDelay(kRewardDelaySeconds).SetTarget(reward);
    }
    if (TaskQueueManager* tasks = ManagerMediator::TaskQueueManager())
        tasks->DelayAction([] { MetaScreens::PlaySound(AudioId::GetBoxOpen); }, kOpenSoundDelaySeconds);
    // The grant happens at the tap and does not wait for the animation, so closing the popup early
    // loses nothing.
    TodayRewardManager::Instance()->GetReward(h, config);
    if (skeleton::SkeletonGraphic* box = BoxOf(boxAnim)) box->SetAnimation(OpenAnimation, false);
    MetaScreens::SetLabel(btnTxt, LanguageManager::GetText(LanguageId::Claim));
    isOpenBox = true;
}

void TodayRewardUIMediator::OnRegister() {
    TodayRewardUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->Quit.Get()] = [] { MetaScreens::Close(UIDefine::Name::TodayReward); };
    // The view is looked up at each tap, and the tap does nothing when there is none.
    actions[view->claimBtn.Get()] = [this] {
        TodayRewardUIView* v = View();
        if (!v) return;
        if (v->isOpenBox) {
            MetaScreens::Close(UIDefine::Name::TodayReward);
        } else {
            v->OpenBox();
        }
    };
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}
