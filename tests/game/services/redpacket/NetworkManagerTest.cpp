/*
 * Sends red-packet messages over real HTTPS to a local test server and checks what goes out, what
 * is queued and what reaches the error handler. SendMessage() starts a request and returns; a
 * dispatcher handles the reply on the main thread, and a message waits under its type until
 * GetBufferedMessage() takes it. The tests therefore send, call Settle() and then look at the
 * queue. The server's handler runs on other threads, so the list of seen requests is guarded by a
 * mutex.
 */
#include "game/services/redpacket/NetworkManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "game/data/save/PlayerPrefsSystem.h"
#include "game/services/redpacket/HTTPRequest.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/TestWorld.h"

using RedPacket::Bytes;
using RedPacket::HTTPRequest;
using RedPacket::HTTPResponse;
using RedPacket::NetworkManager;

namespace {

struct Seen {
    std::string path, body, package, udid;
};

class NetworkManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto& r = tls.Routes();
        // One route takes any path, and the path picks the behaviour: hold, no body, 204, 500 or
        // an echo.
        r.Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The lock ends with this inner block, before Hold(): a held request that kept it
                // would block Requests() on the main thread.
                std::lock_guard lock(mutex);
                seen.push_back({req.path, req.body, req.get_header_value("gamePackage"), req.get_header_value("deviceudid")});
            }
            if (req.path == "/silent") tls.Hold();
            if (req.path == "/empty") return;
            if (req.path == "/nocontent") {
                res.status = 204;
                return;
            }
            if (req.path == "/fail") res.status = 500;
            // Cuts off the four zero bytes that the client appends, so a body of "abc" plus zeros
            // comes back as "reply:abc". A body shorter than four bytes makes the count wrap
            // around, and substr() then keeps it whole.
            res.set_content("reply:" + req.body.substr(0, req.body.size() - 4), "application/octet-stream");
        });
        tls.Start();
        // Gives the client the test server's certificate authority, which has to be known before
        // the first request.
        engine::WebRequest::SetCaFile(tls.CaFile());
        NetworkManager::Instance().Init();
        NetworkManager::errorHandlerAction = [this] { ++errors; };
    }
    void TearDown() override {
        // The handler uses members of this fixture, so the server stops before the world is taken
        // down.
        tls.Stop();
        WorldTest::TearDown();
    }
    // Returns a copy made under the lock, so the caller can go through it while the handler adds
    // more.
    std::vector<Seen> Requests() {
        std::lock_guard lock(mutex);
        return seen;
    }
    // Steps frames until the request is done and the dispatcher has run its step.
    bool Settle() {
        // The result tells only whether the requests ended in time; the extra frames run in either
        // case.
        bool ok = PumpFrames([] { return engine::WebRequest::InFlight() == 0; });
        for (int i = 0; i < 3; ++i) Runtime().Step(0.05f);
        return ok;
    }

    LocalHttpsServer tls;
    std::mutex mutex;
    std::vector<Seen> seen;
    int errors = 0;
};

Bytes B(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

TEST_F(NetworkManagerTest, AMessageGoesOutWithFourZeroBytesAndItsReplyIsQueuedUnderItsType) {
    ASSERT_TRUE(NetworkManager::SendMessage(tls.Url("/msg"), "GCRedPackInfo", B("abc"), 5000));
    // An empty payload is still sent as a body, made of the four zero bytes alone.
    ASSERT_TRUE(NetworkManager::SendMessage(tls.Url("/msg"), "GCIpRegion", {}, 5000));
    EXPECT_FALSE(NetworkManager::HasBufferedMessage());  // never inside the call
    ASSERT_TRUE(Settle());
    auto requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::string udid = PlayerPrefsSystem::Instance()->GetString(NetworkManager::CommonUtils_UDID, "");
    EXPECT_FALSE(udid.empty());
    std::vector<std::string> bodies;
    for (const Seen& s : requests) {
        bodies.push_back(s.body);
        EXPECT_EQ(s.package, "com.halvex.tilegame");
        EXPECT_EQ(s.udid, udid);
    }
    // The two requests may arrive in either order. Sorted, the body of zeros comes first, as a
    // zero byte is less than "a".
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, (std::vector<std::string>{std::string(4, '\0'), std::string("abc") + std::string(4, '\0')}));
    std::vector<std::pair<std::string, std::string>> replies;
    while (NetworkManager::HasBufferedMessage()) {
        auto m = NetworkManager::GetBufferedMessage();
        ASSERT_TRUE(m);
        replies.emplace_back(m->Type, std::string(m->Payload.begin(), m->Payload.end()));
        // Length() does not follow the payload: it is 0 even beside the nine bytes of "reply:abc".
        EXPECT_EQ(m->Length(), 0);
    }
    std::sort(replies.begin(), replies.end());
    EXPECT_EQ(replies, (std::vector<std::pair<std::string, std::string>>{{"GCIpRegion", "reply:"}, {"GCRedPackInfo", "reply:abc"}}));
    EXPECT_FALSE(NetworkManager::GetBufferedMessage());
    // The device id is made once and kept.
    EXPECT_EQ(NetworkManager::GetUDID(), udid);
    EXPECT_EQ(errors, 0);
}

