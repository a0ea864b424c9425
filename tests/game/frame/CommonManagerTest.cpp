/*
 * Checks the common hub and the game root that boots and drives it. The hub owns the clocks,
 * timers, id generator and table store, and the locator must give out those same objects. Its
 * InitAsync runs resources, ids and tables in turn, and Tick then moves its members on in a fixed
 * order. The root starts only when a canvas exists, waits for the hub, hooks both hubs into its
 * per-frame events and takes the later boot steps frame by frame. Tests therefore count frames
 * exactly, and one step more or less changes what they see.
 */
#include "game/frame/CommonManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "game/core/GUID.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/GameContext.h"
#include "game/frame/context/GameRoot.h"
#include "game/level/models/GameModel.h"
#include "platform/sdk/RemoteConfig.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/game/frame/time/ClockFixture.h"
#include "tests/support/TempFolder.h"

namespace {

class CommonManagerTest : public ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        folder.UseAsDataFolders();
        // In this notation the sign is reversed: CST-8 means eight hours ahead of UTC.
        UseZone("CST-8");
        hub = CommonManager::Instance();
    }
    // A routine host, as the shell or the game root would be.
    void Host() {
        struct RoutineHost : engine::Script {};
        engine::SceneObject::Create("host")->AddComponent<RoutineHost>();
    }
    // An id carries its kind from bit 24 upwards and a counter below, which starts at 1 after
    // seeding. The kind is widened to 64 bits before the shift so that no high bits are lost.
    std::uint64_t FirstId() const { return (static_cast<std::uint64_t>(ObjectType::Actor) << 24) | 1u; }

    TempFolder folder;
    CommonManager* hub = nullptr;
    std::vector<std::string> events;
};

TEST_F(CommonManagerTest, LocatorGivesTheHubsMembersBeforeTheStartUp) {
    EXPECT_EQ(ManagerMediator::GuidGenerator(), hub->GuidGenerator());
    EXPECT_EQ(ManagerMediator::SystemTimeManager(), hub->SystemTimeManager());
    EXPECT_EQ(ManagerMediator::CentreServerSystemTimeManager(), hub->CentreServerSystemTimeManager());
    EXPECT_EQ(ManagerMediator::TaskQueueManager(), hub->TaskQueueManager());
    EXPECT_EQ(ManagerMediator::DailyRefreshTimeManager(), hub->DailyRefreshTimeManager());
    EXPECT_EQ(ManagerMediator::CentreServerDailyRefreshTimeManager(), hub->CentreServerDailyRefreshTimeManager());
    // The comparisons above would also hold if both sides were null, so the members are checked
    // for null as well. The casts give the different pointer types one common type for the list.
    for (const void* member : {static_cast<const void*>(ManagerMediator::GuidGenerator()),
                               static_cast<const void*>(ManagerMediator::SystemTimeManager()),
                               static_cast<const void*>(ManagerMediator::CentreServerSystemTimeManager()),
                               static_cast<const void*>(ManagerMediator::TaskQueueManager()),
                               static_cast<const void*>(ManagerMediator::DailyRefreshTimeManager()),
                               static_cast<const void*>(ManagerMediator::CentreServerDailyRefreshTimeManager())})
        EXPECT_NE(member, nullptr);
    EXPECT_EQ(hub->CountDownTimeManager(), CountDownTimeManager::Instance());
    // The table store with its configs and texts, there before any table is loaded.
    ASSERT_NE(ManagerMediator::DataManager(), nullptr);
    EXPECT_EQ(ManagerMediator::DataManager(), hub->DataManager());
    EXPECT_EQ(ManagerMediator::ConfigManager(), &hub->DataManager()->ConfigManager());
    EXPECT_EQ(ManagerMediator::TextDict(), &hub->DataManager()->TextDict());
    // The scene-service hub's screen device and save record.
    ClientSDKManager* sceneHub = ClientSDKManager::Instance();
    ASSERT_NE(ManagerMediator::GameRecord(), nullptr);
    EXPECT_EQ(ManagerMediator::GameRecord(), sceneHub->GameRecord.get());
    EXPECT_EQ(ManagerMediator::ScreenDevice(), sceneHub->ScreenDevice.get());
    // Keyless countdowns draw their keys from the hub's generator.
    hub->GuidGenerator()->Init();
    EXPECT_FALSE(CountDownTimeManager::Instance()->AddEveryDelegateToTimeCalc(5.0f).empty());
}

