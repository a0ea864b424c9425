/*
 * Exercises the HTTP layer beneath the report client. SendPost enciphers a record and posts it;
 * the deciphered reply goes out on the Message bus under the request's operation, where the
 * fixture's listeners collect it in `heard`. A listener gets the record, or an empty payload for a
 * failure or a reply without data, or nothing at all when the reply cannot be read as an envelope.
 * Failures are also counted through analytics events. SendGet takes another way and hands the raw
 * reply to a handler registered for the operation.
 */
#include "game/services/userreport/ZorrelHttp.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Clock.h"
#include "engine/WebRequest.h"
#include "game/frame/log/LogManager.h"
#include "game/services/analytics/ThinkSDK.h"
#include "game/services/userreport/ZorrelDefine.h"
#include "game/services/userreport/ZorrelRecords.h"
#include "game/services/userreport/ZorrelUserData.h"
#include "engine/Time.h"
#include "platform/sdk/Analytics.h"
#include "tests/game/services/userreport/UserReportServer.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"
#include "toolkit/Message.h"

using ThirdInnerSdk::ResponseUserReport;
using ThirdInnerSdk::ZorrelDefine;
using ThirdInnerSdk::ZorrelHttp;

namespace {

// 2026-03-01 10:00:00 UTC.
constexpr std::int64_t kPinnedMs = 1772359200000;

class ZorrelHttpTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        server.Trust();
        // The query of a request is the current time in milliseconds, so the clock is pinned to
        // make it comparable.
        engine::WallClock::PinTo(std::chrono::system_clock::time_point(std::chrono::milliseconds(kPinnedMs)));
        ThinkSDK::Instance()->Init();
        // Builds the address that requests are sent to, so it has to come before the first send.
        ZorrelDefine::SetServerUrl(server.Root());
        http = ZorrelHttp::GetSingleton();
        http->Init();
        // Replies for the three operations land in one list, in the order in which they were
        // heard.
        for (OPERATION op : {OPERATION::USER_REPORT, OPERATION::PERFORM_USER_SPREAD, OPERATION::START_USER_ACCOUNT})
            Message::AddListener(op, [this, op](const std::any& payload) { heard.push_back({op, payload}); });
        // Comes last so that lines from the set-up do not count in a test.
        log.Clear();
    }
    void TearDown() override {
        server.Stop();
        WorldTest::TearDown();
    }

    // Steps frames until the bus heard `count` replies.
    bool Settle(std::size_t count = 1) {
        // The count is the total since `heard` was last cleared. Replies that end quietly never
        // raise it, so a test for those has to wait on the server instead.
        return PumpFrames([&] { return heard.size() >= count; });
    }

    // Picks out the failure events as pairs of operation name and error type. The type is text
    // even when it is a number, such as "403".
    std::vector<std::pair<std::string, std::string>> FailEvents() {
        std::vector<std::pair<std::string, std::string>> events;
        for (const sdk::AnalyticsEvent& e : sdk::Analytics::Sent())
            if (e.name == "ttAPI_Fail")
                events.emplace_back(e.properties.at("api_name").get<std::string>(),
                                    e.properties.at("error_type").get<std::string>());
        return events;
    }

    UserReportServer server;
    ZorrelHttp* http = nullptr;
    // An empty payload here means a failure or an envelope without data.
    std::vector<std::pair<OPERATION, std::any>> heard;
};

}  // namespace

TEST_F(ZorrelHttpTest, ThePostCarriesTheExactBytesPathQueryAndHeaders) {
    ThirdInnerSdk::UserSetting::SetToken("tok-1");
    // The root was given with a trailing "/": no "//" in the request.
    EXPECT_EQ(ZorrelDefine::ipAddress, server.Url("/app/"));
    // The same record is sent twice on purpose: nothing in the body may depend on the time or on
    // chance.
    http->SendPost(OPERATION::USER_REPORT, R"({"version":100,"sm_check":false,"level":3})");
    http->SendPost(OPERATION::USER_REPORT, R"({"version":100,"sm_check":false,"level":3})");
    ASSERT_TRUE(Settle(2));
    auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 2u);
    for (const UserReportRequest& r : seen) {
        EXPECT_EQ(r.path, "/app/user/report");
        // The query is the bare number, without a name or an equals sign.
        EXPECT_EQ(r.query, std::to_string(kPinnedMs));
        // Made with `openssl enc -aes-128-cbc -base64 -A`, key = MD5 of the key text: equal
        // records give equal bodies.
        EXPECT_EQ(r.body, "ZHjqW9wCsqpwCzaE7XRxqRgMwZ++Y+FMEy2jMDFKAGbSOOwze2yF6pScdwX720Is");
        EXPECT_EQ(r.Header("User-Agent"), "Android Client");
        EXPECT_EQ(r.Header("Content-Type"), "application/json;charset=utf-8");
        EXPECT_EQ(r.Header("token"), "tok-1");
        // The empty "salt" goes out too, but the server library drops headers with empty
        // values; the engine's own test shows they are sent.
        EXPECT_EQ(r.Header("Expect"), "<none>");
    }
}

