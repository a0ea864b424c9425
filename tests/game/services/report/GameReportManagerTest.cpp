#include "game/services/report/GameReportManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/SystemInfo.h"
#include "engine/WebRequest.h"
#include "game/data/ConfigManager.h"
#include "game/data/Configs.h"
#include "game/data/remote/GameRemoteConfigManager.h"
#include "game/data/save/GameRecord.h"
#include "game/data/save/PlayerPrefsSystem.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/time/DateTime.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/analytics/ThinkSDK.h"
#include "game/services/report/AttributionManager.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Attribution.h"
#include "platform/sdk/RemoteConfig.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace std::chrono_literals;

class GameReportManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        engine::WallClock::PinTo(std::chrono::system_clock::from_time_t(1772700000));
        // Attribution creates no client for an empty key, so the tests need a config that has one.
        auto constants = std::make_shared<GameConstantsConfig>();
        constants->ATTRIBUTION_KEY = "attribution-key";
        ManagerMediator::ConfigManager()->GameConstantsConfig = constants;
        sdk::Attribution::SetConnectDelay(0ms);
        sdk::RemoteConfig::SetAnswerDelay(0ms);
        ThinkSDK::Instance()->Init();
    }
    static GameReportManager* Report() { return GameReportManager::Instance(); }
    static PlayerModel* Player() { return PlayerModel::Instance(); }
    // The remote values arrive with that activation check type.
    void RemoteAnswers(int checkType) {
        sdk::RemoteConfig::AnswerWith({{"ActiveCheckType", std::to_string(checkType)}});
        GameRemoteConfigManager::Instance()->FetchDataAsync();
        // Twenty frames at most: an answer that does not come ends in the failed check below, not
        // in an endless loop.
        for (int i = 0; i < 20 && !GameRemoteConfigManager::Instance()->IsLoaded; ++i) {
            sdk::RemoteConfig::Drain();
            Runtime().Step(0.02f);
        }
        ASSERT_TRUE(GameRemoteConfigManager::Instance()->IsLoaded);
    }
    // The install's first launch, that long ago.
    static void LaunchedAgo(std::chrono::minutes age) {
        Player()->GameRecordRole()->LunchTime = SystemTimeManager::ConvertDateTimeToUTC(DateTime::Now() + TimeSpan(-age.count() * TimeSpan::TicksPerMinute));
        Player()->SaveRole();
    }
    static int Events(const std::string& name) {
        int n = 0;
        for (const sdk::AnalyticsEvent& e : sdk::Analytics::Sent()) n += e.name == name;
        return n;
    }
    // Reads a flag through a new GameRecord, so a change that was made but not saved shows up as a
    // difference.
    static bool Stored(bool RoleSetting::*field) {
        GameRecord fresh;
        return fresh.Role().get()->*field;
    }
    std::string Journal(const char* file) const {
        std::ifstream in(folder / ("data/sdk/" + std::string(file)));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Waits (real time) for the fetch, then hands its end to the routine.
    void FinishRequests() {
        for (int i = 0; i < 200 && engine::WebRequest::InFlight() > 0; ++i) {
            engine::WebRequest::WaitForCompletions(0.05);
            Runtime().Step(0.02f);
        }
        Runtime().Step(0.02f);
        Runtime().Step(0.02f);
    }

    TempFolder folder;
};

