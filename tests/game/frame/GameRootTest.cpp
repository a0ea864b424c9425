/*
 * Follows the root component from creation to quit: it becomes the entrance, passes frame events
 * on, pairs pause and focus notifications, and static code can start routines through the
 * entrance. CreateRoot() builds the objects and counts the two application events, after which the
 * tests drive the runtime by hand with Step, SendPause, SendFocus and Quit. Where the platform
 * matters it is set before the root is created. The last test makes no GameRoot at all, to show
 * what happens without an entrance.
 */
#include "game/frame/context/GameRoot.h"

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/level/models/GameModel.h"
#include "game/services/ads/GameADManager.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

class GameRootTest : public WorldTest {
protected:
    // What the start-up shell does: the UI canvas first, then the game root.
    GameRoot* CreateRoot(bool withCanvas = true) {
        folder.UseAsDataFolders();
        if (withCanvas) engine::SceneObject::Create("UICanvas")->SetTag("UIRoot");
        auto* go = engine::SceneObject::Create("GameRoot");
        GameRoot* root = go->AddComponent<GameRoot>();
        // Subscribed after the component was added, so anything raised during its creation is not
        // in the counts.
        root->WhenAppActive += [this] { ++active; };
        root->WhenAppInactive += [this] { ++inactive; };
        return root;
    }
    TempFolder folder;
    int active = 0;
    int inactive = 0;
};

TEST_F(GameRootTest, CreationTakesOverTheEntranceAndKeepsItselfAndTheCamera) {
    // The camera is created before the root, because the root moves it to the persistent scene
    // during its own creation.
    auto* camera = engine::SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    GameRoot* root = CreateRoot();
    EXPECT_EQ(GameRoot::Instance(), root);
    EXPECT_EQ(ContextEntranceUtils::EntranceRoot(), root);
    EXPECT_EQ(ContextEntranceUtils::GetEntrance(), Entrance::Game);
    // This is the scene that holds objects meant to survive a scene change.
    EXPECT_EQ(root->GetSceneObject()->GetScene()->Name(), "DontDestroyOnLoad");
    EXPECT_EQ(camera->GetScene()->Name(), "DontDestroyOnLoad");
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(engine::Screen::GetSleepTimeout(), engine::SleepTimeout::NeverSleep);
    // The screen manager keeps the canvas the start routine found.
    ASSERT_TRUE(UIModel::Instance()->UICanvasGo);
    EXPECT_EQ(UIModel::Instance()->UICanvasGo->Name(), "UICanvas");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(GameRootTest, WithoutTheUICanvasTheStartRoutineStopsWithItsError) {
    CreateRoot(false);
    // The logged text says that UICanvasGo cannot be found; exactly one such error is expected.
    EXPECT_EQ(log.Count(engine::LogType::Error, "无法找到UICanvasGo"), 1);
}

TEST_F(GameRootTest, FrameEventsCarryTheirDeltas) {
    GameRoot* root = CreateRoot();
    std::vector<float> updates, fixed, late;
    root->UpdateEvent += [&](float d) { updates.push_back(d); };
    root->FixedUpdateEvent += [&](float d) { fixed.push_back(d); };
    root->LateUpdateEvent += [&](float d) { late.push_back(d); };
    Runtime().Step(0.05f);
    // From here on game time stands still, but frames still run, so both the update and the late
    // update are raised again with a delta of 0.
    engine::Time::SetTimeScale(0);
    Runtime().Step(0.05f);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_FLOAT_EQ(updates[0], 0.05f);
    EXPECT_FLOAT_EQ(updates[1], 0.0f);  // a paused time scale passes 0 on
    EXPECT_EQ(late, updates);
    // The first frame's 0.05 s holds two fixed steps of 0.02 s and leaves 0.01 s over. The paused
    // frame adds no time, so no third step follows.
    EXPECT_EQ(fixed, (std::vector<float>{0.02f, 0.02f}));
}

TEST_F(GameRootTest, SubscriberThatThrowsSkipsTheRestOfThatFrameOnly) {
    GameRoot* root = CreateRoot();
    int later = 0;
    bool fail = true;
    // The order of subscription matters: the throwing subscriber comes first, so the exception
    // keeps the call from reaching the counter after it.
    root->UpdateEvent += [&](float) { if (fail) throw std::runtime_error("tick failed"); };
    root->UpdateEvent += [&](float) { ++later; };
    Runtime().Step(0.05f);
    EXPECT_EQ(later, 0);
    fail = false;
    Runtime().Step(0.05f);
    // One and not two: the skipped call is not made up for, and the exception removed neither
    // subscriber.
    EXPECT_EQ(later, 1);
    EXPECT_EQ(log.Count(engine::LogType::Exception, "tick failed"), 1);
}

TEST_F(GameRootTest, PauseAndFocusPairingOnMobile) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    GameRoot* root = CreateRoot();
    // The pair reads pause flag first, focus flag second, in all the expectations below.
    auto flags = [&] { return std::make_pair(root->IsPauseFlag(), root->IsFocusFlag()); };

    Runtime().SendFocus(true);  // right after enable: nothing
    EXPECT_EQ(flags(), std::make_pair(false, false));
    // The pause raises WhenAppActive and sets only the pause flag.
    Runtime().SendPause(true);
    EXPECT_EQ(active, 1);
    EXPECT_EQ(flags(), std::make_pair(true, false));
    Runtime().SendFocus(false);
    EXPECT_EQ(inactive, 0);
    EXPECT_EQ(flags(), std::make_pair(true, true));
    // With both flags set, the returning focus completes the pair: it raises WhenAppInactive and
    // clears both flags, ready for the next round.
    Runtime().SendFocus(true);
    EXPECT_EQ(inactive, 1);
    EXPECT_EQ(flags(), std::make_pair(false, false));
    // Each line shows the flags as the notification found them.
    EXPECT_EQ(log.Count(engine::LogType::Log, "OnApplicationPause isPause True isFocus False"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Log, "OnApplicationPause isPause True isFocus True"), 1);
    // Focus notifications write this line too, so four notifications give four lines. The first
    // focus and the pause both find False and False, the lost focus finds True and False, and the
    // returned focus finds True and True.
    EXPECT_EQ(log.Count(engine::LogType::Log, "OnApplicationPause isPause False isFocus False"), 2);
}

