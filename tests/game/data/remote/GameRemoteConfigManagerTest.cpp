/*
 * Drives the remote configuration manager through whole starts against a service whose answers the
 * test controls, and checks which values it ends up with. Init asks the service, and the values
 * then come from its answer, from the last stored copy or from the built-in defaults. A fall-back
 * timer of sixty seconds races the answer, and whichever comes first sends the finish message,
 * once per start. Frame delivers answers, steps the engine clock and ticks the task queue, while
 * TimersFor ticks the queue alone so that the timer can win.
 */
#include "game/data/remote/GameRemoteConfigManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/KeyValueStore.h"
#include "engine/Time.h"
#include "game/core/GuidGenerator.h"
#include "game/data/remote/RemoteMessageManager.h"
#include "game/frame/context/GameContext.h"
#include "game/services/analytics/ThinkSDK.h"
#include "game/services/report/GameReportManager.h"
#include "platform/sdk/Analytics.h"
#include "tests/support/TempFolder.h"
#include "game/frame/shell/DownloadManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/level/models/GameModel.h"
#include "platform/sdk/RemoteConfig.h"
#include "tests/support/LocalHttpServer.h"
#include "game/frame/ManagerMediator.h"
#include "tests/support/TestWorld.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

using sdk::RemoteConfig;
using sdk::StandInMode;

namespace {

class GameRemoteConfigManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Frame ticks the timers with DeltaTime, so the cap has to lie above the half-second step;
        // otherwise sixty seconds of frames would count as less.
        engine::Time::SetMaximumDeltaTime(10);
        ManagerMediator::GuidGenerator()->Init();
        tasks = ManagerMediator::TaskQueueManager();
        // Restart runs SetUp again on the same object, where the member initialisers do not run a
        // second time.
        updateAlerts = finishMessages = 0;
        RemoteConfig::SetAnswerDelay(std::chrono::milliseconds(0));
        DownloadManager::SetAlertPresenter([this](const RenewInstallAlert&) { ++updateAlerts; });
        // RemoteMessageManager holds a message back while this token is empty, so the tests that
        // read its ID or IsMine need one.
        GameReportManager::Instance()->usertoken = "player-1";
        ThinkSDK::Instance()->Init();
        auto onFinish = [this](const std::any&) { ++finishMessages; };
        Message::AddListener(MsgType::LoadRemoteConfigFinish,
                             engine::Delegate<void(const std::any&)>::WithToken(this, onFinish));
    }

    // A case of a table starts from a new world.
    void Restart() {
        // ResetWorld comes first, because SetUp fetches the task queue and adds the listeners in
        // the new world; the old pointer and listeners belong to the world just dropped.
        ResetWorld();
        SetUp();
    }

    // One frame: the client's thread has answered what was asked, the frame hands it over,
    // then the timers tick.
    void Frame(float seconds = 0.5f) {
        RemoteConfig::Drain();
        // Step sets the DeltaTime that the next line passes on, so it must come before the tick.
        Runtime().Step(seconds);
        tasks->Tick(engine::Time::DeltaTime());
    }
    void FramesFor(float seconds, float step = 0.5f) {
        // 59 seconds make 118 steps of 0.5, which a float holds exactly, so no rounding adds a
        // frame.
        for (float t = 0; t < seconds; t += step) Frame(step);
    }
    // Timers only, while the service's answers stay undelivered.
    void TimersFor(float seconds) {
        for (float t = 0; t < seconds; t += 0.5f) tasks->Tick(0.5f);
    }
    void Start() { Manager()->Init(&GameStartCommand::GotoMain); }
    static GameRemoteConfigManager* Manager() { return GameRemoteConfigManager::Instance(); }
    static std::string Stored() {
        return engine::KeyValueStore::Main()->GetString(GameRemoteConfigManager::DataKey, "");
    }
    static void Store(const std::string& json) {
        engine::KeyValueStore::Main()->SetString(GameRemoteConfigManager::DataKey, json);
    }

    TaskQueueManager* tasks = nullptr;  // the service hub's
    // The sources of the analytics events of a failed remote configuration, in order.
    static std::vector<std::string> Events() {
        std::vector<std::string> sources;
        // Matches the event name as it is spelt here; with another spelling the list stays empty
        // and the checks for a source fail.
        for (const sdk::AnalyticsEvent& e : sdk::Analytics::Sent())
            if (e.name == "RemoteConfgFailed") sources.push_back(e.properties.at("source").get<std::string>());
        return sources;
    }
    int updateAlerts = 0;
    int finishMessages = 0;
    using Lines = std::vector<std::string>;
};

