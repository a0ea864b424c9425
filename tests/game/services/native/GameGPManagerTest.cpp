#include "game/services/native/GameGPManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "game/data/save/GameRecord.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "platform/sdk/GamesService.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using com::velmora::ChannelSDK::GameGPManager;

class GameGPManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        sdk::GamesService::SetAnswerDelay(std::chrono::milliseconds(0));
    }
    TempFolder folder;
    // The service's answer handed to the main thread.
    void Answer() {
        // The drain comes first: the frame after it is what runs the callback, so in the other
        // order the answer would still be waiting on return.
        sdk::GamesService::Drain();
        Runtime().Step(0.02f);
    }
    // Reads through a newly built GameRecord instead of PlayerModel, so the result is what was
    // saved and not what the live object holds.
    static bool StoredHadLogin() {
        GameRecord fresh;
        return fresh.Role()->HadLogin;
    }
};

TEST_F(GameGPManagerTest, TheStartSignsInSilentlyOnlyAPlayerWhoSignedInBefore) {
    struct Case {
        bool hadLogin;
        sdk::StandInMode service;
        int activations, requests;
        bool loginSuccess;
        const char* finish;  // the sign-in's end line, or null
    };
    for (Case c : {Case{false, sdk::StandInMode::Answer, 0, 0, false, nullptr},
                   Case{true, sdk::StandInMode::Answer, 1, 1, true, "GP Login Finish : success = True, info = signed in"},
                   Case{true, sdk::StandInMode::Fail, 1, 1, false,
                        "GP Login Finish : success = False, info = the service refused the sign-in"}}) {
        SCOPED_TRACE(testing::Message() << c.hadLogin << static_cast<int>(c.service));
        // The expected totals are absolute, so the counters of the row before must be gone. The
        // delay is set again after the reset.
        ResetWorld();
        sdk::GamesService::SetAnswerDelay(std::chrono::milliseconds(0));
        sdk::GamesService::SetMode(c.service);
        PlayerModel::Instance()->SetHadLogin(c.hadLogin);
        // Set beforehand so that the last check of the row can tell a cleared flag from one that
        // was never raised.
        GameModel::Instance()->IsGpPlay = true;
        GameGPManager::Instance()->InitWhenStart();
        Answer();
        EXPECT_EQ(sdk::GamesService::Activations(), c.activations);
        EXPECT_EQ(sdk::GamesService::AuthenticationRequests(), c.requests);
        EXPECT_EQ(GameGPManager::Instance()->LoginSuccess, c.loginSuccess);
        EXPECT_EQ(StoredHadLogin(), c.hadLogin);
        if (c.finish) {
            EXPECT_EQ(log.Count(engine::LogType::Warning, c.finish), 1);
        }
        // Only a refused sign-in clears the games-service flag.
        EXPECT_EQ(GameModel::Instance()->IsGpPlay, !c.finish || c.loginSuccess);
    }
}

TEST_F(GameGPManagerTest, ASecondStartActivatesOnceAndGoesStraightToTheEndWhenSignedIn) {
    PlayerModel::Instance()->SetHadLogin(true);
    GameGPManager* gp = GameGPManager::Instance();
    gp->InitWhenStart();
    Answer();
    ASSERT_TRUE(gp->LoginSuccess);
    // Lowered by hand, so that the check below proves that the second start raised it again. No
    // Answer() follows that start, so it has to happen inside the call.
    gp->LoginSuccess = false;
    gp->InitWhenStart();
    // Already authenticated: no second request, the end at once.
    EXPECT_TRUE(gp->LoginSuccess);
    EXPECT_EQ(sdk::GamesService::Activations(), 1);
    EXPECT_EQ(sdk::GamesService::AuthenticationRequests(), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "GP Init Finish"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "GP Init Have Called"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "GP Login Called : authenticated = True"), 1);
}

