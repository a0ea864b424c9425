/*
 * Exercises the parts of GameModel around a match: ads, the network check, the start of reporting,
 * the difficulty step, block positions and booster gates. The fixtures pin the wall clock and
 * listen to the UI signals, so popups and prompts end up in vectors instead of on a screen.
 * ReturnAdTest adds the ad set-up and a helper that plays a trip out of the app. GameModel and the
 * managers are singletons, so a test sets the state it depends on before it calls them.
 */
#include "game/level/models/GameModel.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/shop/ShopManager.h"
#include "game/services/ads/GameADManager.h"
#include "game/ui/screens/UISignalManager.h"
#include "tests/support/TestWorld.h"

namespace {

using com::quenn::game::GameADManager;

class GameModelTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // With a fixed moment, results that depend on the date or time are the same in every run.
        engine::WallClock::PinTo(std::chrono::system_clock::from_time_t(1772700000));
        auto* ui = UISignalManager::Instance();
        // The listeners write into this fixture, which also serves as their token.
        ui->OpenUISignal.AddListener(context::Signal<OpenUICommandParam>::Listener::WithToken(
            this, [this](OpenUICommandParam p) { opened.push_back(std::move(p)); }));
        ui->ShowPromptSignal.AddListener(
            context::Signal<std::string>::Listener::WithToken(this, [this](std::string t) { prompts.push_back(t); }));
    }

    std::vector<OpenUICommandParam> opened;
    std::vector<std::string> prompts;
};

TEST_F(GameModelTest, WithNoAdLoadedTheCallerGoesOnAtOnce) {
    GameModel* game = GameModel::Instance();
    EXPECT_FALSE(game->IsVideoReady());

    int succeeded = 0;
    game->ShowInterstitalAD("GameInsertAD1", [&] { ++succeeded; });
    // The success action runs although no ad was shown: an interstitial must not hold up the game
    // when none is ready.
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(game->AdSource, "GameInsertAD1");
    EXPECT_FALSE(game->IsWatchingAd);
    EXPECT_TRUE(log.Contains("[AD] ShowInterstitalAD show failed  errCode:NoReady"));
    // The action is optional, and leaving it out must not lead to a call through an empty one.
    game->ShowInterstitalAD("returnGame");  // no action: nothing to run

    int videoOk = 0, videoFailed = 0;
    game->PlayRewardVideo([&] { ++videoOk; }, [&] { ++videoFailed; }, "doubleCoin");
    EXPECT_EQ(videoOk, 0);
    // A reward video differs from an interstitial: without a video there is no reward, so only the
    // failure action runs and the player gets a prompt.
    EXPECT_EQ(videoFailed, 1);
    EXPECT_EQ(game->AdSource, "doubleCoin");
    EXPECT_FALSE(game->IsWatchingAd);
    EXPECT_EQ(prompts, (std::vector<std::string>{LanguageManager::GetText(LanguageId::VideoNotReady)}));
    game->PlayRewardVideo(nullptr, nullptr, "x");  // no actions: only the prompt
    EXPECT_EQ(prompts.size(), 2u);
}

TEST_F(GameModelTest, NativeAdFollowsTheAdRemoval) {
    GameModel* game = GameModel::Instance();
    GameADManager* ads = GameADManager::Instance();
    ShopManager::Instance()->SetIsBuyRemoveAD(true);
    game->ShowNative("pause");
    // A player who bought the ad removal gets no native ad, so the call leaves the flag down.
    EXPECT_FALSE(ads->isNativeShowing);
    ShopManager::Instance()->SetIsBuyRemoveAD(false);
    game->ShowNative("pause");
    EXPECT_TRUE(ads->isNativeShowing);
    EXPECT_EQ(ads->MRECSource, "pause");
    EXPECT_TRUE(ads->MrecShowWhenLoaded);  // shows itself once one loads
    // Hiding also takes back the wish to show once loaded; otherwise an ad that loads later would
    // appear although the screen that asked for it is gone.
    game->HideNative();
    EXPECT_FALSE(ads->isNativeShowing);
    EXPECT_FALSE(ads->MrecShowWhenLoaded);
}

