/*
 * Boots a GameRoot frame by frame and checks what the start-up leaves behind: module roots, the
 * opened home screen, the sign-in, the log lines and the set of models. Each test puts its
 * listeners, saved login or extra model in place before Start(), because the boot begins with the
 * root's creation. RunBoot() then alternates draining the remote configuration with stepping
 * frames until GameModel reports the end. Failures are provoked by a listener or model that throws
 * and are looked up again in the log.
 */
#include "game/frame/context/GameContext.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/SceneObject.h"
#include "game/assets/scenes/SceneCommands.h"
#include "game/debug/ClientDebug.h"
#include "game/frame/CommonManager.h"
#include "game/frame/context/ContextUtils.h"
#include "game/frame/context/GameRoot.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/IGSService.h"
#include "game/level/models/MatchContext.h"
#include "game/level/models/PlayerContext.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/native/GameGPManager.h"
#include "game/ui/screens/UISignalManager.h"
#include "platform/sdk/GamesService.h"
#include "platform/sdk/RemoteConfig.h"
#include "tests/game/frame/DemoModule.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

class GameContextTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        // With no answer delay, the Drain() calls in RunBoot() can finish the fetch without
        // waiting for real time.
        sdk::RemoteConfig::SetAnswerDelay(std::chrono::milliseconds(0));
        // Replaces the resource start-up with a routine that gives up one frame and ends, so the
        // boot still passes an asynchronous step but loads nothing.
        CommonManager::SetResourceStartUp([]() -> engine::Routine { co_await engine::NextFrame{}; });
    }
    GameRoot* Start() {
        // The tagged canvas has to exist before the root, whose start routine looks for it and
        // stops with an error when there is none.
        engine::SceneObject::Create("UICanvas")->SetTag("UIRoot");
        return engine::SceneObject::Create("GameRoot")->AddComponent<GameRoot>();
    }
    // Frames until the remote configuration's end, which is the boot's last step.
    bool RunBoot() {
        // At most 60 frames of 0.05 s, that is 3 s of game time, so a boot that hangs yields false
        // instead of blocking the test run.
        for (int i = 0; i < 60 && !GameModel::Instance()->IsLoadRemoteConfigFinish; ++i) {
            sdk::RemoteConfig::Drain();
            Runtime().Step(0.05f);
        }
        // Reads the flag again rather than the loop counter, so a boot that ends in the very last
        // frame still counts.
        return GameModel::Instance()->IsLoadRemoteConfigFinish;
    }
    TempFolder folder;
};

TEST_F(GameContextTest, TheBootStartsTheModulesUnderTheRootAndOpensHome) {
    int homeOpens = 0;
    // Added before Start(), or an opening during the boot could be missed. Only an opening of Home
    // without parameters is counted.
    UISignalManager::Instance()->OpenUISignal.AddListener(
        context::Signal<OpenUICommandParam>::Listener::WithToken(this, [&](const OpenUICommandParam& p) {
            if (p.UIName == UIDefine::Name::Home && p.ShowParams.empty()) ++homeOpens;
        }));
    GameRoot* root = Start();
    ASSERT_TRUE(RunBoot());
    EXPECT_EQ(homeOpens, 1);
    for (const char* module : {"MatchRoot", "PlayerRoot", "SceneRoot"}) {
        engine::Transform* t = root->GetTransform()->Find(module);
        EXPECT_NE(t, nullptr) << module;
    }
    // The module commands get the one service, from any context.
    engine::Transform* match = root->GetTransform()->Find("MatchRoot");
    ASSERT_NE(match, nullptr);
    context::Context* matchContext = match->GetComponent<MatchRoot>()->GetContext();
    ASSERT_NE(matchContext, nullptr);
    auto service = matchContext->GetInjectionBinder().GetInstance<IGSService>();
    // The cast gives null both for a missing binding and for another implementation of the
    // interface, so this one check covers both.
    EXPECT_NE(dynamic_cast<GSService*>(service.get()), nullptr);
    // The models are brought up in the order their modules started, each once.
    EXPECT_EQ(ContextUtils::AllModelSingletons().size(), 3u);

    // The start signal binds once: a second dispatch starts nothing.
    const std::size_t ticks = root->UpdateEvent.Count();
    // A start command that ran again and subscribed to the frame event would raise the subscriber
    // count taken above; the five frames give deferred work time to show itself.
    GameRoot::CrossContext()->GetInjectionBinder().GetInstance<GameStartSignal>()->Dispatch();
    Runtime().StepFrames(5, 0.05f);
    EXPECT_EQ(root->UpdateEvent.Count(), ticks);
    EXPECT_EQ(homeOpens, 1);
    EXPECT_EQ(log.Count(engine::LogType::Log, "InitLoginAsync::UploadLogFiles end"), 1);
    EXPECT_NE(root->GetSceneObject()->GetComponent<ClientDebug>(), nullptr);
}

TEST_F(GameContextTest, APlayerWhoSignedInBeforeIsSignedInAgainHalfASecondAfterHome) {
    PlayerModel::Instance()->SetHadLogin(true);
    sdk::GamesService::SetAnswerDelay(std::chrono::milliseconds(0));
    Start();
    ASSERT_TRUE(RunBoot());
    // Twelve frames of 0.05 s make 0.6 s, just past the half second. Only then is there a sign-in
    // to drain, and one more frame lets its result take effect.
    Runtime().StepFrames(12, 0.05f);
    sdk::GamesService::Drain();
    Runtime().Step(0.05f);
    EXPECT_EQ(sdk::GamesService::Activations(), 1);
    EXPECT_TRUE(com::velmora::ChannelSDK::GameGPManager::Instance()->LoginSuccess);
}

TEST_F(GameContextTest, AStepThatThrowsIsLoggedAndTheBootGoesOn) {
    // Home's opening fails; the remote configuration and the SDKs still start.
    UISignalManager::Instance()->OpenUISignal.AddListener(
        context::Signal<OpenUICommandParam>::Listener::WithToken(this, [](const OpenUICommandParam& p) {
            if (p.UIName == UIDefine::Name::Home) throw std::runtime_error("Home failed to open");
        }));
    Start();
    EXPECT_TRUE(RunBoot());
    EXPECT_EQ(log.Count(engine::LogType::Exception, "Home failed to open"), 1);
}

TEST_F(GameContextTest, AModelThatThrowsLetsTheOthersInitialise) {
    struct Failing : demo::DemoModel {
        void Init() override { throw std::runtime_error("model failed"); }
        void OnLoadData() override { ++loads; }
        int loads = 0;
    } failing;
    // A module started before the boot brings its model first in the set.
    ContextUtils::StartContext<demo::DemoRoot>(nullptr, &failing);
    Start();
    EXPECT_TRUE(RunBoot());
    EXPECT_EQ(log.Count(engine::LogType::Exception, "model failed"), 1);
    // A model whose Init() threw is left out of the later loading step, but it stays in the set:
    // three module models and this one make four.
    EXPECT_EQ(failing.loads, 0);
    // The Match model after it was brought up: its heart countdown is filed.
    EXPECT_EQ(ContextUtils::AllModelSingletons().size(), 4u);
    EXPECT_TRUE(log.Contains("InitHeart"));
    // DemoRoot::Awake() stored the root class-wide, so the pointer would otherwise outlive this
    // test's world.
    demo::DemoRoot::ResetForTests();
}

}  // namespace
