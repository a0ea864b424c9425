// The popups around a level, in the game as the app starts it: reached and left by taps on
// their buttons, with the level screen and the board behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "game/core/PathUtils.h"
#include "game/data/save/GameRecord.h"
#include "game/data/tables/TableTemplates.h"
#include "game/debug/AutoPlayer.h"
#include "game/frame/CommonManager.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/level/board/Game3DControl.h"
#include "game/level/board/MahjongControl.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/shop/ShopManager.h"
#include "game/services/analytics/ThinkSDK.h"
#include "game/services/native/GameGPManager.h"
#include "game/meta/LevelCompleteUIView.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/StartLevelUIView.h"
#include "game/ui/SortingLayers.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/GamesService.h"
#include "platform/sdk/NativeStandIns.h"
#include "tests/game/meta/StartedGame.h"

namespace {

using Name = UIDefine::Name;

class LevelPopupsTest : public StartedGameTest {
protected:
    void SetUp() override {
        StartedGameTest::SetUp();
        if (HasFatalFailure()) return;
        auto& s = GameSignalManager::Instance()->CommandSignalManager;
        s.Start3DGameSignal.AddListener(decltype(s.Start3DGameSignal)::Listener::WithToken(this, [this](int level) { starts.push_back(level); }));
        ShopManager::Instance()->SetIsBuyRemoveAD(true);  // on the record the game runs on
        // The analytics start with the report service, which the test stands in for.
        ThinkSDK::Instance()->Init();
    }

    // Taps tiles by the autoplayer's strategy until the level is won; from level 4 on the stars
    // are claimed first.
    void WinLevel() {
        for (int taps = 0; taps < 300 && !Active(Name::LevelComplete); ++taps) {
            if (Active(Name::ClaimStar)) {
                Wait(0.3f);
                // A bare tap: the count-up of LevelComplete starts while Press would still wait.
                UIView* claim = ViewOf(Name::ClaimStar);
                auto at = AutoPlayer::ScreenCentreOf(
                    claim->GetTransform()->Find(Shown(Name::ClaimStar, "Panel/Claim") ? "Panel/Claim" : "Panel/ClaimGreen"));
                ASSERT_TRUE(at);
                TapAt(*at);
                break;
            }
            if (MahjongControl* tile = AutoPlayer::ChooseTile(board->BoardTiles(), board->TrayFaces())) TapAt(ScreenOf(tile));
            Wait(0.3f);
        }
        ASSERT_TRUE(RunUntil([] { return Active(Name::LevelComplete); }, 600));
    }
    // Level complete shown and its count-up done: its buttons take clicks.
    void WaitCountUp() {
        ASSERT_TRUE(RunUntil([] {
            auto* view = dynamic_cast<LevelCompleteUIView*>(ViewOf(Name::LevelComplete));
            return view && view->IsViewStartedEver() && !view->NeedAddValue;
        }, 300));
    }
    // Taps free tiles of the faces standing least in the tray until it is full: a triple only
    // where no other tile is free.
    void FillTray() {
        for (int taps = 0; taps < 60 && !Active(Name::OutOfBox); ++taps) {
            std::vector<int> tray = board->TrayFaces();
            MahjongControl* next = nullptr;
            long best = 3;
            for (MahjongControl* t : board->BoardTiles()) {
                if (t->IsPicked() || !t->CanPicked()) continue;
                const long inTray = std::count(tray.begin(), tray.end(), t->TemplateId());
                if (!next || inTray < best) {
                    next = t;
                    best = inTray;
                }
            }
            if (!next) break;
            TapAt(ScreenOf(next));
            Wait(0.3f);
        }
        ASSERT_TRUE(RunUntil([] { return Active(Name::OutOfBox); }, 300));
        Wait(0.5f);
    }
    static int Events(const std::string& name, const std::string& source = {}) {
        int n = 0;
        for (const sdk::AnalyticsEvent& e : sdk::Analytics::Sent())
            if (e.name == name && (source.empty() || e.properties.value("source", "") == source)) ++n;
        return n;
    }
    int Opened(Name name) const { return static_cast<int>(std::count(opened.begin(), opened.end(), name)); }

