/*
 * Shows the loss, resets the win streak and offers two ways out. Restarting costs a heart and
 * starts the same level through the game signal; going Home closes this popup and the game screen
 * first. Both taps check and set HasLeft, which each show clears, so only the first successful one
 * counts.
 */
#include "game/meta/LevelFailedUIView.h"

#include "game/frame/context/GameSignalManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/events/WinStreakManager.h"

void LevelFailedUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::LevelFailedTitle},
                                  {"Panel/Info", LanguageId::TryAgainInfo},
                                  {"Panel/Next/Text", LanguageId::TryAgain},
                                  {"Panel/Home/Text", LanguageId::GoHome}});
    HasLeft = false;
    GameModel::Instance()->ShowNative("levelfail");
    // The streak manager may be absent, and then there is nothing to reset.
    if (WinStreakManager* streak = WinStreakManager::Instance()) streak->ResetWinStreak();
}

void LevelFailedUIView::OnHide() {
    MatchBaseUIView::OnHide();
    GameModel::Instance()->HideNative();
}

void LevelFailedUIMediator::OnRegister() {
    LevelFailedUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->Next.Get()] = [this] {
        LevelFailedUIView* v = View();
        if (!v || v->HasLeft) return;
        GameModel* game = GameModel::Instance();
        const bool heart = MatchModel::Instance()->UseHeart();
        if (heart || game->IsIOSVersion()) {
            // Set only once the restart is certain: without a heart it stays false and both
            // buttons keep working.
            v->HasLeft = true;
            // Marks the coming start as a restart, before the ad, so the value is in place when
            // the callback dispatches the start signal.
            game->IsRestart = 1;
            game->IsDesktop = false;
            game->ShowInterstitalAD("gameOverRestart", [] {
                MetaScreens::Close(UIDefine::Name::LevelFailed);
                GameSignalManager::Instance()->CommandSignalManager.Start3DGameSignal.Dispatch(PlayerModel::Instance()->Level());
            });
        } else {
            MetaScreens::Open(UIDefine::Name::BuyProps, {GameItem::Heart});
            // This popup is not closed on this path, so the native ad is hidden here instead of
            // waiting for OnHide.
            game->HideNative();
        }
    };
    actions[view->Home.Get()] = [this] {
        LevelFailedUIView* v = View();
        if (!v || v->HasLeft) return;
        v->HasLeft = true;
        MetaScreens::Close(UIDefine::Name::LevelFailed);
        MetaScreens::Close(UIDefine::Name::MainGame);
        MetaScreens::Open(UIDefine::Name::Home);
        GameModel::Instance()->ShowInterstitalAD("gameOverHome");
    };
    // Drops the entry that a missing button would have left under the null key, before the base
    // class registers.
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}