TEST_F(NetworkManagerTest, FailuresReachTheCallbackAndTheErrorHandlerAndQueueNothing) {
    struct Case {
        const char* name;
        std::string url;
        // -1 stands for a failure of either kind here: an error status such as 500 is not passed
        // on as its own number.
        int code;  // the callback's status
        bool error;  // the error handler ran
    };
    // The part of RefusingUrl("") before the port is 17 characters long. Cutting it off leaves the
    // port, which goes behind an https prefix so that the request is really tried and not turned
    // down for its scheme.
    const Case cases[] = {
        {"empty body", tls.Url("/empty"), 200, false},
        {"no content", tls.Url("/nocontent"), 204, false},
        {"error status", tls.Url("/fail"), -1, true},
        {"refused", "https://127.0.0.1:" + LocalHttpServer::RefusingUrl("").substr(17), -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The SendMessage() at the end of a row can raise the count again, so each row starts from
        // 0.
        errors = 0;
        std::vector<HTTPResponse> got;
        auto request = std::make_shared<HTTPRequest>(c.url, "post", 5000, [&](const HTTPResponse& r) { got.push_back(r); });
        EXPECT_EQ(request->method, "POST");
        request->Start();
        ASSERT_TRUE(Settle());
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].statusCode, c.code);
        EXPECT_EQ(got[0].error.empty(), c.code != -1);
        EXPECT_TRUE(got[0].responseBytes.empty());
        EXPECT_EQ(errors, c.error ? 1 : 0);
        // The same address by way of SendMessage(): a success without a body queues nothing, just
        // like a failure.
        ASSERT_TRUE(NetworkManager::SendMessage(c.url, "T", B("x"), 5000));
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(NetworkManager::HasBufferedMessage());
    }
}

TEST_F(NetworkManagerTest, ASilentServerTimesOutAndTheGameGoesOn) {
    // Read before sending, so 1.9 s from here is less than 1.9 s of the request's own 2 s, and no
    // timeout can be due yet.
    const double start = engine::Time::RealtimeSinceStartupAsDouble();
    ASSERT_TRUE(NetworkManager::SendMessage(tls.Url("/silent"), "T", B("x"), 2000));
    // Waits until the server has the request, so what times out is the reply and not the
    // connection.
    ASSERT_TRUE(PumpFrames([&] { return !Requests().empty(); }));
    while (engine::Time::RealtimeSinceStartupAsDouble() - start < 1.9) Runtime().Step(0.05f);
    EXPECT_EQ(errors, 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(NetworkManager::HasBufferedMessage());
    EXPECT_TRUE(log.Contains("Handle Http Callback, code:-1 content:Request timeout"));
}

TEST_F(NetworkManagerTest, OnlyHttpsIsSentAndTheRefusalIsSaidOnce) {
    // An empty address, plain http and https without a host are all turned down before a request
    // starts.
    for (const std::string& url : {std::string(), std::string("http://127.0.0.1:9/x"), std::string("https://")})
        EXPECT_FALSE(NetworkManager::SendMessage(url, "T", B("x"), 1000)) << url;
    EXPECT_EQ(log.Count(engine::LogType::Warning, "TILEGAME_RED_PACKET_URL"), 1);
    EXPECT_EQ(engine::WebRequest::InFlight(), 0u);
    EXPECT_EQ(NetworkManager::ServerUrl(), "");
}

TEST_F(NetworkManagerTest, AReplyWithoutADispatcherIsDroppedWithOneError) {
    // Takes away the dispatcher that SetUp() put in place, so the replies arrive with nobody to
    // hand them over.
    RedPacket::MainThreadDispatcher::ResetForTests();
    ASSERT_TRUE(NetworkManager::SendMessage(tls.Url("/msg"), "T", B("x"), 5000));
    ASSERT_TRUE(NetworkManager::SendMessage(tls.Url("/msg"), "T", B("y"), 5000));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(NetworkManager::HasBufferedMessage());
    EXPECT_EQ(log.Count(engine::LogType::Error, "no dispatcher"), 1);
}

TEST_F(NetworkManagerTest, TheFormHelpers) {
    struct Case {
        std::string in, out;
    };
    // Each byte becomes a percent sign and lower-case hex without a leading zero, so a newline
    // (0x0A) is "%a". Plain letters are encoded too, and "é" gives two groups for its two UTF-8
    // bytes.
    for (const Case& c : {Case{std::string(1, '\n'), "%a"}, Case{"A", "%41"}, Case{"é", "%c3%a9"}, Case{"", ""}})
        EXPECT_EQ(HTTPRequest::UrlEncode(c.in), c.out) << c.in;
    HTTPRequest form("https://x.invalid", "get", 1000, nullptr);
    // This text is taken as it stands, while AddPostData() joins with "&" and encodes the value.
    form.SetPostData("a=1");
    form.AddPostData("b", "A");
    EXPECT_EQ(form.PostText(), "a=1&b=%41");
    RedPacket::ByteBuffer buffer;
    buffer.Put(B("hello"));
    buffer.Rewind();
    Bytes three(3);
    EXPECT_EQ(buffer.Get(three), 3u);
    Bytes rest(10);
    // Of five bytes three are read, so a request for ten gets the remaining two and reports that
    // count.
    EXPECT_EQ(buffer.Get(rest), 2u);
    EXPECT_EQ(std::string(three.begin(), three.end()), "hel");
}