TEST_F(CommonManagerTest, StartUpRunsResourcesThenGuidsThenTablesEachToTheEnd) {
    // This routine draws an id before seeding. Seeding must therefore restart the counter, or the
    // table routine would not get counter 1 for its own first id.
    CommonManager::SetResourceStartUp([this]() -> engine::Routine {
        events.push_back("resources");
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        // Not seeded yet: the first id of a kind is not counter 1.
        events.push_back(hub->GuidGenerator()->GenerateGUID(ObjectType::Actor, 0) == FirstId() ? "seeded" : "unseeded");
    });
    CommonManager::SetTableStartUp([this]() -> engine::Routine {
        events.push_back(hub->GuidGenerator()->GenerateGUID(ObjectType::Actor, 0) == FirstId() ? "seeded" : "unseeded");
        co_await engine::NextFrame{};
        events.push_back("tables");
    });
    bool finished = false;
    // The coroutine reads its captures through this closure after each wait, so the closure is a
    // named local that lives longer than the routine.
    auto body = [&]() -> engine::Routine {
        co_await hub->InitAsync();
        finished = true;
    };
    Host();
    ContextEntranceUtils::StaticStartRoutine(body());
    // Starting a routine runs it at once up to its first wait, so the first event is there before
    // a frame has passed.
    EXPECT_EQ(events, (std::vector<std::string>{"resources"}));
    Runtime().Step(0.05f);
    Runtime().Step(0.05f);
    // When the second wait ends, the rest of the resource step, the seeding and the beginning of
    // the table step all run in that one frame.
    EXPECT_EQ(events, (std::vector<std::string>{"resources", "unseeded", "seeded"}));
    EXPECT_FALSE(finished);
    Runtime().Step(0.05f);
    EXPECT_EQ(events, (std::vector<std::string>{"resources", "unseeded", "seeded", "tables"}));
    EXPECT_TRUE(finished);
}

// No start-up routines are set, so nothing waits: all three lines are logged and the ids are
// seeded without a single frame being stepped.
TEST_F(CommonManagerTest, WithoutTheTableStoreTheStartUpSaysWhatItSkipped) {
    Host();
    ContextEntranceUtils::StaticStartRoutine(hub->InitAsync());
    EXPECT_EQ(ClientLines(log, engine::LogType::Log),
              (std::vector<std::string>{"CommonManager.InitAsync: resource manager ready",
                                        "CommonManager.InitAsync: GUID generator ready",
                                        "CommonManager.InitAsync: no table store yet, tables and configs skipped"}));
    EXPECT_EQ(hub->GuidGenerator()->GenerateGUID(ObjectType::Actor, 0), FirstId());
}

TEST_F(CommonManagerTest, TickRunsClocksThenCountdownsThenTimersThenDailyRefreshes) {
    PinLocal(2026, 3, 10, 23, 59, 58);
    hub->GuidGenerator()->Init();
    SystemTimeManager* clock = hub->SystemTimeManager();
    CountDownTimeManager::Instance()->AddEveryDelegateToTimeCalc("cd", 10.0f, [&](int left) {
        // Calls that still report the full 10 seconds are dropped, so an event is noted only once
        // time has been taken off.
        if (left < 10) events.push_back("countdown");
    });
    // The timer is due at 1500 ms but notes the clock's run time when it fires. Reading 2100 shows
    // that the clock had already moved on by the full 2.1 seconds.
    hub->TaskQueueManager()->DelayAction([&] { events.push_back("timer at " + std::to_string(clock->GetCurrentRunTime())); },
                                         1.5f);
    hub->DailyRefreshTimeManager()->AddZeroObserver([&] { events.push_back("daily"); });
    hub->CentreServerDailyRefreshTimeManager()->AddObserver("00:00:00", [&] { events.push_back("centre daily"); });

    // From 23:59:58 this goes to just after 00:00:00, so one tick makes the countdown, the timer
    // and both daily refreshes due, and their order can be seen.
    Runtime().Step(2.1f);  // past midnight
    hub->Tick(2.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"countdown", "timer at 2100", "daily", "centre daily"}));
}