    // The wins and losses the win-streak service was told of, by its log lines.
    int Wins() const { return log.Count(engine::LogType::Warning, "AddWinStreak : "); }
    int StreakBreaks() const { return log.Count(engine::LogType::Warning, "ResetWinStreak : "); }
    std::vector<int> starts;
};

TEST_F(LevelPopupsTest, AWonLevelLeadsThroughLevelCompleteToTheNextLevelAndASecondShowCountsOnce) {
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(2));
    ASSERT_NO_FATAL_FAILURE(WinLevel());
    ASSERT_NO_FATAL_FAILURE(WaitCountUp());
    EXPECT_EQ(PlayerModel::Instance()->Level(), 3);
    EXPECT_TRUE(Shown(Name::LevelComplete, "Panel/Next"));
    EXPECT_TRUE(Shown(Name::LevelComplete, "Panel/HomeGrey"));
    EXPECT_FALSE(Shown(Name::LevelComplete, "Panel/Home"));
    EXPECT_FALSE(Shown(Name::LevelComplete, "Panel/RewardText"));
    EXPECT_EQ(TextOf(Name::LevelComplete, "Panel/Next/Text"), "Next level");
    EXPECT_EQ(Wins(), 1);

    starts.clear();
    Press(Name::LevelComplete, "Panel/Next");
    EXPECT_FALSE(Active(Name::LevelComplete));
    EXPECT_EQ(starts, (std::vector<int>{3}));
    EXPECT_EQ(Events("Level_Button", "Next_Level"), 1);
    ASSERT_NO_FATAL_FAILURE(WaitPlayable());
    EXPECT_EQ(TextOf(Name::MainGame, "Top/TopCenter/LevelText"), "Level 3");

    // The same popup again, from the screen cache: one more win, one more tap, nothing twice.
    ASSERT_NO_FATAL_FAILURE(WinLevel());
    ASSERT_NO_FATAL_FAILURE(WaitCountUp());
    EXPECT_EQ(Wins(), 2);
    EXPECT_EQ(Opened(Name::LevelComplete), 2);
    starts.clear();
    Press(Name::LevelComplete, "Panel/Next");
    EXPECT_EQ(starts, (std::vector<int>{4}));
    EXPECT_EQ(Events("Level_Button", "Next_Level"), 2);
}

TEST_F(LevelPopupsTest, TheButtonsWaitForTheCountUpAndARewardLevelOffersOnlyHome) {
    // Level 4 won: the level becomes 5, a reward level.
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(4));
    ASSERT_NO_FATAL_FAILURE(WinLevel());
    auto* complete = dynamic_cast<LevelCompleteUIView*>(ViewOf(Name::LevelComplete));
    ASSERT_NE(complete, nullptr);
    ASSERT_TRUE(RunUntil([complete] { return complete->NeedAddValue; }, 10));
    // A tap during the count-up does nothing.
    Press(Name::LevelComplete, "Panel/Home");
    EXPECT_TRUE(Active(Name::LevelComplete));
    EXPECT_TRUE(Shown(Name::LevelComplete, "Panel/Home"));
    EXPECT_TRUE(Shown(Name::LevelComplete, "Panel/RewardText"));
    EXPECT_FALSE(Shown(Name::LevelComplete, "Panel/Next"));
    EXPECT_FALSE(Shown(Name::LevelComplete, "Panel/HomeGrey"));
    // Count-up until the bar reached the new progress, then Home.
    ASSERT_NO_FATAL_FAILURE(WaitCountUp());
    EXPECT_NE(TextOf(Name::LevelComplete, "Panel/ProgressBarContainer/ProgressBar/ProgressText"), "0%");
    Press(Name::LevelComplete, "Panel/Home");
    EXPECT_TRUE(Active(Name::Home));
    EXPECT_FALSE(Active(Name::MainGame));
    EXPECT_FALSE(Active(Name::LevelComplete));
    EXPECT_EQ(Events("Level_Button", "Reward_Home"), 1);
}

