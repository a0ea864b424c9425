/*
 * Runs the report client end to end against a loopback HTTPS server. A test prepares the install's
 * state, starts the client with SeverInit, triggers DoUserReport and steps frames; it then
 * compares what the server received with the client's tags, the log and the stored preferences.
 * The server address has to be in MatchModel before SeverInit, so the fixture sets it and leaves
 * the start to the test bodies. Game state lives in singletons and in a static address, while the
 * server belongs to the fixture and begins each test with no requests.
 */
#include "game/services/userreport/BlockManager.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/KeyValueStore.h"
#include "game/data/save/GameRecord.h"
#include "game/data/save/PlayerPrefsSystem.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/MatchModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/analytics/ThinkSDK.h"
#include "game/services/report/GameReportManager.h"
#include "game/services/userreport/ZorrelDefine.h"
#include "game/services/userreport/ZorrelHttp.h"
#include "tests/game/services/userreport/UserReportServer.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

using ThirdInnerSdk::BlockManager;
using ThirdInnerSdk::PostUserInfo;
using ThirdInnerSdk::ResponseUserReport;
using ThirdInnerSdk::UserSetting;
using ThirdInnerSdk::ZorrelDefine;
using ThirdInnerSdk::ZorrelTools;
using ThirdInnerSdk::ZorrelUserData;

namespace {

class BlockManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The trust lasts until the world is reset, so it is given again for each test and before
        // a first request can go out.
        server.Trust();
        ThinkSDK::Instance()->Init();
        // Set here, ahead of the SeverInit call in the test body, so that a test can still replace
        // it, as the one without an address does.
        MatchModel::UserReportServerUrl = server.Root();
    }
    void TearDown() override {
        // The address is static and outlives the fixture. It goes back to the settings' value so
        // that later tests do not inherit the port of a stopped server.
        server.Stop();
        MatchModel::UserReportServerUrl = ZorrelDefine::RootFromSettings();
        WorldTest::TearDown();
    }

    // An install whose device id, place and progress are known.
    static void KnownInstall(const std::string& deviceId = "device-1") {
        // These values come back in the expected record of the first test: the device id as both
        // gaid and token, the 7 stars as star, and the recharge flag 1 as isPurchase true.
        GameModel::Instance()->DeviceID = deviceId;
        MatchModel::Instance()->Language = "de";
        PlayerModel* player = PlayerModel::Instance();
        player->SetCountryCode("DE");
        player->SetLevel(12);
        player->SetItemCnt(GameItem::Star, 7, true);
        player->SetIsRecharge(1);
    }
    // Kept apart from KnownInstall because a report is not sent while this information is missing,
    // and one test has to look at that state first.
    static void IpKnown() {
        auto ip = std::make_shared<IPInfoData>();
        ip->ip = "203.0.113.9";
        ip->city = "Leipzig";
        ip->region = "Saxony";
        ip->country = "DE";
        GameReportManager::Instance()->IPInfo = ip;
    }
    static BlockManager* Client() { return BlockManager::inst(); }

    // Sends a report and steps frames until the server had `count` requests and none is left
    // in flight.
    bool Report(std::size_t count) {
        // Triggers exactly one report, whereas `count` is the total since the server started. A
        // second report in the same test therefore needs Report(2).
        Client()->DoUserReport();
        // The server notes a request before it answers it, so the number seen alone would be
        // reached while the reply is still on its way. The in-flight check covers that gap.
        return PumpFrames([&] { return server.Seen().size() >= count && engine::WebRequest::InFlight() == 0; }) &&
               PumpFrames([] { return true; }, 2);
    }
    void Answer(int status, const std::string& reply) {
        // Status and reply are captured by copy because the handler runs after this call has
        // returned. The answer stays in force until another one replaces it.
        server.SetAnswer([status, reply](const UserReportRequest&, httplib::Response& res) {
            res.status = status;
            res.set_content(reply, "text/plain");
        });
    }
    static std::string StoredRecord() { return PlayerPrefsSystem::Instance()->GetString(PostUserInfo::Key, ""); }
    // Goes through a newly built GameRecord and not through PlayerModel, so the total has to come
    // from what was saved and not from the live player.
    static int StoredRechargeTotal() {
        GameRecord fresh;
        return fresh.Role()->RechargeTotal;
    }

    // Its constructor already starts listening, which is why SetUp can ask for the root address at
    // once.
    UserReportServer server;
};

}  // namespace