class ReturnAdTest : public GameModelTest {
protected:
    void SetUp() override {
        GameModelTest::SetUp();
        // InitAd comes before the test body, so the pauseStartTime read there is the start of the
        // first interval.
        GameModel::Instance()->InitAd();
    }
    // Leaves the app, comes back after the given seconds and lets the return check run.
    void AwayAndBack(float seconds) {
        // True stands for leaving and false for coming back. The check after the return does not
        // run inside the call, so five short steps give it time.
        GameModel::Instance()->TryShowAd(true);
        Runtime().Step(seconds);
        GameModel::Instance()->TryShowAd(false);
        for (int i = 0; i < 5; ++i) Runtime().Step(0.05f);
    }
};

TEST_F(ReturnAdTest, AnOrdinaryReturnAsksForAnInterstitialOnceTheIntervalHasPassed) {
    GameModel* game = GameModel::Instance();
    const DateTime started = game->pauseStartTime;
    AwayAndBack(10);
    // The text ends at the decimal point, so the fraction of a second that follows does not
    // matter.
    EXPECT_TRUE(log.Contains("TryShowAd call ! TotalSeconds:10."));
    EXPECT_FALSE(log.Contains("TryShowAd call ! ShowInterstitalAD"));
    // A return that is too early leaves the start time alone, so the time of several trips adds
    // up: 10 s is not enough, but the second trip brings it to 20 s.
    EXPECT_EQ(game->pauseStartTime, started);

    AwayAndBack(10);  // 20 s since start-up
    EXPECT_TRUE(log.Contains("TryShowAd call ! ShowInterstitalAD"));
    EXPECT_EQ(game->AdSource, "returnGame");
    // Asking for the ad starts a new interval.
    EXPECT_GT(game->pauseStartTime, started);
}

TEST_F(ReturnAdTest, NoReturnInterstitialAfterAnAdAPurchaseOrTheLeaderboard) {
    GameModel* game = GameModel::Instance();
    // Each entry raises or clears one of the flags that mark a trip the game itself caused.
    const std::vector<std::function<void(bool)>> trips = {
        [game](bool on) { game->IsWatchingAd = on; },
        [game](bool on) { game->IsBuying = on; },
        [game](bool on) { game->IsGpPlay = on; },
    };
    for (const auto& trip : trips) {
        trip(true);
        // 30 s is longer than the 20 s that brought up an ad in the test above, so only the flag
        // can hold it back.
        AwayAndBack(30);
        trip(false);
        // The log is kept through the loop, so this covers the trips before as well.
        EXPECT_FALSE(log.Contains("TryShowAd call !"));
        EXPECT_FALSE(game->isStandardPause);
    }
    EXPECT_FALSE(game->IsGpPlay);  // cleared on the return
}

TEST_F(GameModelTest, TheNetworkCheckOpensTheMessageBoxOnlyOffline) {
    GameModel* game = GameModel::Instance();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(game->CheckNetAvailable("Shop: "));
    EXPECT_EQ(GameModel::GetNetworkName(), "MobileNetwork");
    EXPECT_TRUE(opened.empty());

    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_EQ(GameModel::GetNetworkName(), "NotConnected");
    EXPECT_FALSE(game->CheckNetAvailable("Shop: "));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].UIName, UIDefine::Name::MatchMessageBox);
    const auto& p = opened[0].ShowParams;
    ASSERT_EQ(p.size(), 6u);
    // any_cast needs the exact stored type and throws on another, so these lines also fix the
    // parameter types the message box receives.
    EXPECT_EQ(std::any_cast<std::string>(p[0]), "System");
    EXPECT_EQ(std::any_cast<std::string>(p[1]), "Shop: " + LanguageManager::GetText(LanguageId::NetworkFailure));
    EXPECT_EQ(std::any_cast<std::string>(p[2]), "OK");
    // Both actions are passed but empty, so the box has nothing to run when it is closed.
    EXPECT_FALSE(std::any_cast<GameModel::Action>(p[3]));
    EXPECT_FALSE(std::any_cast<GameModel::Action>(p[4]));
    EXPECT_FALSE(std::any_cast<bool>(p[5]));
}