TEST_F(GameGPManagerTest, TheLevelIsTheScoreOfASignedInPlayerOnly) {
    const std::string& board = GameGPManager::LeaderboardId;
    // Never signed in: no prompt, no score.
    PlayerModel::Instance()->SetLevel(7);
    GameGPManager::Instance()->ReportScore();
    // Gives a wrongly sent request the chance to land before the checks for zero.
    Answer();
    EXPECT_EQ(sdk::GamesService::AuthenticationRequests(), 0);
    EXPECT_EQ(sdk::GamesService::BestScore(board), -1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "GP Report Level Finish"), 0);

    // Signed in on an earlier run: the start signs in silently, then the score is taken.
    PlayerModel::Instance()->SetHadLogin(true);
    GameGPManager::Instance()->InitWhenStart();
    // The sign-in has to be through before the score is reported, and the report then needs an
    // Answer() of its own.
    Answer();
    GameGPManager::Instance()->ReportScore();
    Answer();
    EXPECT_EQ(sdk::GamesService::BestScore(board), 7);
    // The colon in this text is the full-width character with a space on either side; an ASCII
    // colon would not match.
    EXPECT_EQ(log.Count(engine::LogType::Warning, "GP Report Level Finish ： True"), 1);
    EXPECT_EQ(sdk::GamesService::LeaderboardShows(), 0);

    // A refused report says so.
    sdk::GamesService::SetMode(sdk::StandInMode::Fail);
    // Higher than the 7 already posted: a best score ignores lower values, so only a higher one
    // shows whether the refused report got through.
    PlayerModel::Instance()->SetLevel(8);
    GameGPManager::Instance()->ReportScore();
    Answer();
    EXPECT_EQ(sdk::GamesService::BestScore(board), 7);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "GP Report Level Finish ： False"), 1);
}

TEST_F(GameGPManagerTest, OpeningTheLeaderboardSignsInFirstAndPostsTheLevelBeforeShowingIt) {
    PlayerModel::Instance()->SetLevel(4);
    GameGPManager* gp = GameGPManager::Instance();
    // HadLogin was not set here: unlike the start, opening the board signs in a player who never
    // did so before. The wish to see the board is kept in NeedOpenLeaderboard until the answer
    // comes.
    gp->OpenLeaderboard();
    EXPECT_TRUE(GameModel::Instance()->IsGpPlay);
    EXPECT_TRUE(gp->NeedOpenLeaderboard);
    EXPECT_EQ(sdk::GamesService::LeaderboardShows(), 0);
    Answer();  // the sign-in
    EXPECT_FALSE(gp->NeedOpenLeaderboard);
    EXPECT_EQ(sdk::GamesService::LeaderboardShows(), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "GP Show Leaderboard"), 1);
    Answer();  // the score
    EXPECT_EQ(sdk::GamesService::BestScore(GameGPManager::LeaderboardId), 4);
    // The journal has the report asked before the board was shown.
    std::ifstream in(folder / "data/sdk/games-service.log");
    const std::string journal{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t report = journal.find("report score 4 to " + GameGPManager::LeaderboardId);
    const std::size_t show = journal.find("show board " + GameGPManager::LeaderboardId);
    // Both texts must be found before their positions are compared: npos is the largest value, so
    // an absent "show board" line would let the order check pass.
    ASSERT_NE(report, std::string::npos) << journal;
    ASSERT_NE(show, std::string::npos) << journal;
    EXPECT_LT(report, show);
    // Signed in now: the next open shows at once, with the best score.
    gp->OpenLeaderboard();
    EXPECT_EQ(sdk::GamesService::LeaderboardShows(), 2);
    // Opened anew, since the first stream was read to its end before the second showing was
    // written.
    std::ifstream again(folder / "data/sdk/games-service.log");
    const std::string later{std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()};
    EXPECT_NE(later.find("show board " + GameGPManager::LeaderboardId + ", best score 4"), std::string::npos);
}

}  // namespace