TEST_F(BlockManagerTest, TheReportWaitsForTheIpInformationAndThenCarriesIt) {
    MatchModel::Instance()->SeverInit();
    KnownInstall();
    Client()->DoUserReport();
    // Five steps of 0.05 s give a wrongly sent request 0.25 s of game time to show up before the
    // server is checked.
    for (int i = 0; i < 5; ++i) Runtime().Step(0.05f);
    EXPECT_TRUE(server.Seen().empty());
    EXPECT_EQ(StoredRecord(), "");

    IpKnown();
    ASSERT_TRUE(Report(1));
    const UserReportRequest sent = server.Seen().at(0);
    EXPECT_EQ(sent.path, "/app/user/report");
    // Compared as text, so the order of the fields and the absence of spaces are pinned as well.
    // Version 100 and coin 50 are not set by KnownInstall; they are what the test world starts
    // with.
    const std::string expected =
        R"({"version":100,"sm_check":false,"pkgName":"com.halvex.tilegame","appName":"Tile Game","appCode":"",)"
        R"("gaid":"device-1","token":"device-1","country":"DE","language":"de","ip":"203.0.113.9","city":"Leipzig",)"
        R"("region":"Saxony","level":12,"coin":50,"star":7,"isPurchase":true})";
    EXPECT_EQ(sent.plain, expected);
    // The whole record is stored in plain form, progress included, and it equals the deciphered
    // request body.
    EXPECT_EQ(StoredRecord(), expected);
}

TEST_F(BlockManagerTest, TheInstallKeepsTheIdentityOfItsFirstReport) {
    MatchModel::Instance()->SeverInit();
    KnownInstall();
    IpKnown();
    ASSERT_TRUE(Report(1));
    // A later device id, version and progress: only the progress follows.
    GameModel::Instance()->DeviceID = "device-2";
    // On its own this version reads as 234. The 100 in the second report therefore shows that the
    // version of the first one is kept.
    engine::Application::SetVersion("2.3.4");
    PlayerModel::Instance()->SetLevel(13);
    ASSERT_TRUE(Report(2));
    auto seen = server.Seen();
    PostUserInfo second;
    // Parsed instead of compared as text, since only the identity fields and the level matter
    // here.
    ASSERT_TRUE(engine::JsonRecord::FromJson(seen.at(1).plain, second));
    EXPECT_EQ(second.gaid, "device-1");
    EXPECT_EQ(second.token, "device-1");
    EXPECT_EQ(second.version, 100);
    EXPECT_EQ(second.level, 13);
    // A fresh install reads its version the Part's way: the dots removed.
    EXPECT_EQ(ThirdInnerSdk::BasePostInfo::CurrentVersion(), 234);

    // No device id: no report.
    GameModel::Instance()->DeviceID.clear();
    Client()->DoUserReport();
    for (int i = 0; i < 5; ++i) Runtime().Step(0.05f);
    // The total stays at two: the identity kept from the first report does not stand in for a
    // missing device id.
    EXPECT_EQ(server.Seen().size(), 2u);
}

TEST_F(BlockManagerTest, AnswersSetTheTagsAndThePaidTotalAndFailuresChangeNothing) {
    MatchModel::Instance()->SeverInit();
    KnownInstall();
    IpKnown();
    const std::string paid = R"({"st_user_seed":"seed-1","st_client_strategy_code":6,"payTotal":300})";
    Answer(200, UserReportServer::Envelope(200, "ok", paid));
    ASSERT_TRUE(Report(1));
    // An assertion that ends the test, because the lines below dereference the optional.
    ASSERT_TRUE(Client()->UserTagInfo);
    EXPECT_EQ(Client()->UserTagInfo->payTotal, 300);
    // The paid total reaches the saved game as well as the client's tags.
    EXPECT_EQ(StoredRechargeTotal(), 300);
    // The code is logged in binary too: 6 is 4 + 2, hence 110.
    EXPECT_TRUE(log.Contains("OnUserReport response seed = seed-1, code = 6, base2 = 110"));
    const std::string record = StoredRecord();

    // The service fails in every way; each trigger sends a new report, nothing is lost.
    struct Case {
        const char* name;
        int status;
        std::string reply;
    };
    // The first case carries a valid envelope with a total of 1 under HTTP 500, so taking the body
    // in spite of the status would show as 1. The last one is a success whose payTotal is text;
    // none of its data may be adopted.
    const Case failures[] = {
        {"HTTP 500", 500, UserReportServer::Envelope(200, "ok", R"({"payTotal":1})")},
        {"HTTP 500 again", 500, "oops"},
        {"server code", 200, UserReportServer::Envelope(500, "busy", "")},
        {"garbage", 200, "not an envelope"},
        {"wrong data", 200, UserReportServer::Envelope(200, "ok", R"({"payTotal":"lots"})")},
    };
    // Starts at 1 for the successful report above. The five failures bring the total to 6 and the
    // closing answer makes it 7.
    std::size_t sent = 1;
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        Answer(c.status, c.reply);
        // Were a failure to block later reports, the server's total would not rise and the test
        // would end here.
        ASSERT_TRUE(Report(++sent));
        ASSERT_TRUE(Client()->UserTagInfo);
        EXPECT_EQ(Client()->UserTagInfo->payTotal, 300);
        EXPECT_EQ(Client()->UserTagInfo->st_user_seed, "seed-1");
        EXPECT_EQ(PlayerModel::Instance()->RechargeTotal(), 300);
        EXPECT_EQ(StoredRecord(), record);
    }
    // A later answer overwrites the total, also downwards, and an empty seed is taken.
    Answer(200, UserReportServer::Envelope(200, "ok", R"({"st_user_seed":"","payTotal":120})"));
    ASSERT_TRUE(Report(++sent));
    EXPECT_EQ(Client()->UserTagInfo->payTotal, 120);
    EXPECT_EQ(Client()->UserTagInfo->st_user_seed, "");
    EXPECT_EQ(StoredRechargeTotal(), 120);
}