TEST_F(LevelPopupsTest, AFullTrayLeadsThroughOutOfBoxAContinueAndASecondFullTrayToLevelFailed) {
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(19));  // four faces: seven tiles can stand without a triple
    ASSERT_NO_FATAL_FAILURE(FillTray());
    EXPECT_EQ(TextOf(Name::OutOfBox, "Panel/Ribbon/TitleText"), "Out of space!");
    EXPECT_EQ(TextOf(Name::OutOfBox, "Panel/InfoText"), "Clear the tray");
    EXPECT_EQ(TextOf(Name::OutOfBox, "Panel/CoinContinue/Text"), "Continue  100");
    EXPECT_EQ(Events("Game_Over"), 1);

    // 99 coins are not enough: the shop is asked for, the popup stays, nothing is taken.
    PlayerModel* player = PlayerModel::Instance();
    player->ChangeItemCnt(GameItem::Coin, 99 - player->GetItemCnt(GameItem::Coin), true);
    Press(Name::OutOfBox, "Panel/CoinContinue");
    EXPECT_TRUE(Active(Name::OutOfBox));
    EXPECT_EQ(Opened(Name::Shop), 1);
    EXPECT_EQ(player->GetItemCnt(GameItem::Coin), 99);
    Press(Name::Shop, "Top/Quit");
    EXPECT_TRUE(Active(Name::OutOfBox));

    // With exactly 100 the level goes on with the tray tiles back on the board.
    player->ChangeItemCnt(GameItem::Coin, 1, true);
    Press(Name::OutOfBox, "Panel/CoinContinue");
    EXPECT_FALSE(Active(Name::OutOfBox));
    EXPECT_EQ(player->GetItemCnt(GameItem::Coin), 0);
    EXPECT_EQ(Events("Failed_Continue", "ClickCoinContinue"), 1);
    ASSERT_TRUE(RunUntil([this] { return board->TrayFaces().empty() && !GameModel::Instance()->IsPaused; }, 300));

    // The second full tray shows the popup again; giving up warns first when stars are at stake.
    ASSERT_NO_FATAL_FAILURE(FillTray());
    EXPECT_EQ(Events("Game_Over"), 2);
    const bool stars = GameModel::Instance()->StarCount > 0;
    Press(Name::OutOfBox, "Panel/Quit2");
    if (stars) {
        EXPECT_TRUE(Shown(Name::OutOfBox, "Panel/AlertInfo"));
        EXPECT_FALSE(Active(Name::LevelFailed));
        Press(Name::OutOfBox, "Panel/Quit2");
    }
    EXPECT_FALSE(Active(Name::OutOfBox));
    ASSERT_TRUE(Active(Name::LevelFailed));
    EXPECT_EQ(StreakBreaks(), 1);
    EXPECT_EQ(Events("Failed_Close", "ClickCloseButton"), stars ? 2 : 1);
    EXPECT_EQ(player->GetItemCnt(GameItem::Coin), 0);  // nothing taken twice

    Press(Name::LevelFailed, "Panel/Home");
    EXPECT_TRUE(Active(Name::Home));
    EXPECT_FALSE(Active(Name::MainGame));
}