TEST_F(GameRootTest, TwoPausesInARowOnlySetTheFocusFlagTheSecondTime) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    GameRoot* root = CreateRoot();
    std::vector<UIDefine::Name> closed;
    // Only the address of this variable is used, as the listener's identity.
    int token = 0;
    UISignalManager::Instance()->CloseUISignal.AddListener(
        context::Signal<UIDefine::Name>::Listener::WithToken(&token, [&](UIDefine::Name n) { closed.push_back(n); }));
    // Set before the pause, so that the active step has a click to handle.
    com::quenn::game::GameADManager::Instance()->MrecIsClicked = true;
    Runtime().SendPause(true);
    // The active step clears the click and closes the language screen whose ad was clicked.
    EXPECT_FALSE(com::quenn::game::GameADManager::Instance()->MrecIsClicked);
    EXPECT_EQ(closed, std::vector<UIDefine::Name>{UIDefine::Name::SelectLanguage});
    // The pause flag is already set, so this notification only sets the focus flag, even though it
    // carries false. WhenAppActive is not raised a second time.
    Runtime().SendPause(false);
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(root->IsPauseFlag());
    EXPECT_TRUE(root->IsFocusFlag());
}

TEST_F(GameRootTest, PauseFeedsTheAdLayerOnceItStarted) {
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    CreateRoot();
    Runtime().SendPause(true);
    EXPECT_FALSE(GameModel::Instance()->isStandardPause);  // nothing before InitAd
    GameModel::Instance()->InitAd();
    // The same notification as before InitAd(), so only the started ad layer can account for the
    // different result.
    Runtime().SendPause(true);
    EXPECT_TRUE(GameModel::Instance()->isStandardPause);
}

TEST_F(GameRootTest, DesktopIgnoresPauseAndFocus) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    GameRoot* root = CreateRoot();
    // The ad layer is started on purpose: without it the isStandardPause check below would hold on
    // every platform and prove nothing about the desktop.
    GameModel::Instance()->InitAd();
    Runtime().SendPause(true);
    Runtime().SendFocus(true);
    EXPECT_EQ(active, 0);
    EXPECT_FALSE(root->IsPauseFlag());
    EXPECT_FALSE(log.Contains("OnApplicationPause"));
    EXPECT_FALSE(GameModel::Instance()->isStandardPause);
}

TEST_F(GameRootTest, QuitLogsOnceAndTheFlagStays) {
    CreateRoot();
    // The starting value, so that the checks after Quit() show a change. Both the root and the
    // entrance helper must report it.
    EXPECT_FALSE(ContextEntranceUtils::IsApplicationQuited());
    engine::Runtime::Get().SendFocus(true);
    Runtime().Quit();
    EXPECT_TRUE(GameRoot::IsApplicationQuited());
    EXPECT_TRUE(ContextEntranceUtils::IsApplicationQuited());
    EXPECT_EQ(log.Count(engine::LogType::Log, "OnApplicationQuit!"), 1);
}

TEST_F(GameRootTest, StaticStartRoutineNeedsPlayAndAHost) {
    // Makes a new routine per call, as each attempt below hands its routine over.
    auto body = []() -> engine::Routine { co_return; };
    // No behaviour exists yet that could host the routine, so the handle is empty and the error is
    // logged.
    EXPECT_FALSE(ContextEntranceUtils::StaticStartRoutine(body()));
    EXPECT_EQ(log.Count(engine::LogType::Error, "EntranceRoot == null"), 1);

    engine::Application::SetPlaying(false);
    EXPECT_FALSE(ContextEntranceUtils::StaticStartRoutine(body()));
    // The logged text says that nothing is running yet.
    EXPECT_EQ(log.Count(engine::LogType::Error, "还没运行"), 1);
    // Switched back on, or the start below would be refused for this reason as well.
    engine::Application::SetPlaying(true);

    // Without a set root any active behaviour is adopted.
    struct Any : engine::Script {};
    auto* any = engine::SceneObject::Create("any")->AddComponent<Any>();
    int steps = 0;
    // The coroutine reads the captured reference through this closure, so the closure must live as
    // long as the routine runs; a temporary lambda would be gone after the first suspension.
    auto loop = [&]() -> engine::Routine {
        for (;;) {
            ++steps;
            co_await engine::NextFrame{};
        }
    };
    // The name given here is the key by which StaticStopRoutine() finds the routine again.
    auto handle = ContextEntranceUtils::StaticStartRoutine(loop(), "loop");
    EXPECT_EQ(ContextEntranceUtils::EntranceRoot(), any);
    EXPECT_TRUE(handle.IsRunning());
    ContextEntranceUtils::StaticStopRoutine("loop");
    EXPECT_FALSE(handle.IsRunning());
    // Starting runs the body at once up to its first wait, which makes one step. No frame is
    // stepped afterwards, so the count stays there.
    EXPECT_EQ(steps, 1);
}

}  // namespace
