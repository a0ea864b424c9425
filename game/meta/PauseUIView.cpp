/*
 * Binds the three exits of the pause popup: resume, restart and home. Each handler looks the view
 * up afresh and stops if HasLeft is set, so one show leads to one exit. The native view shown in
 * InitAfterShow is hidden again by whichever button is pressed, before any ad is requested.
 */
#include "game/meta/PauseUIView.h"

#include "game/frame/context/GameSignalManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/events/WinStreakManager.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

}  // namespace

void PauseUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::PauseTitle},
                                  {"Panel/Info", LanguageId::PauseInfo},
                                  {"Panel/closeBtn/Text", LanguageId::Resume},
                                  {"Panel/Restart/Text", LanguageId::Restart},
                                  {"Panel/Home/Text", LanguageId::GoHome}});
    // The view can be shown again, so the latch of the previous pause must be released or the
    // buttons would stay dead.
    HasLeft = false;
    GameModel::Instance()->ShowNative("pause");
}

void PauseUIMediator::OnRegister() {
    PauseUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->closeBtn.Get()] = [this] {
        PauseUIView* v = View();
        if (!v || v->HasLeft) return;
        v->HasLeft = true;
        GameModel* game = GameModel::Instance();
        game->HideNative();
        MetaScreens::PlaySound(AudioId::Close);
        MetaScreens::Close(UIDefine::Name::Pause);
        // The level is told to continue from the ad's callback, not at the press, so play does not
        // resume ahead of that callback.
        game->ShowInterstitalAD("closePause", [] { Signals().GameContinueSignal.Dispatch(3); });
    };
    actions[view->Restart.Get()] = [this] {
        PauseUIView* v = View();
        if (!v || v->HasLeft) return;
        GameModel* game = GameModel::Instance();
        game->ResetDifficulty();
        game->HideNative();
        // Called before the platform test, so a heart is requested on every platform; the iOS
        // version restarts even when none could be used.
        const bool heart = MatchModel::Instance()->UseHeart();
        if (heart || game->IsIOSVersion()) {
            // Set only once the restart is certain. Without a heart it stays false, and the popup
            // still works after the purchase screen.
            v->HasLeft = true;
            game->IsRestart = 1;
            game->IsDesktop = false;
            // Here the popup closes inside the callback, so it stays up until then and HasLeft is
            // what blocks further presses.
            game->ShowInterstitalAD("pauseRestart", [] {
                if (WinStreakManager* streak = WinStreakManager::Instance()) streak->ResetWinStreak();
                MetaScreens::Close(UIDefine::Name::Pause);
                Signals().Start3DGameSignal.Dispatch(PlayerModel::Instance()->Level());
            });
        } else {
            MetaScreens::Open(UIDefine::Name::BuyProps, {GameItem::Heart});
        }
    };
    actions[view->Home.Get()] = [this] {
        PauseUIView* v = View();
        if (!v || v->HasLeft) return;
        v->HasLeft = true;
        // Leaving for Home breaks the win streak, just as a restart does; resuming leaves it
        // alone.
        if (WinStreakManager* streak = WinStreakManager::Instance()) streak->ResetWinStreak();
        GameModel* game = GameModel::Instance();
        game->HideNative();
        MetaScreens::Close(UIDefine::Name::Pause);
        // The level screen goes as well, before the stop signal is sent and Home opens.
        MetaScreens::Close(UIDefine::Name::MainGame);
        Signals().Stop3DGameSignal.Dispatch();
        MetaScreens::Open(UIDefine::Name::Home);
        // No callback is passed: the way to Home does not wait for the ad.
        game->ShowInterstitalAD("pauseHome");
    };
    // Drops the entry left by buttons that were not found, before the base class registers.
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}