TEST_F(LevelPopupsTest, TheFirstCloseWithStarsOnlyWarnsAndRestartFromLevelFailedPlaysTheLevelAgain) {
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(19));  // four faces: seven tiles can stand without a triple
    ASSERT_NO_FATAL_FAILURE(FillTray());
    GameModel::Instance()->StarCount = 3;
    Press(Name::OutOfBox, "Panel/Quit");
    EXPECT_TRUE(Shown(Name::OutOfBox, "Panel/AlertInfo"));
    Press(Name::OutOfBox, "Panel/Quit");
    ASSERT_TRUE(Active(Name::LevelFailed));
    EXPECT_EQ(Events("Failed_Close", "ClickTopRightClose"), 2);

    starts.clear();
    Press(Name::LevelFailed, "Panel/Next");
    EXPECT_FALSE(Active(Name::LevelFailed));
    EXPECT_EQ(starts, (std::vector<int>{19}));
    EXPECT_EQ(GameModel::Instance()->IsRestart, 1);
    ASSERT_NO_FATAL_FAILURE(WaitPlayable());
    EXPECT_TRUE(board->TrayFaces().empty());
}

TEST_F(LevelPopupsTest, PauseAndResumeKeepTheClockRestartRebuildsTheLevelAndLeaveReturnsHome) {
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(3));
    GameModel* game = GameModel::Instance();
    const int full = game->CurrentLevelData->Seconds;
    Press(Name::MainGame, "Top/Pause");
    ASSERT_TRUE(Active(Name::Pause));
    EXPECT_TRUE(game->IsPaused);
    const int held = game->LeftSeconds;
    Wait(5);
    EXPECT_EQ(game->LeftSeconds, held);
    Press(Name::Pause, "Panel/closeBtn");
    EXPECT_FALSE(Active(Name::Pause));
    EXPECT_FALSE(game->IsPaused);
    Wait(3);
    EXPECT_LT(game->LeftSeconds, held);
    EXPECT_GT(game->LeftSeconds, held - 5);

    // A tile in the tray, then a restart: the board is laid out anew and the clock starts over.
    const std::size_t tiles = board->BoardTiles().size();
    TapAt(ScreenOf(AutoPlayer::ChooseTile(board->BoardTiles(), {})));
    Wait(0.5f);
    ASSERT_EQ(board->TrayFaces().size(), 1u);
    Press(Name::MainGame, "Top/Pause");
    const int before = game->LeftSeconds;
    starts.clear();
    Press(Name::Pause, "Panel/Restart");
    EXPECT_FALSE(Active(Name::Pause));
    EXPECT_EQ(starts, (std::vector<int>{3}));
    EXPECT_EQ(StreakBreaks(), 1);
    ASSERT_NO_FATAL_FAILURE(WaitPlayable());
    EXPECT_TRUE(board->TrayFaces().empty());
    EXPECT_EQ(board->BoardTiles().size(), tiles);
    EXPECT_GT(game->LeftSeconds, before);
    EXPECT_LE(game->LeftSeconds, full);

    Press(Name::MainGame, "Top/Pause");
    Press(Name::Pause, "Panel/Home");
    EXPECT_TRUE(Active(Name::Home));
    EXPECT_FALSE(Active(Name::MainGame));
    EXPECT_FALSE(Active(Name::Pause));
    EXPECT_EQ(StreakBreaks(), 2);
}

TEST_F(LevelPopupsTest, AWonFirstLevelReportsTheScoreActivatesTheInstallAndPlansTheReminder) {
    // A player who signed in to the games service on an earlier run; the remote values were read.
    sdk::GamesService::SetAnswerDelay(std::chrono::milliseconds(0));
    PlayerModel::Instance()->SetHadLogin(true);
    com::velmora::ChannelSDK::GameGPManager::Instance()->InitWhenStart();
    sdk::GamesService::Drain();
    Wait(0.1f);
    ASSERT_TRUE(sdk::GamesService::IsAuthenticated());
    sdk::PushStandIn& push = sdk::NativeStandIns::Push();
    const int pushStarts = push.Inits();
    ASSERT_NO_FATAL_FAILURE(PlayFromHome(1));
    ASSERT_NO_FATAL_FAILURE(WinLevel());
    ASSERT_NO_FATAL_FAILURE(WaitCountUp());
    sdk::GamesService::Drain();
    push.Drain();
    Wait(0.1f);
    EXPECT_EQ(sdk::GamesService::BestScore(com::velmora::ChannelSDK::GameGPManager::LeaderboardId), 2);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "GP Report Level Finish ： True"), 1);
    // The push SDK started again with the popup, and its answer planned the game reminder.
    EXPECT_EQ(push.Inits(), pushStarts + 1);
    ASSERT_EQ(push.Pending().count(2), 1u);
    EXPECT_EQ(push.Pending().at(2).delaySeconds, 1800);
    // Level 2 reached: the first level's end counts for the activation.
    EXPECT_EQ(Events("GuideFinish"), 1);
}