TEST_F(GameModelTest, TheReportClientStartsOnceWithTheFirstInstallFlag) {
    PlayerModel* player = PlayerModel::Instance();
    player->GameRecordRole()->Level = 1;
    player->GameRecordRole()->isFirstInstall = true;
    // Set to true first, so that the false at the end can only come from InitGameReport.
    player->SetHaveActivated(true);
    GameModel::Instance()->InitGameReport();
    GameModel::Instance()->InitGameReport();
    // Two calls leave one warning in the log: the second call does not start the client again.
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Game Report : Init called"), 1);
    EXPECT_FALSE(player->HaveActivated());  // a first install starts as not yet active
}

TEST_F(GameModelTest, DifficultyStepRisesAfterALossOnlyFromOneOrWithTwoTriplesRemoved) {
    TableTemplateLevelIntegral row(1);
    row.PairCount = 10;
    struct Case {
        int step;
        int left;  // triples left
        int after;
    };
    // Triples removed are PairCount minus those left. From step 1 a loss is enough, even with 10 -
    // 10 = 0 removed. From step 2, 10 - 9 = 1 leaves the step alone and 10 - 8 = 2 raises it to 3.
    const std::vector<Case> cases = {{1, 10, 2}, {1, 9, 2}, {2, 10, 2}, {2, 9, 2}, {2, 8, 3}, {7, 1, 8}};
    GameModel* game = GameModel::Instance();
    game->CurrentLevelData = &row;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step << ", " << c.left);
        game->CurrentDifficulty = c.step;
        game->MahjongPairCount = c.left;
        game->ResetDifficulty();
        EXPECT_EQ(game->CurrentDifficulty, c.after);
    }
    // The row lives on this test's stack while GameModel is a singleton, so the pointer is taken
    // back before the row goes away.
    game->CurrentLevelData = nullptr;
}

TEST_F(GameModelTest, BlockPositionsAndBoosterGatesFollowTheLevel) {
    GameModel* game = GameModel::Instance();
    game->ScaleValue = 2;
    engine::Vector3 p = game->GetBlockPos(100, 100, -50);
    // At scale 2 the two ground axes share one factor, 1.02 / 100 = 0.51 / 50 = 0.0102 per layout
    // unit, while the height uses 0.0054.
    EXPECT_FLOAT_EQ(p.x, 1.02f);
    EXPECT_FLOAT_EQ(p.y, 0.54f);
    EXPECT_FLOAT_EQ(p.z, -0.51f);

    struct Case {
        int level;
        bool hint, undo, frozen, shuffle;
    };
    // Boosters open in the order hint, undo, frozen, shuffle, and one that is open stays open at
    // higher levels. Levels 4 and 5 show the exact edge for the hint.
    for (const Case& c : std::vector<Case>{{4, false, false, false, false},
                                           {5, true, false, false, false},
                                           {8, true, true, false, false},
                                           {10, true, true, true, false},
                                           {13, true, true, true, true}}) {
        SCOPED_TRACE(c.level);
        PlayerModel::Instance()->GameRecordRole()->Level = c.level;
        EXPECT_EQ(game->IsUnlockItemHint(), c.hint);
        EXPECT_EQ(game->IsUnlockItemUndo(), c.undo);
        EXPECT_EQ(game->IsUnlockItemFrozen(), c.frozen);
        EXPECT_EQ(game->IsUnlockItemShuffle(), c.shuffle);
    }
}

}  // namespace