TEST_F(GameRemoteConfigManagerTest, ASilentServiceFallsBackToTheDefaultsAfterSixtySecondsOnce) {
    RemoteConfig::SetMode(StandInMode::NeverAnswer);
    Start();
    FramesFor(59.0f);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(GameModel::Instance()->IsLoadRemoteConfigFinish);
    FramesFor(30.0f);
    EXPECT_EQ(Events(), (Lines{"TimeOut"}));
    EXPECT_EQ(RemoteConfig::Unanswered(), 1);
    // Falling back finishes the start but does not count as loaded; IsLoaded waits for the
    // service's reply, even a failed one.
    EXPECT_FALSE(Manager()->IsLoaded);
    EXPECT_EQ(Manager()->DataType, GameRemoteConfigManager::FromDefaults);
    const RemoteConfigData& d = Manager()->RemoteData();
    EXPECT_EQ(d.ActiveCheckType, 5);
    EXPECT_EQ(d.ActiveCheckValue, 1);
    EXPECT_EQ(d.NextVersion, 100);
    EXPECT_EQ(d.AutoShowLang, 0);
    EXPECT_EQ(d.CheckVersion, engine::Application::Version());
    EXPECT_EQ(Stored(), "") << "defaults are never stored";
    EXPECT_TRUE(GameModel::Instance()->IsLoadRemoteConfigFinish);
    EXPECT_EQ(finishMessages, 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Remote Config Type 2"), 1);
}

TEST_F(GameRemoteConfigManagerTest, ServiceValuesOverrideTheDefaultsAreStoredAndFinishOnceDespiteTheFallBack) {
    // Values arrive as text and are read into typed fields, so 3 and true appear in the stored
    // JSON without quotes.
    RemoteConfig::AnswerWith({{"ActiveCheckValue", "3"}, {"IsLoadSuccess", "true"}, {"MsgUsers", "all"},
                              {"MsgID", "7"}, {"AutoShowLang", "40"}, {"IsForceUpdate", "true"},
                              {"CheckVersion", "99.0.0"}});
    Start();
    FramesFor(2.0f);
    ASSERT_TRUE(Manager()->IsLoaded);
    const RemoteConfigData& d = Manager()->RemoteData();
    EXPECT_EQ(d.ActiveCheckType, 5) << "a key the service did not send keeps its default";
    EXPECT_EQ(d.ActiveCheckValue, 3);
    EXPECT_EQ(d.AutoShowLang, 40);
    EXPECT_TRUE(d.IsForceUpdate);
    EXPECT_EQ(d.NextVersion, 100) << "no NextVersion from the service means none newer";
    EXPECT_EQ(Manager()->DataType, GameRemoteConfigManager::FromService);
    // With type 5 and LTVTime left alone the window is two hours;
    // TheLifetimeRuleSetsTheCheckWindow gets 45 minutes with type 6.
    EXPECT_EQ(Manager()->CheckTime.Hours(), 2);
    EXPECT_EQ(finishMessages, 1);
    EXPECT_EQ(updateAlerts, 1);
    EXPECT_EQ(RemoteMessageManager::Instance()->ID, 7);
    std::string stored = Stored();
    EXPECT_NE(stored.find("\"ActiveCheckValue\":3"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"IsLoadSuccess\":true"), std::string::npos) << stored;

    // The fall-back timer fires later and must not finish a second time.
    FramesFor(90.0f);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(finishMessages, 1);
    EXPECT_EQ(updateAlerts, 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Remote Config Save : "), 1);
}

TEST_F(GameRemoteConfigManagerTest, TheSavedCopyIsLoggedWithoutTheAddressedUserTokens) {
    RemoteConfig::AnswerWith({{"IsLoadSuccess", "true"}, {"MsgUsers", "tok-secret-1,tok-secret-2"}});
    Start();
    FramesFor(2.0f);
    ASSERT_EQ(Manager()->DataType, GameRemoteConfigManager::FromService);
    EXPECT_NE(Stored().find("tok-secret-1,tok-secret-2"), std::string::npos) << "the store keeps them";
    // The two comma-separated tokens are logged as a count, so the logged text is not the saved
    // text.
    EXPECT_EQ(log.Count(engine::LogType::Warning, "\"MsgUsers\":\"<2 users>\""), 1);
    EXPECT_FALSE(log.Contains("tok-secret"));
}

TEST_F(GameRemoteConfigManagerTest, AFailedFetchFallsBackToTheLastGoodCopyOrTheDefaults) {
    struct Case {
        const char* name;
        std::string stored;
        std::string event;
        int dataType;
        int activeCheckValue;
        int nextVersion;
    };
    // The columns after the event are the source, ActiveCheckValue and NextVersion. 4 and 120 can
    // only come from the copy, since the defaults are 1 and 100. The damaged text stops after a
    // comma, so it does not parse and the defaults are used as if nothing were stored.
    const Case cases[] = {
        {"empty store", "", "UseDefault", GameRemoteConfigManager::FromDefaults, 1, 100},
        {"good copy", R"({"ActiveCheckValue":4,"IsLoadSuccess":true,"NextVersion":120,"MsgUsers":"all"})",
         "UseLocal", GameRemoteConfigManager::FromStore, 4, 120},
        {"damaged copy", R"({"ActiveCheckValue":4,)", "UseDefault", GameRemoteConfigManager::FromDefaults, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        RemoteConfig::SetMode(StandInMode::Fail);
        // Goes in after Restart and before Start, so that the new world has it when the fetch
        // fails.
        if (!c.stored.empty()) Store(c.stored);
        Start();
        FramesFor(2.0f);
        ASSERT_TRUE(Manager()->IsLoaded) << "a failed fetch still activates and reads";
        EXPECT_EQ(Events(), (Lines{c.event}));
        EXPECT_EQ(Manager()->DataType, c.dataType);
        EXPECT_FALSE(Manager()->RemoteData().IsLoadSuccess) << "the stored flag is never read back";
        EXPECT_EQ(Manager()->RemoteData().ActiveCheckValue, c.activeCheckValue);
        EXPECT_EQ(Manager()->RemoteData().NextVersion, c.nextVersion);
        // The text must be unchanged to the letter: a failed fetch neither rewrites a good copy
        // nor replaces a damaged one.
        EXPECT_EQ(Stored(), c.stored) << "nothing is stored";
        EXPECT_EQ(finishMessages, 1);
        FramesFor(70.0f);
        EXPECT_EQ(Events().size(), 1u) << "the fall-back adds nothing once finished";
        EXPECT_EQ(finishMessages, 1);
    }
}

TEST_F(GameRemoteConfigManagerTest, AnAnswerAfterTheFallBackIsAppliedAndStoredWithoutFinishingAgain) {
    RemoteConfig::AnswerWith({{"ActiveCheckValue", "3"}, {"IsLoadSuccess", "true"}, {"IsForceUpdate", "true"},
                              {"CheckVersion", "99.0.0"}});
    Start();
    Frame();  // the defaults are set and the fetch is asked
    // The 160 ticks pass the sixty-second limit while the answer waits undelivered; the FramesFor
    // below drains it after the start has finished.
    TimersFor(80.0f);
    EXPECT_EQ(Events(), (Lines{"TimeOut"}));
    EXPECT_EQ(finishMessages, 1);
    EXPECT_EQ(Manager()->RemoteData().ActiveCheckValue, 1);

    FramesFor(2.0f);
    EXPECT_TRUE(Manager()->IsLoaded);
    EXPECT_EQ(Manager()->RemoteData().ActiveCheckValue, 3);
    EXPECT_EQ(Manager()->DataType, GameRemoteConfigManager::FromService);
    EXPECT_NE(Stored().find("\"ActiveCheckValue\":3"), std::string::npos);
    EXPECT_EQ(finishMessages, 1);
    EXPECT_EQ(updateAlerts, 0) << "the stored copy brings the prompt at the next start";
}

TEST_F(GameRemoteConfigManagerTest, TheNextVersionHoldsFromTheStoredOrRemoteNumber) {
    struct Case {
        std::string appVersion;
        std::string remote;  // empty: the service sends none
        bool holds;
    };
    // In these cases the version counts as its digits read together: 1.1.9 is 119 and falls short
    // of 120, while 1.2.0 is 120 and holds, because equal is enough.
    const Case cases[] = {
        {"1.0.0", "", true},   // 100 against the default 100
        {"0.9.9", "", false},
        {"1.2.0", "120", true},
        {"1.1.9", "120", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appVersion + " / " + c.remote);
        Restart();
        engine::Application::SetVersion(c.appVersion);
        if (!c.remote.empty()) RemoteConfig::AnswerWith({{"NextVersion", c.remote}});
        Start();
        FramesFor(2.0f);
        ASSERT_TRUE(Manager()->IsLoaded);
        EXPECT_EQ(Manager()->CheckNextVersion(), c.holds);
    }
}

TEST_F(GameRemoteConfigManagerTest, TheShippedAdConfigurationTravelsWithTheValues) {
    TempFolder folder;
    folder.UseAsDataFolders();
    std::filesystem::create_directories(folder / "content/Resources/Configs");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before Start.
    std::ofstream(folder / "content/Resources/Configs/adConfig.bytes") << "{\"banner\":1}";
    RemoteConfig::AnswerWith({{"IsLoadSuccess", "true"}});
    Start();
    FramesFor(2.0f);
    EXPECT_EQ(Manager()->RemoteData().AdConfig, "{\"banner\":1}");
    EXPECT_NE(Stored().find("\"AdConfig\":\"{\\\"banner\\\":1}\""), std::string::npos) << Stored();
}

TEST_F(GameRemoteConfigManagerTest, ValuesFromALoopbackServiceAreStoredForTheNextStart) {
    LocalHttpServer server;
    server.Routes().Get("/remote-config", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"IsLoadSuccess":true,"ActiveCheckType":6,"MsgUsers":"all","MsgID":3})", "application/json");
    });
    server.Start();
    RemoteConfig::AnswerFromUrl(server.Url("/remote-config"));
    Start();
    // A real request takes an unknown time, so this pumps until the finish message arrives rather
    // than for a set number of frames.
    ASSERT_TRUE(PumpFrames([&] {
        RemoteConfig::Drain();
        tasks->Tick(engine::Time::DeltaTime());
        return finishMessages > 0;
    }));
    EXPECT_EQ(Manager()->RemoteData().ActiveCheckType, 6);
    EXPECT_EQ(Manager()->DataType, GameRemoteConfigManager::FromService);
    EXPECT_TRUE(RemoteMessageManager::Instance()->IsMine);

    // The next start meets a dead address and keeps what the last one stored.
    std::string kept = Stored();
    // The copy is held in a local across Restart and written back after it, and checked here so
    // that the second half does not run on an empty one.
    ASSERT_FALSE(kept.empty());
    Restart();
    Store(kept);
    RemoteConfig::AnswerFromUrl(LocalHttpServer::RefusingUrl("/remote-config"));
    Start();
    // SetUp has set finishMessages back to 0, so this waits for the second start's own message.
    ASSERT_TRUE(PumpFrames([&] {
        RemoteConfig::Drain();
        tasks->Tick(engine::Time::DeltaTime());
        return finishMessages > 0;
    }));
    EXPECT_EQ(Events(), (Lines{"UseLocal"}));
    EXPECT_EQ(Manager()->RemoteData().ActiveCheckType, 6);
    server.Stop();
}

TEST_F(GameRemoteConfigManagerTest, TheLifetimeRuleSetsTheCheckWindow) {
    // Set before Start, so that it is in place when the check window is worked out.
    Manager()->LTVTime = 45;
    RemoteConfig::AnswerWith({{"ActiveCheckType", "6"}});
    Start();
    FramesFor(2.0f);
    ASSERT_TRUE(Manager()->IsLoaded);
    EXPECT_EQ(Manager()->CheckTime.Minutes(), 45);
    EXPECT_EQ(Manager()->CheckTime.Hours(), 0);
}

}  // namespace