TEST_F(BlockManagerTest, WithoutAnAddressTheStartSaysSoOnceAndNothingIsSent) {
    MatchModel::UserReportServerUrl = "";
    // Drops what the set-up logged, so that the counts below belong to the start alone.
    log.Clear();
    MatchModel::Instance()->SeverInit();
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Sever Init Called"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "no service address is set"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "BlockManager init called"), 1);
    KnownInstall();
    IpKnown();
    // Three triggers without an address: the warning count further down must still be 1, so the
    // triggers add no line of their own.
    for (int i = 0; i < 3; ++i) Client()->DoUserReport();
    for (int i = 0; i < 5; ++i) Runtime().Step(0.05f);
    EXPECT_TRUE(server.Seen().empty());
    EXPECT_EQ(engine::WebRequest::InFlight(), 0u);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "no service address is set"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "ZorrelHttp"), 0);
    // The record is still kept for when an address is set.
    EXPECT_NE(StoredRecord(), "");
}

TEST_F(BlockManagerTest, NoIdentifierIsLoggedOutsideTheGate) {
    LogManager::Instance()->DebugLogInReleaseBuild = false;
    MatchModel::Instance()->SeverInit();
    KnownInstall("device-secret");
    IpKnown();
    Answer(200, UserReportServer::Envelope(200, "ok", R"({"userToken":"token-secret","payTotal":5})"));
    ASSERT_TRUE(Report(1));
    // Proves that the token did arrive. Without this the search through the log could succeed
    // simply because there was nothing to leak.
    EXPECT_EQ(Client()->UserTagInfo->userToken, "token-secret");
    for (const std::string& line : log.Messages())
        for (const char* secret : {"device-secret", "token-secret", "203.0.113.9", "Leipzig"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    // The report and reply lines are still written with the gate closed; it is the values that are
    // left out of them.
    EXPECT_TRUE(log.Contains("DoUserReport: Gaid ="));
    EXPECT_TRUE(log.Contains("OnUserReport-"));
}

TEST_F(BlockManagerTest, TheStoredUserRecordGivesTheTokenHeader) {
    ZorrelUserData earlier;
    earlier.token = "tok-9";
    earlier.curRewardCash = 40;
    earlier.totalCash = 250;
    // Stored before the start, because the user record has to be there when SeverInit runs.
    PlayerPrefsSystem::Instance()->SetString(ZorrelUserData::Key, engine::JsonRecord::ToJson(earlier), true);
    MatchModel::Instance()->SeverInit();
    MatchModel::Instance()->SeverInit();  // a second start does nothing
    EXPECT_EQ(log.Count(engine::LogType::Warning, "BlockManager init called"), 1);
    auto data = Client()->UserData();
    EXPECT_EQ(data->totalCash, 250);
    // The stored 40 does not survive the start, while the total of 250 does.
    EXPECT_EQ(data->curRewardCash, 0);
    EXPECT_EQ(UserSetting::Token(), "tok-9");
    // The token from the user record is also saved under the setting's own key.
    EXPECT_EQ(PlayerPrefsSystem::Instance()->GetString(UserSetting::Key, ""), "tok-9");
    KnownInstall();
    IpKnown();
    ASSERT_TRUE(Report(1));
    EXPECT_EQ(server.Seen().at(0).Header("token"), "tok-9");

    // An unreadable record reads as none and a fresh empty one is handed out.
    PlayerPrefsSystem::Instance()->SetString(ZorrelUserData::Key, "{broken", true);
    EXPECT_EQ(ZorrelUserData::ReadData(), nullptr);
    // Valid JSON, but an array and not an object, so it does not read as a record.
    PlayerPrefsSystem::Instance()->SetString(PostUserInfo::Key, "[1]", true);
    EXPECT_FALSE(PostUserInfo::ReadData());
}

TEST_F(BlockManagerTest, TheTagHelpers) {
    BlockManager* client = Client();
    // With no answer received yet there are no tags: no bit counts as set, the user counts as an
    // ad user and the type is none.
    EXPECT_FALSE(client->CheckUserTagByBit(1));
    EXPECT_TRUE(client->CheckIsADUser());
    EXPECT_TRUE(client->IsTypeNone());
    // Sets the bits of value 1, 4 and 2^62. Positions count from 1, so these are 1, 3 and 63.
    // Position 0 and the negative one in the table answer true, and 64 and 65 answer false.
    client->UserTagInfo.emplace().st_client_strategy_code = static_cast<std::int64_t>(0x4000000000000005);
    struct Case {
        int bit;
        bool set;
    };
    for (Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, true}, Case{63, true}, Case{64, false},
                   Case{65, false}, Case{-3, true}}) {
        EXPECT_EQ(client->CheckUserTagByBit(c.bit), c.set) << c.bit;
    }
    client->UserTagInfo->st_client_strategy_code = -1;  // every bit, the sign bit too
    // Position 64 would be the sign bit, which is set now, yet the answer is still no. The highest
    // usable position is 63.
    EXPECT_FALSE(client->CheckUserTagByBit(64));
    EXPECT_TRUE(client->CheckUserTagByBit(63));
    client->UserTagInfo->st_adorpay = "pay";
    EXPECT_FALSE(client->CheckIsADUser());
    client->UserTagInfo->st_adorpay = "ad";
    EXPECT_TRUE(client->CheckIsADUser());
    EXPECT_EQ(client->GetUserChannel(), "default");

    EXPECT_EQ(BlockManager::GetTimeStr(7), "07");
    EXPECT_EQ(BlockManager::GetTimeStr(12), "12");
    struct Money {
        int cents;
        bool fraction;
        const char* text;
    };
    // Without the fraction the amount is rounded, not cut: 1234 gives 12, and 1250, exactly 12.5,
    // gives 13. With it there are always two decimals, so 5 becomes 0.05.
    for (Money m : {Money{1234, true, "12.34元"}, Money{5, true, "0.05元"}, Money{1234, false, "12元"},
                    Money{1250, false, "13元"}, Money{100, true, "1.00元"}, Money{0, false, "0元"}}) {
        EXPECT_EQ(ZorrelTools::GetMoneyString(m.cents, m.fraction), m.text) << m.cents;
    }
}