TEST_F(ZorrelHttpTest, ReplyEnvelopesReachTheBusOrEndQuietly) {
    const std::string data = R"({"userToken":"u-1","st_user_seed":"s","st_client_strategy_code":5,"payTotal":300})";
    // `heard` and `payload` are separate because a message can arrive without a record, which is
    // how a listener learns of a failure.
    struct Case {
        const char* name;
        std::string reply;
        int status;
        bool heard;          // a message on the bus
        bool payload;        // ... carrying the record
        const char* fail;    // the ttAPI_Fail error type, "" for none
        const char* logged;  // a line that says what happened
    };
    // HTTP 202 with a good envelope is a success, while HTTP 500 with the same envelope is a
    // network failure of type 10000. An envelope code of 403 is reported under its own number. The
    // two unreadable replies produce neither a message nor an event, so a listener cannot count on
    // one message per request.
    const Case cases[] = {
        {"success", UserReportServer::Envelope(200, "ok", data), 200, true, true, "", "USER_REPORT_SUCC"},
        {"quoted", "\"" + UserReportServer::Envelope(200, "ok", data) + "\"", 200, true, true, "", "USER_REPORT_SUCC"},
        {"no data", UserReportServer::Envelope(200, "ok", ""), 200, true, false, "", "USER_REPORT_SUCC"},
        {"server code", UserReportServer::Envelope(403, "denied", ""), 200, true, false, "403", "USER_REPORT_SERVER_FAIL:code = 403, error = denied"},
        {"any status, an envelope", UserReportServer::Envelope(200, "ok", data), 202, true, true, "", "USER_REPORT_SUCC"},
        {"not Base64", "<html>gateway</html>", 200, false, false, "", "decryptWithAES"},
        {"no envelope", ThirdInnerSdk::Base::HalvexUtils::encryptWithAES("[1,2]"), 200, false, false, "", "reply is no envelope"},
        {"HTTP error", UserReportServer::Envelope(200, "ok", data), 500, true, false, "10000", "USER_REPORT_NET_FAIL:error = HTTP/1.1 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        sdk::Analytics::ResetForTests();
        // The reset above clears the analytics state, so the SDK is initialised again before the
        // next request can send an event.
        ThinkSDK::Instance()->Init();
        log.Clear();
        const std::size_t before = server.Seen().size();
        // Capturing the case by reference works because the request is finished before the loop
        // moves on.
        server.SetAnswer([&c](const UserReportRequest&, httplib::Response& res) {
            res.status = c.status;
            res.set_content(c.reply, "text/plain");
        });
        http->SendPost(OPERATION::USER_REPORT, "{}");
        // Waits for the server and for the request to end, not for the bus, since two of the cases
        // never reach it.
        ASSERT_TRUE(PumpFrames([&] { return server.Seen().size() > before && engine::WebRequest::InFlight() == 0; }));
        Runtime().Step(0.05f);
        EXPECT_EQ(heard.size(), c.heard ? 1u : 0u);
        if (!heard.empty()) {
            // The pointer form of the cast gives null for an empty payload, where the reference
            // form would throw.
            const auto* record = std::any_cast<ResponseUserReport>(&heard[0].second);
            EXPECT_EQ(record != nullptr, c.payload);
            if (record) {
                EXPECT_EQ(record->payTotal, 300);
                EXPECT_EQ(record->st_client_strategy_code, 5);
                EXPECT_EQ(record->userToken, "u-1");
            }
        }
        auto fails = FailEvents();
        // An empty string in the table stands for no event at all.
        if (*c.fail) {
            ASSERT_EQ(fails.size(), 1u);
            EXPECT_EQ(fails[0], std::make_pair(std::string("USER_REPORT"), std::string(c.fail)));
        } else {
            EXPECT_TRUE(fails.empty());
        }
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST_F(ZorrelHttpTest, ATimeOutIsANetworkFailure) {
    // The handler is held before it fills in the reply, so the request arrives but gets no answer.
    server.SetAnswer([this](const UserReportRequest&, httplib::Response& res) {
        server.Hold();
        res.set_content("late", "text/plain");
    });
    // The request is sent a frame after this; until 29.9 s after this it is still waiting.
    const double start = engine::Time::RealtimeSinceStartupAsDouble();
    http->SendPost(OPERATION::USER_REPORT, "{}");
    // Once the server has the request, what follows is a wait for the reply and not for the
    // connection.
    ASSERT_TRUE(PumpFrames([&] { return !server.Seen().empty(); }));
    while (engine::Time::RealtimeSinceStartupAsDouble() - start < 29.85) Runtime().Step(0.05f);
    // The loop stops no later than about 29.9 s, just short of the limit, so a shorter time-out
    // would already have been heard.
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(PumpFrames([&] { return !heard.empty(); }));
    EXPECT_FALSE(heard[0].second.has_value());
    // The same type as for an HTTP error status: 10000 covers failures below the envelope, and
    // server codes keep their own number.
    EXPECT_EQ(FailEvents(), (std::vector<std::pair<std::string, std::string>>{{"USER_REPORT", "10000"}}));
    EXPECT_TRUE(log.Contains("USER_REPORT_NET_FAIL:error = Request timeout"));
}

TEST_F(ZorrelHttpTest, AnEndlessOrBrokenReplyFailsWithoutGrowing) {
    // 64 * 1024 is 65536, the number in the message checked at the end. Four pieces of 16384 bytes
    // just fit and the fifth goes over.
    engine::DownloadHandlerBuffer::SetMaxBytes(64 * 1024);
    // The request's token picks the server's behaviour.
    server.SetAnswer([](const UserReportRequest& r, httplib::Response& res) {
        if (r.Header("token") == "endless") {
            // Passes on the result of the write, so the stream has no end of its own and stops
            // only when writing fails.
            res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                static const std::string piece(16384, 'A');
                return sink.write(piece.data(), piece.size());
            });
        } else {
            // Promises 100000 bytes, sends a piece and closes.
            res.set_content_provider(100000, "text/plain", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                // The first call sends 1000 of the promised 100000 bytes and returns false, which
                // ends the reply early.
                if (offset > 0) return false;
                static const std::string piece(1000, 'A');
                sink.write(piece.data(), piece.size());
                return false;
            });
        }
    });
    for (const char* token : {"endless", "closes"}) {
        SCOPED_TRACE(token);
        heard.clear();
        ThirdInnerSdk::UserSetting::ResetForTests();
        ThirdInnerSdk::UserSetting::SetToken(token);
        http->SendPost(OPERATION::USER_REPORT, "{}");
        ASSERT_TRUE(PumpFrames([&] { return !heard.empty(); }));
        EXPECT_FALSE(heard[0].second.has_value());
        // The log is not cleared between the rounds, so the count is 1 after the first and 2 after
        // the second. Wrapping the literal in a string compares the text and not the pointers.
        EXPECT_EQ(log.Count(engine::LogType::Warning, "USER_REPORT_NET_FAIL"), token == std::string("endless") ? 1 : 2);
    }
    EXPECT_TRUE(log.Contains("The reply is longer than 65536 bytes"));
    EXPECT_EQ(FailEvents().size(), 2u);
}