TEST_F(CommonManagerTest, TwoTicksInOneFrameAdvanceByBothDeltas) {
    hub->GuidGenerator()->Init();
    int fired = 0;
    // One tick of 0.05 is too short for 0.08, while two make 0.10. The timer can fire only if the
    // second tick in the same frame counts in full.
    hub->TaskQueueManager()->DelayAction([&] { ++fired; }, 0.08f);
    Runtime().Step(0.05f);
    hub->Tick(0.05f);
    hub->Tick(0.05f);  // the shell's tick in the same frame
    EXPECT_EQ(hub->SystemTimeManager()->GetCurrentRunTime(), 100);
    EXPECT_EQ(hub->CentreServerSystemTimeManager()->GetCurrentRunTime(), 100);
    EXPECT_EQ(fired, 1);
}

TEST_F(CommonManagerTest, AThrowingMemberIsLoggedAndTheOthersAndTheNextFrameGoOn) {
    PinLocal(2026, 3, 10, 23, 59, 59);
    hub->GuidGenerator()->Init();
    hub->DailyRefreshTimeManager()->AddZeroObserver([] { throw std::runtime_error("refresh failed"); });
    hub->CentreServerDailyRefreshTimeManager()->AddObserver("00:00:00", [&] { events.push_back("centre daily"); });
    int ticks = 0;
    hub->TaskQueueManager()->TickAction([&](float) { ++ticks; }, nullptr, [] { return false; });

    // Through the game root's per-frame event, as in the game.
    engine::SceneObject::Create("UICanvas")->SetTag("UIRoot");
    engine::SceneObject::Create("GameRoot")->AddComponent<GameRoot>();
    // The hub's hooks come in the first frame, its ticks from the second; midnight in the fourth.
    Runtime().StepFrames(6, 0.25f);
    EXPECT_EQ(log.Count(engine::LogType::Exception, "refresh failed"), 3);  // again each frame, as it has not run
    EXPECT_EQ(events, (std::vector<std::string>{"centre daily"}));
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(hub->SystemTimeManager()->GetCurrentRunTime(), 1250);
}

// Adds a canvas and a game root to the hub's fixture. Start creates the objects only; the boot
// moves on as the tests step frames.
class GameRootStartUpTest : public CommonManagerTest {
protected:
    GameRoot* Start() {
        engine::SceneObject::Create("UICanvas")->SetTag("UIRoot");
        return engine::SceneObject::Create("GameRoot")->AddComponent<GameRoot>();
    }
};

TEST_F(GameRootStartUpTest, StepsAfterTheHubRunOneFrameApart) {
    // The resource step waits for two frames, which keeps the hub's start apart from the steps
    // behind it.
    int resourceFrames = 2;
    CommonManager::SetResourceStartUp([&]() -> engine::Routine {
        while (resourceFrames-- > 0) co_await engine::NextFrame{};
    });
    GameRoot* root = Start();
    EXPECT_TRUE(root->UpdateEvent.Empty());
    Runtime().Step(0.05f);
    Runtime().Step(0.05f);  // the hub's start ends in this frame
    EXPECT_TRUE(root->UpdateEvent.Empty());
    EXPECT_FALSE(ClientSDKManager::Instance()->IsInited());
    Runtime().Step(0.05f);
    EXPECT_TRUE(ClientSDKManager::Instance()->IsInited());
    // Both hubs are hooked into the per-frame event, and one hook goes into the fixed-step event.
    EXPECT_EQ(root->UpdateEvent.Count(), 2u);
    EXPECT_EQ(root->FixedUpdateEvent.Count(), 1u);
    Runtime().Step(0.05f);
    EXPECT_FALSE(GameModel::Instance()->isStartAd);
    Runtime().Step(0.05f);
    EXPECT_TRUE(GameModel::Instance()->isStartAd);
    // The hub ticks from the frame after its hook was added.
    EXPECT_EQ(CommonManager::Instance()->SystemTimeManager()->GetCurrentRunTime(), 100);
}