TEST_F(GameReportManagerTest, TheActivationStateFollowsTheCheckTypeTheActionsAndTheInstallAge) {
    enum Action { Click, Merge, LevelUp, Guide };
    struct Case {
        const char* what;
        int checkType;  // 0: the remote values were not read
        int ageMinutes;
        std::vector<Action> actions;
        // noAction starts out true and turns false when the player's own play activates the
        // install; an activation by age leaves it as it is.
        bool activated, noAction;
        int tracking;
    };
    // With type 5, click, merge and level together do not activate a new install, but finishing
    // the guide does. A second guide finish adds no second event. At 121 or 180 minutes the check
    // time has passed, and the next action activates the install as a no-action player, without
    // tracking. With type 3 the guide has no such effect. Until the values are read, even an age
    // of 300 minutes decides nothing.
    const Case cases[] = {
        {"values unread: nothing is decided", 0, 300, {Click, Merge, LevelUp}, false, true, 0},
        {"type 5, a new install plays", 5, 10, {Click, Merge, LevelUp}, false, true, 0},
        {"type 5, the first level completed", 5, 10, {Click, Merge, Guide}, true, false, 1},
        {"type 5, the guide twice", 5, 10, {Guide, Guide}, true, false, 1},
        {"type 5, the check time passed first", 5, 121, {Click, Guide}, true, true, 0},
        {"type 3, the guide activates nobody", 3, 10, {Guide, LevelUp}, false, true, 0},
        {"type 3, only the check time decides", 3, 180, {Merge}, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorld();
        // The reset also takes away the config, the data folder and the analytics start, so the
        // set-up runs again before the age is stamped.
        SetUp();
        LaunchedAgo(std::chrono::minutes(c.ageMinutes));
        if (c.checkType != 0) {
            ASSERT_NO_FATAL_FAILURE(RemoteAnswers(c.checkType));
        }
        GameReportManager* report = Report();
        for (Action a : c.actions) {
            if (a == Click) report->AddClick("playBtn");
            if (a == Merge) report->AddMerge();
            if (a == LevelUp) report->AddLevel();
            if (a == Guide) report->GuideFinish();
        }
        EXPECT_EQ(Stored(&RoleSetting::HaveActivated), c.activated);
        EXPECT_EQ(Stored(&RoleSetting::HaveNoActionUser), c.noAction);
        EXPECT_EQ(Events("TrackingClient"), c.tracking);
        // The same number serves for both: an activation by play sends one event and starts one
        // client, and the other rows do neither.
        EXPECT_EQ(sdk::Attribution::Clients(), c.tracking);
    }
}

TEST_F(GameReportManagerTest, AClickBeforeTheRemoteAnswerLeavesANewInstallOpenUntilTheGuideActivatesIt) {
    LaunchedAgo(10min);
    Report()->Init(true);
    Report()->AddClick("playBtn");
    Report()->AddMerge();
    EXPECT_FALSE(Stored(&RoleSetting::HaveActivated));
    // Actions are counted although nothing can be decided before the remote values arrive.
    EXPECT_EQ(Report()->ClickCount, 1);
    EXPECT_EQ(Report()->MergeCount, 1);
    ASSERT_NO_FATAL_FAILURE(RemoteAnswers(5));
    Report()->AddLevel();
    // The click gives 1, the merge 2 and the level 3, 6 together. The two made before the remote
    // answer still count, yet the sum does not activate the install.
    EXPECT_EQ(Report()->CheckScore, 1 + 2 + 3);
    EXPECT_FALSE(Stored(&RoleSetting::HaveActivated));
    Report()->GuideFinish();
    EXPECT_TRUE(Stored(&RoleSetting::HaveActivated));
    EXPECT_FALSE(Stored(&RoleSetting::HaveNoActionUser));
    EXPECT_EQ(Events("GuideFinish"), 1);
    EXPECT_EQ(Events("TrackingClient"), 1);
    Runtime().Step(0.02f);
    sdk::Attribution::Drain();
    const std::string journal = Journal("attribution.log");
    // The key set in SetUp() is 15 characters long, and its length is all the journal may show of
    // it.
    EXPECT_NE(journal.find("client 1 for a key of 15 characters"), std::string::npos) << journal;
    EXPECT_NE(journal.find("client 1 store type google play"), std::string::npos);
    EXPECT_NE(journal.find("client 1 connected, install sent"), std::string::npos);
    EXPECT_EQ(journal.find("attribution-key"), std::string::npos);  // the key itself never
    // Activated: the counters stop.
    Report()->AddClick("playBtn");
    EXPECT_EQ(Report()->ClickCount, 1);
}

TEST_F(GameReportManagerTest, TheStartSendsAppActiveOnceAndRestartsTheReportsOfAnActivatedInstall) {
    struct Case {
        const char* what;
        bool firstInstall, activated, noAction;
        int level;
        // Used as a switch only: any value but 0 is replaced by the current time when the role is
        // filled.
        std::int64_t lunchTime;  // 0: never stamped
        bool activatedAfter;
        int attributionClients;
    };
    // The second and third rows differ in noAction alone, and that decides whether a client
    // starts. In the last row a level of 3 without a launch stamp marks a player from before the
    // stamp existed, who becomes activated and gets a client.
    const Case cases[] = {
        {"a new install", true, false, true, 1, 0, false, 0},
        {"an activated player", false, true, false, 5, 1, true, 1},
        {"a no-action player", false, true, true, 5, 1, true, 0},
        {"progress from before the launch stamp", false, false, true, 3, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorld();
        SetUp();
        auto role = Player()->GameRecordRole();
        role->HaveActivated = c.activated;
        role->HaveNoActionUser = c.noAction;
        role->Level = c.level;
        role->LunchTime = c.lunchTime == 0 ? 0 : SystemTimeManager::ConvertDateTimeToUTC(DateTime::Now());
        // Set for the no-action player too, so the absence of a client there follows from
        // HaveNoActionUser and not from attribution never having started.
        role->AttributionActived = c.activated;
        Player()->SaveRole();
        GameModel::Instance()->DeviceID = "device-9";
        Report()->Init(c.firstInstall);
        // The second call must change nothing; the count of one "APP_Active" below rests on it.
        Report()->Init(c.firstInstall);
        EXPECT_EQ(Events("APP_Active"), 1);
        EXPECT_EQ(Report()->UserToken(), "device-9");
        EXPECT_EQ(Stored(&RoleSetting::HaveActivated), c.activatedAfter);
        EXPECT_EQ(sdk::Attribution::Clients(), c.attributionClients);
        EXPECT_EQ(Events("TrackingClient"), 0);  // only a late activation tracks
        // Init() stamps the launch time where it was still 0, so the age can be measured from then
        // on.
        EXPECT_NE(Player()->GameRecordRole()->LunchTime, 0);
    }
}

TEST_F(GameReportManagerTest, AttributionStartsForAnInstallOnceStartedOrYoungerThanADay) {
    struct Case {
        const char* what;
        bool started;
        int ageHours;
        const char* key;
        int clients;
        bool startedAfter;
    };
    // Once started, attribution starts again at any age, here 400 days. Otherwise the install must
    // be younger than a day, and 25 h is just past that. An empty key creates no client but still
    // sets the flag.
    const Case cases[] = {
        {"a new install", false, 2, "k", 1, true},
        {"an old install started long ago", true, 24 * 400, "k", 1, true},
        {"an old install never started", false, 25, "k", 0, false},
        {"an empty key marks it started", false, 2, "", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorld();
        SetUp();
        // Replaces the key from SetUp() and has to come before Init(), where the key is used.
        ManagerMediator::ConfigManager()->GameConstantsConfig->ATTRIBUTION_KEY = c.key;
        LaunchedAgo(std::chrono::hours(c.ageHours));
        Player()->GameRecordRole()->AttributionActived = c.started;
        com::quenn::game::AttributionManager::Instance()->Init();
        EXPECT_EQ(sdk::Attribution::Clients(), c.clients);
        EXPECT_EQ(Stored(&RoleSetting::AttributionActived), c.startedAfter);
    }
}

TEST_F(GameReportManagerTest, TheDeviceIdStandsInForTheMissingAdvertisingIdWithoutAnErrorLine) {
    // Changes one field in a copy of the facts and sets the whole back, which leaves the others as
    // they were.
    engine::DeviceFacts facts = engine::SystemInfo::Facts();
    facts.deviceUniqueIdentifier = "machine-3";
    engine::SystemInfo::SetFacts(facts);
    Report()->GetDeviceId();
    EXPECT_EQ(GameModel::Instance()->DeviceID, "machine-3");
    // One id ends up in three places: the game model, the report manager and the player's role.
    EXPECT_EQ(Report()->UserGaid(), "machine-3");
    EXPECT_EQ(PlayerModel::Record()->Role()->UserGaid, "machine-3");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Game Report : GetDeviceId Called"), 1);
    // The id is the token of the start.
    Report()->Init(false);
    EXPECT_EQ(Report()->UserToken(), "machine-3");
}

TEST_F(GameReportManagerTest, OnlyAReadableIpReplyIsKeptAndAnUnreadableStoredOneIsFetchedAgain) {
    LocalHttpServer server;
    std::string reply = "<html>busy</html>";
    int status = 200;
    int fetches = 0;
    // The handler holds references to reply, status and fetches, so a row sets them before Init()
    // starts the fetch.
    server.Routes().Get("/json", [&](const httplib::Request&, httplib::Response& res) {
        ++fetches;
        res.status = status;
        res.set_content(reply, "application/json");
    });
    server.Start();
    struct Case {
        const char* what;
        std::string stored, reply;
        int status;
        int fetches;
        std::string country;  // of the player afterwards
        // Empty when nothing new is kept; the check then expects the stored column unchanged.
        std::string storedAfter;
    };
    const std::string good = R"({"ip":"192.0.2.7","city":"Köln","region":"NRW","country":"DE","loc":"50.9,6.9"})";
    // The page comes with status 200, so it is the text that must be readable, not just the status
    // good. The reply with status 500 carries a good text and is still not kept. In the last row
    // the stored text is enough, and no request goes out.
    const Case cases[] = {
        {"a good reply is kept", "", good, 200, 1, "DE", good},
        {"a page is not kept", "", "<html>busy</html>", 200, 1, "", ""},
        {"a server error ends silently", "", good, 500, 1, "", ""},
        {"a stored text that does not read is fetched again", "{broken", good, 200, 1, "DE", good},
        {"a stored good text needs no fetch", good, "", 200, 0, "DE", good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorld();
        SetUp();
        fetches = 0;
        reply = c.reply;
        status = c.status;
        engine::DeviceFacts facts = engine::SystemInfo::Facts();
        // Differs from the "DE" of the good reply, so the country property shows which of the two
        // sources was used.
        facts.systemRegion = "FR";
        engine::SystemInfo::SetFacts(facts);
        // Must be in the preferences before Init(), which decides from the stored text whether to
        // fetch.
        if (!c.stored.empty()) PlayerPrefsSystem::Instance()->SetString(GameReportManager::IPInfoKey, c.stored, true);
        // The address is given without a path; since the "/json" route counts the fetches, the
        // manager adds that part itself.
        Report()->IPServiceAddress = server.Url("");
        Report()->Init(false);
        FinishRequests();
        EXPECT_EQ(fetches, c.fetches);
        EXPECT_EQ(Player()->CountryCode(), c.country);
        EXPECT_EQ(Report()->IPInfo != nullptr, !c.country.empty());
        const std::string kept = PlayerPrefsSystem::Instance()->GetString(GameReportManager::IPInfoKey, "");
        EXPECT_EQ(kept, c.storedAfter.empty() ? c.stored : c.storedAfter);
        // "APP_Active" again once the IP information was read: its country is the reply's, else
        // the device's region.
        EXPECT_EQ(sdk::Analytics::UserProperties().value("country", ""), c.country.empty() ? "FR" : c.country);
    }
}

}  // namespace
