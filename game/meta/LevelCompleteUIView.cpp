/*
 * Runs the popup from show to exit. InitAfterShow picks the buttons, sets the bar to the old
 * progress and decides on the native ad; UpdateView then counts the bar up frame by frame and, at
 * the target, unlocks the buttons and opens the card popup when one is due. The mediator binds the
 * taps. Its exits share HasLeft, which InitAfterShow clears and the first successful exit sets, so
 * a show is left through one button once.
 */
#include "game/meta/LevelCompleteUIView.h"

#include <string>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/events/WinStreakManager.h"
#include "game/services/analytics/SpriteManager.h"
#include "game/services/native/GameGPManager.h"
#include "game/services/push/GooglePlayNotificationManager.h"
#include "game/services/report/GameReportManager.h"

namespace {

constexpr float kProgressStep = 0.01f;
constexpr float kProgressBarHomeY = 655;

}  // namespace

// Compares with the level already raised by the win. InitAfterShow and UpdateView both ask this,
// so the bar moved at the start of a show is put back at its end.
bool LevelCompleteUIView::IsUnlockLevel() const {
    return PlayerModel::Instance()->Level() == GameModel::Instance()->UnlockCardNextLevel;
}

void LevelCompleteUIView::PlaceProgressBar(float y) {
    if (!ProgressBarContainer) return;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(ProgressBarContainer->GetTransform())) rect->SetAnchoredPosition({0, y});
}

void LevelCompleteUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::LevelCompleteTitle},
                                  {"Panel/Info", LanguageId::UnlockProgressInfo},
                                  {"Panel/RewardText", LanguageId::RewardAtHome},
                                  {"Panel/Next/Text", LanguageId::NextLevel},
                                  {"Panel/Home/Text", LanguageId::GoHome},
                                  {"Panel/HomeGrey/Text", LanguageId::GoHome}});
    // Counts the reasons against a native ad in this show: an unlock level and a visible gift
    // offer add one each, and the ad is requested only at 0.
    checkCanShowNative = 0;
    HasLeft = false;
    PlayerModel* player = PlayerModel::Instance();
    GameModel* game = GameModel::Instance();
    // Every fifth level gives 0: a player now at level 10, having just won level 9, gets the
    // reward layout, while level 11 gives 1 and needs an openable star chest for it.
    const int k = player->Level() % 5;
    engine::Log::Warning("level complete k = " + std::to_string(k) + ", m = " + std::to_string(player->Star()));
    // In reward mode the player can only go Home, where the chests wait.
    const bool reward = k == 0 || player->IsOpenStarChest();
    MetaScreens::SetShown(RewardText, reward);
    MetaScreens::SetShown(Home, reward);
    MetaScreens::SetShown(Next, !reward);
    MetaScreens::SetShown(HomeGrey, !reward);

    // Comes before the progress values are read, so the bar uses them as this call leaves them.
    game->ResetUnlockCard();
    ToProgress = game->UnlockProgress;
    if (ProgressBar) ProgressBar->SetValue(game->UnlockProgressOld);
    // Both stay locked until UpdateView ends the count-up.
    MetaScreens::SetInteractable(Next, false);
    MetaScreens::SetInteractable(Home, false);
    NeedAddValue = true;

    com::velmora::ChannelSDK::GameGPManager::Instance()->ReportScore();
    if (player->Level() == 2) GameReportManager::Instance()->GuideFinish();
    if (IsUnlockLevel()) {
        // On an unlock level the box is hidden and the bar sits at height 0 while it counts;
        // UpdateView restores both when the card popup opens.
        MetaScreens::SetShown(BoxObj, false);
        PlaceProgressBar(0);
        ++checkCanShowNative;
    }
    com::velmora::ChannelSDK::GooglePlayNotificationManager::Init();
    if (WinStreakManager* streak = WinStreakManager::Instance()) streak->AddWinStreak();
    if (BuyGiftBar && BuyGiftBar->IsShowing()) ++checkCanShowNative;
    if (checkCanShowNative == 0) game->ShowNative("levelcomplete");
}

void LevelCompleteUIView::UpdateView(float) {
    if (!NeedAddValue) return;
    // One step a frame: the count-up follows the frame rate.
    if (ProgressBar && ProgressBar->Value() < ToProgress) {
        // Going from 0.2 to 0.5 takes about 30 frames, half a second at 60 frames a second. The
        // last step can end slightly past the target, since the value is not cut to ToProgress
        // here.
        ProgressBar->SetValue(ProgressBar->Value() + kProgressStep);
        if (ProgressText) ProgressText->SetText(std::to_string(static_cast<int>(ProgressBar->Value() * 100)) + "%");
        return;
    }
    // Cleared first, so the unlock below happens once per show and later frames return at the top.
    NeedAddValue = false;
    MetaScreens::SetInteractable(Next, true);
    MetaScreens::SetInteractable(Home, true);
    if (IsUnlockLevel()) {
        MetaScreens::Open(UIDefine::Name::UnlockCard);
        MetaScreens::SetShown(BoxObj, true);
        PlaceProgressBar(kProgressBarHomeY);
    }
}

void LevelCompleteUIView::OnHide() {
    MatchBaseUIView::OnHide();
    GameModel::Instance()->HideNative();
}

void LevelCompleteUIMediator::GoHome(const char* button, bool withInterstitial) {
    LevelCompleteUIView* view = View();
    if (!view || view->HasLeft) return;
    // Set before the screens change, so a second tap finds it and sends no second event.
    view->HasLeft = true;
    SpriteManager::GetSingleton()->SendLevelUpButtonEvent(button);
    MetaScreens::Close(UIDefine::Name::LevelComplete);
    MetaScreens::Close(UIDefine::Name::MainGame);
    MetaScreens::Open(UIDefine::Name::Home);
    if (withInterstitial) GameModel::Instance()->ShowInterstitalAD("levelUpHome");
}

void LevelCompleteUIMediator::OnRegister() {
    LevelCompleteUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->Next.Get()] = [this] {
        LevelCompleteUIView* v = View();
        if (!v || v->HasLeft) return;
        SpriteManager::GetSingleton()->SendLevelUpButtonEvent("Next_Level");
        GameModel* game = GameModel::Instance();
        game->IsDesktop = false;
        game->IsRestart = 0;
        // The heart is taken before the platform check, so where IsIOSVersion() holds one is still
        // used if available, and the level starts even without one.
        const bool heart = MatchModel::Instance()->UseHeart();
        if (heart || game->IsIOSVersion()) {
            v->HasLeft = true;
            // The callback captures nothing, so it does not depend on this mediator or its view
            // still existing when it runs; the level is read at that moment.
            game->ShowInterstitalAD("LevelUpNext", [] {
                MetaScreens::Close(UIDefine::Name::LevelComplete);
                GameSignalManager::Instance()->CommandSignalManager.Start3DGameSignal.Dispatch(PlayerModel::Instance()->Level());
            });
        } else {
            // HasLeft stays false here, so the player can tap Next again after getting a heart.
            MetaScreens::Open(UIDefine::Name::BuyProps, {GameItem::Heart});
        }
    };
    actions[view->Home.Get()] = [this] { GoHome("Reward_Home", false); };
    actions[view->HomeGrey.Get()] = [this] { GoHome("Back_Home", true); };
    // A button that was not found is stored under the null key; dropping it leaves entries for
    // real buttons only.
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}
