/*
 * Fills the start popup each time it is shown and wires its buttons. The view writes the level
 * label, shows or hides the wand panel and pauses the game; the mediator maps each button to an
 * action. ShowNative on show is paired with HideNative on hide, so both ends have to stay
 * together.
 */
#include "game/meta/StartLevelUIView.h"

#include <algorithm>
#include <string>

#include "game/core/CompositeFormat.h"
#include "game/data/language/LanguageManager.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/events/WinStreakManager.h"
#include "game/services/ads/GameFeaturesManager.h"

void StartLevelUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/magicWand/Info", LanguageId::MagicWandInfo}, {"Panel/playBtn/Text", LanguageId::StartGame}});
    PlayerModel* player = PlayerModel::Instance();
    GameModel* game = GameModel::Instance();
    MetaScreens::SetLabel(levelTxt, CompositeFormat::Format(LanguageManager::ToContent(LanguageId::LEVEL), player->Level()));
    // Setting the level again picks its data row.
    if (!game->CurrentLevelData) player->SetLevel(player->Level());
    const bool wand = com::velmora::ChannelSDK::GameFeaturesManager::Instance()->IsMagicWandOpened();
    MetaScreens::SetShown(magicWand, wand);
    if (wand)
        if (WinStreakManager* streak = WinStreakManager::Instance()) ShowMagicProgress(streak->WinStreak());
    // Holds the level and nothing here lets it go: with the wand feature off no flow opens this
    // popup. Whoever switches the feature on must resume the level when it closes.
    game->IsPaused = true;
    game->ShowNative("startlevel");
}

void StartLevelUIView::ShowMagicProgress(int winStreak) {
    // The count is capped because it also indexes kProgress, which needs MagicWandWins + 1
    // entries. A streak of 2 gives "2/3" and a bar at 0.66; a streak of 5 is held at 3 and gives
    // "3/3" and a full bar.
    const int wins = winStreak >= 0 && winStreak < MagicWandWins ? winStreak : MagicWandWins;
    static constexpr float kProgress[] = {0, 0.33f, 0.66f, 1};
    MetaScreens::SetLabel(magicValueText, std::to_string(wins) + "/" + std::to_string(MagicWandWins));
    if (magicProgressBar) magicProgressBar->SetValue(kProgress[wins]);
    MetaScreens::SetShown(magicImgNo, wins == 0);
    MetaScreens::SetShown(magicImgYes, wins != 0);
}

void StartLevelUIView::OnHide() {
    MatchBaseUIView::OnHide();
    GameModel::Instance()->HideNative();
}

void StartLevelUIMediator::OnRegister() {
    StartLevelUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->playBtn.Get()] = [] {
        // The popup is closed before the signal goes out, so the signal's handlers run after the
        // close call.
        MetaScreens::Close(UIDefine::Name::StartLevel);
        GameSignalManager::Instance()->CommandSignalManager.UseMagicWand.Dispatch();
    };
    actions[view->magicAlertBtn.Get()] = [] { MetaScreens::Open(UIDefine::Name::MagicWand); };
    // Widgets the template lacks all end up under the null key; erasing it leaves only actions
    // that have a real trigger.
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}