TEST_F(GameRootStartUpTest, TheBootBindsTheHubsWritesTheDataPointAndStartsTheRemoteConfiguration) {
    sdk::RemoteConfig::SetAnswerDelay(std::chrono::milliseconds(0));
    LoadTables(HubData(), {{"channel", {{"7", "GP", "谷歌", "GooglePlay", "0", "F0", "a", "b", "c", "d"}}}});
    ManagerMediator::ConfigManager()->ChannelConfig = std::make_shared<ChannelConfig>();
    // The id selects the channel row with key 7 in the table loaded above.
    ManagerMediator::ConfigManager()->ChannelConfig->ChannelID = 7;
    GameRoot* root = Start();
    // Stops at the first frame in which the context exists, so that the following single steps can
    // be counted from there.
    for (int i = 0; i < 10 && !GameRoot::CrossContext(); ++i) Runtime().Step(0.05f);
    ASSERT_NE(GameRoot::CrossContext(), nullptr);
    context::InjectionBinder& binder = GameRoot::CrossContext()->GetInjectionBinder();
    EXPECT_FALSE(binder.HasBinding<CommonManager>()) << "bound one frame into the boot";
    Runtime().Step(0.05f);
    // The binder must give out the existing singletons; new objects of the same types would have
    // state of their own.
    EXPECT_EQ(binder.GetInstance<CommonManager>().get(), CommonManager::Instance());
    EXPECT_EQ(binder.GetInstance<ClientSDKManager>().get(), ClientSDKManager::Instance());
    EXPECT_EQ(root->UpdateEvent.Count(), 2u);
    Runtime().Step(0.05f);
    // The screens and the models tick after both hubs; the data point reads the channel row.
    EXPECT_EQ(root->UpdateEvent.Count(), 4u);
    std::vector<std::string> points;
    for (const std::string& m : log.Messages())
        if (m.rfind("[DataLog]", 0) == 0) points.push_back(m);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NE(points[0].find("|InitAfterHotUpdate_1|"), std::string::npos);
    // Eleven characters are the bar and the ten letters from the channel row's fourth cell.
    EXPECT_EQ(points[0].substr(points[0].size() - 11), "|GooglePlay");
    // A frame later the remote configuration starts; its end is the boot's end.
    for (int i = 0; i < 10 && !GameModel::Instance()->IsLoadRemoteConfigFinish; ++i) {
        sdk::RemoteConfig::Drain();
        Runtime().Step(0.05f);
    }
    EXPECT_TRUE(GameModel::Instance()->IsLoadRemoteConfigFinish);
}

TEST_F(GameRootStartUpTest, EscapeQuitsOnceTheHooksAreInAndNotAfterTheRootIsGone) {
    // Press and release fall into separate frames, so the game sees the key go down and then come
    // up. One call takes two frames.
    auto releaseEscape = [this] {
        engine::Input::PressKey(engine::KeyCode::Escape);
        Runtime().Step(0.05f);
        engine::Input::ReleaseKey(engine::KeyCode::Escape);
        Runtime().Step(0.05f);
    };
    // Three frames of waiting are longer than the two that a key press takes, so the first press
    // falls into the unfinished boot and must be ignored.
    int resourceFrames = 3;
    CommonManager::SetResourceStartUp([&]() -> engine::Routine {
        while (resourceFrames-- > 0) co_await engine::NextFrame{};
    });
    GameRoot* root = Start();
    releaseEscape();
    ASSERT_FALSE(ClientSDKManager::Instance()->IsInited());
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    Runtime().StepFrames(3, 0.05f);
    ASSERT_TRUE(ClientSDKManager::Instance()->IsInited());
    releaseEscape();
    EXPECT_TRUE(engine::Application::IsQuitRequested());

    engine::Object::DestroyImmediate(root->GetSceneObject());
    // The input device is shared and outlives the root. A listener left behind would call into a
    // destroyed object on the next press.
    EXPECT_EQ(InputDevice::Instance()->OnEscapeSignal.ListenerCount(), 0u);
}

TEST_F(GameRootStartUpTest, WithoutTheUICanvasNothingOfTheGameStarts) {
    auto* root = engine::SceneObject::Create("GameRoot")->AddComponent<GameRoot>();
    Runtime().StepFrames(4, 0.05f);
    EXPECT_EQ(ClientLines(log, engine::LogType::Error), (std::vector<std::string>{"无法找到UICanvasGo"}));
    // The hub's start writes log lines as it goes, so an empty list shows that it was never begun.
    EXPECT_TRUE(ClientLines(log, engine::LogType::Log).empty());
    EXPECT_TRUE(root->UpdateEvent.Empty());
    EXPECT_FALSE(GameModel::Instance()->isStartAd);
}

}  // namespace