TEST_F(ZorrelHttpTest, AddressesThatAreNotHttpsSendNothingAndSaySoOnce) {
    struct Case {
        std::string root;
        const char* said;
    };
    // Covers no address, two other schemes, and the right scheme without a host.
    const Case cases[] = {
        {"", "no service address is set"},
        {"http://127.0.0.1:9/", "not an HTTPS address"},
        {"ftp://example.invalid", "not an HTTPS address"},
        {"https://", "not an HTTPS address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        log.Clear();
        ZorrelDefine::SetServerUrl(c.root);
        // A refused root leaves the address empty instead of keeping the previous one, so nothing
        // can go to the old server.
        EXPECT_EQ(ZorrelDefine::ipAddress, "");
        http->SendPost(OPERATION::USER_REPORT, "{}");
        http->SendGet(OPERATION::USER_REPORT, "x");
        for (int i = 0; i < 5; ++i) Runtime().Step(0.05f);
        EXPECT_EQ(engine::WebRequest::InFlight(), 0u);
        // One entry in total for setting the address and for both sends. The sends add no line of
        // their own.
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Count(engine::LogType::Warning, c.said), 1);
    }
    EXPECT_TRUE(server.Seen().empty());
    // A request that is never sent is not announced as a failure either; listeners simply hear
    // nothing.
    EXPECT_TRUE(heard.empty());
    // Scheme names are case-blind; trailing slashes all go.
    ZorrelDefine::SetServerUrl("HTTPS://report.example//");
    // The scheme keeps the case in which it was written. Only the slashes at the end are cut.
    EXPECT_EQ(ZorrelDefine::rootUrl, "HTTPS://report.example");
    EXPECT_EQ(ZorrelDefine::ipAddress, "HTTPS://report.example/app/");
}