TEST_F(LevelPopupsTest, TheLevelStartPopupShowsTheLevelOpensTheWandsExplanationAndItsPlayButtonAsksForTheWand) {
    // Home's first guide would take the taps.
    PlayerModel::Instance()->GuideFinish(GuideID::ClickPlayButton);
    Wait(1);
    if (Active(Name::Guide)) MetaScreens::Close(Name::Guide);
    PlayerModel::Instance()->SetLevel(7);
    int wands = 0;
    auto& wand = GameSignalManager::Instance()->CommandSignalManager.UseMagicWand;
    wand.AddListener(context::Signal<>::Listener::WithToken(&wands, [&wands] { ++wands; }));
    MetaScreens::Open(Name::StartLevel);
    Wait(0.5f);
    ASSERT_TRUE(Active(Name::StartLevel));
    EXPECT_EQ(TextOf(Name::StartLevel, "Panel/Ribbon/levelTxt"), "Level 7");
    EXPECT_EQ(TextOf(Name::StartLevel, "Panel/playBtn/Text"), "Start");
    // The wand's progress shows only with the wand feature, which is off.
    EXPECT_FALSE(Shown(Name::StartLevel, "Panel/magicWand"));
    EXPECT_TRUE(GameModel::Instance()->IsPaused);

    Press(Name::StartLevel, "Panel/magicAlertBtn");
    ASSERT_TRUE(Active(Name::MagicWand));
    Press(Name::MagicWand, "Panel/Quit");
    EXPECT_FALSE(Active(Name::MagicWand));
    EXPECT_TRUE(Active(Name::StartLevel));
    EXPECT_EQ(wands, 0);

    Press(Name::StartLevel, "Panel/playBtn");
    EXPECT_FALSE(Active(Name::StartLevel));
    EXPECT_EQ(wands, 1);
    wand.RemoveListener(context::Signal<>::Listener::WithToken(&wands, [] {}));
    GameModel::Instance()->IsPaused = false;
}

TEST_F(LevelPopupsTest, TheWandsProgressFollowsTheWinsInARow) {
    MetaScreens::Open(Name::StartLevel);
    Wait(0.5f);
    auto* view = dynamic_cast<StartLevelUIView*>(ViewOf(Name::StartLevel));
    ASSERT_NE(view, nullptr);
    struct Case {
        int wins;
        const char* text;
        float progress;
        bool no;
    };
    for (const Case& c : {Case{0, "0/3", 0, true}, Case{1, "1/3", 0.33f, false}, Case{2, "2/3", 0.66f, false},
                          Case{3, "3/3", 1, false}, Case{7, "3/3", 1, false}}) {
        SCOPED_TRACE(c.wins);
        view->ShowMagicProgress(c.wins);
        EXPECT_EQ(view->magicValueText->text(), c.text);
        EXPECT_FLOAT_EQ(view->magicProgressBar->Value(), c.progress);
        EXPECT_EQ(view->magicImgNo->ActiveSelf(), c.no);
        EXPECT_EQ(view->magicImgYes->ActiveSelf(), !c.no);
    }
    GameModel::Instance()->IsPaused = false;
}

}  // namespace
