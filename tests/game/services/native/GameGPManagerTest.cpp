#include "game/services/native/GameGPManager.h"

#include <gtest/gtest.h>

#include <chrono>

#include "game/data/save/GameRecord.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "platform/sdk/GamesService.h"
#include "tests/support/TestWorld.h"

namespace {

using com::velmora::ChannelSDK::GameGPManager;

class GameGPManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        sdk::GamesService::SetAnswerDelay(std::chrono::milliseconds(0));
    }
    // The service's answer handed to the main thread.
    void Answer() {
        sdk::GamesService::Drain();
        Runtime().Step(0.02f);
    }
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
        ResetWorld();
        sdk::GamesService::SetAnswerDelay(std::chrono::milliseconds(0));
        sdk::GamesService::SetMode(c.service);
        PlayerModel::Instance()->SetHadLogin(c.hadLogin);
        GameModel::Instance()->IsGpPlay = true;
        GameGPManager::Instance()->InitWhenStart();
        Answer();
        EXPECT_EQ(sdk::GamesService::Activations(), c.activations);
        EXPECT_EQ(sdk::GamesService::AuthenticationRequests(), c.requests);
        EXPECT_EQ(GameGPManager::Instance()->LoginSuccess, c.loginSuccess);
        EXPECT_EQ(StoredHadLogin(), c.hadLogin);
        if (c.finish) EXPECT_EQ(log.Count(engine::LogType::Warning, c.finish), 1);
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

}  // namespace