TEST_F(ZorrelHttpTest, TheLoggedRequestLeavesOutIdentifiersAndTheKeyOutsideTheGate) {
    const std::string post = R"({"appCode":"analytics-secret","gaid":"device-77","ip":"203.0.113.9"})";
    // With the gate closed the request line is still logged, but without the values that identify
    // the install.
    LogManager::Instance()->DebugLogInReleaseBuild = false;
    http->SendPost(OPERATION::USER_REPORT, post);
    ASSERT_TRUE(PumpFrames([&] { return !heard.empty(); }));
    for (const std::string& line : log.Messages()) {
        EXPECT_EQ(line.find("device-77"), std::string::npos) << line;
        EXPECT_EQ(line.find("analytics-secret"), std::string::npos) << line;
    }
    EXPECT_TRUE(log.Contains("ZorrelHttp Post = " + server.Url("/app/user/report")));
    // The body still went out whole.
    EXPECT_EQ(server.Seen().at(0).plain, post);

    heard.clear();
    // Cleared so that the checks below see only the lines of the second request.
    log.Clear();
    LogManager::Instance()->DebugLogInReleaseBuild = true;
    http->SendPost(OPERATION::USER_REPORT, post);
    ASSERT_TRUE(PumpFrames([&] { return !heard.empty(); }));
    EXPECT_TRUE(log.Contains("device-77"));
    // The gate brings back the device id but not the appCode value, which stays out of the log
    // either way.
    EXPECT_FALSE(log.Contains("analytics-secret"));
}

TEST_F(ZorrelHttpTest, TheDormantGetHandsTheReplyOverUndeciphered) {
    std::vector<std::pair<std::string, std::string>> got;
    // The handler is looked up by operation. It gets the name that was passed to SendGet and the
    // body as received.
    http->_handers[OPERATION::PERFORM_USER_SPREAD] = [&](const std::string& name, const std::string& data) {
        got.emplace_back(name, data);
    };
    // Plain text on purpose: a reply that went through the cipher would not come out unchanged.
    server.SetAnswer([](const UserReportRequest&, httplib::Response& res) { res.set_content("plain reply", "text/plain"); });
    // No request exists yet, and the progress is 0 instead of an error.
    EXPECT_EQ(http->GetProgress(), 0.0f);
    http->SendGet(OPERATION::PERFORM_USER_SPREAD, "abc");
    // The flag is up as soon as SendGet returns, before a frame has run.
    EXPECT_TRUE(http->isStartDownload);
    ASSERT_TRUE(PumpFrames([&] { return !got.empty(); }));
    // The name is appended to the operation's path as one more segment.
    EXPECT_EQ(server.Seen().at(0).path, "/app/user/spread/abc");
    EXPECT_EQ(got[0], std::make_pair(std::string("abc"), std::string("plain reply")));
    // Once the handler has been called the download is over: the flag is down and the request
    // pointer is cleared.
    EXPECT_FALSE(http->isStartDownload);
    EXPECT_EQ(http->request, nullptr);
}