TEST_F(BlockManagerTest, TheDormantSpreadRetriesTenTimesThirtyFiveSecondsApart) {
    MatchModel::Instance()->SeverInit();
    TaskQueueManager* timers = ManagerMediator::TaskQueueManager();
    ASSERT_NE(timers, nullptr);
    Answer(200, UserReportServer::Envelope(200, "ok", R"({"userChannel":"c","redType":0})"));
    BlockManager* client = Client();
    client->DoUserSpread();
    ASSERT_TRUE(PumpFrames([&] { return server.Seen().size() == 1 && engine::WebRequest::InFlight() == 0; }));
    EXPECT_EQ(server.Seen().at(0).path, "/app/user/spread");
    EXPECT_EQ(server.Seen().at(0).plain, R"({"version":100,"sm_check":false})");
    // Nothing listens to the spread reply; the listener is called as a caller would.
    ThirdInnerSdk::ResponseSpreadInfo none;
    // The request sent by DoUserSpread is not one of the ten retries. Rounds 1 to 10 each bring
    // one more request, and round 11 brings none.
    for (int round = 1; round <= 11; ++round) {
        client->OnUserSpread(std::any(none));
        // 34.9 s must not be enough, and the 0.2 s ticked below pass the 35 s mark. The single
        // frame between them adds only 0.05 s, which still stays short of it.
        timers->Tick(34.9f);
        Runtime().Step(0.05f);
        const std::size_t before = server.Seen().size();
        EXPECT_EQ(engine::WebRequest::InFlight(), 0u);
        timers->Tick(0.2f);
        if (round <= 10) {
            ASSERT_TRUE(PumpFrames([&] { return server.Seen().size() == before + 1 && engine::WebRequest::InFlight() == 0; }))
                << round;
        } else {
            for (int i = 0; i < 5; ++i) Runtime().Step(0.05f);
            EXPECT_EQ(server.Seen().size(), before);
        }
    }
    // The counter stands at 0 again once the retries are used up.
    EXPECT_EQ(client->SpreadCount, 0);
    ThirdInnerSdk::ResponseSpreadInfo red;
    red.redType = 1;
    client->OnUserSpread(std::any(red));
    EXPECT_FALSE(client->IsTypeNone());
}
