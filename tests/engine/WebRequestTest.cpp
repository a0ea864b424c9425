/*
 * Sends HTTP requests to servers run by the test itself and checks what the caller gets: results,
 * status codes, bodies, errors, files and callbacks. A worker does the transfer, but a request
 * normally becomes done when a runtime frame hands over its answer, so tests call Send and then
 * pump frames, mostly through Finish. Time-outs follow the runtime's clock, which the frames move.
 * The fixture fills the routes, starts the server and keeps a scratch folder; data shared with
 * route handlers needs a lock because those run on server threads. The certificate tests bring up
 * TLS servers of their own.
 */
#include "engine/WebRequest.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/TestWorld.h"

using engine::WebRequest;
using engine::WebRequestResult;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes that are not all alike, so a shifted or doubled range shows.
std::string Payload(std::size_t n) {
    std::string s(n, '\0');
    // The factor 7919 alone repeats every 256 bytes, and i / 251 breaks that period: byte 0 is 0,
    // byte 1 is 239 and byte 256 is 1 rather than 0 again.
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7919u + i / 251u) & 0xff);
    return s;
}

class WebRequestTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The process id and the test name keep parallel runs apart, and the death test's child
        // process too, which goes through this set-up again under its own id.
        folder = fs::temp_directory_path() / ("webrequest-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        auto& r = server.Routes();
        r.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            // Sent back so that a test can tell its request header reached the server.
            res.set_header("X-Seen", req.get_header_value("X-Token"));
            res.set_content("hello " + req.get_param_value("name"), "text/plain");
        });
        r.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        r.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("put|" + req.body, "text/plain");
        });
        r.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            auto field = req.get_file_value("level");
            auto file = req.get_file_value("save");
            res.set_content(field.content + "|" + file.filename + "|" + file.content_type + "|" + file.content, "text/plain");
        });
        r.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<html>not here</html>", "text/html");
        });
        r.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            // Holding the reply back leaves a request open for the time-out, abort, shutdown and
            // exit tests.
            server.Hold();
            res.set_content("too late", "text/plain");
        });
        r.Get("/blob", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // Handlers run on server threads while the test reads rangeSeen on its own; the
                // inner block frees the lock before the body is copied.
                std::lock_guard lock(rangeMutex);
                rangeSeen = req.get_header_value("Range");
            }
            res.set_content(blob, "application/octet-stream");
        });
        r.Get("/blob-whole", [this](const httplib::Request& req, httplib::Response& res) {
            // A server that ignores ranges and always sends everything (the server library
            // would otherwise cut the reply to the asked range after this handler).
            const_cast<httplib::Request&>(req).ranges.clear();
            res.set_content(blob, "application/octet-stream");
        });
        r.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            // The provider never marks the reply as finished, so the transfer lasts until one side
            // breaks the connection.
            res.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
                static const std::string piece(16384, 'z');
                return sink.write(piece.data(), piece.size());
            });
        });
        r.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                static const std::string piece(16384, 't');
                // The first piece goes out at once and each later one after 5 ms, so the reply is
                // never silent for long and a time-out that watched for silence alone would not
                // fire.
                if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return sink.write(piece.data(), piece.size());
            });
        });
        server.Start();
    }
    void TearDown() override {
        WorldTest::TearDown();
        server.Stop();
        fs::remove_all(folder);
    }

    // IsDone changes in a frame, so waiting without pumping would not end. A caller checks the
    // returned bool, false when the request did not finish.
    bool Finish(const std::shared_ptr<WebRequest>& request, double waitSeconds = 0.05) {
        return PumpFrames([&] { return request->IsDone(); }, 4000, waitSeconds);
    }

    LocalHttpServer server;
    fs::path folder;
    std::string blob = Payload(200000);
    std::mutex rangeMutex;
    // Guarded by rangeMutex; empty when the last /blob request had no Range header.
    std::string rangeSeen;
};

TEST_F(WebRequestTest, GetCompletesOnTheMainThreadInALaterFrame) {
    auto request = WebRequest::Get(server.Url("/hello?name=tiles"));
    request->SetRequestHeader("X-Token", "abc");
    int calls = 0;
    std::thread::id callbackThread;
    request->Send([&](WebRequest& r) {
        ++calls;
        callbackThread = std::this_thread::get_id();
        EXPECT_TRUE(r.IsDone());
    });
    // Even once the worker has the answer, nothing completes until a frame hands it over.
    ASSERT_TRUE(WebRequest::WaitForCompletions(30));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(calls, 0);
    Runtime().Step(0.05f);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "hello tiles");
    // Set by the server as X-Seen: header names are looked up without regard to case.
    EXPECT_EQ(request->ResponseHeader("x-seen"), "abc");
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(WebRequest::InFlight(), 0u);
}

TEST_F(WebRequestTest, MethodsCarryTheirBodies) {
    struct Case {
        std::shared_ptr<WebRequest> request;
        std::string expected;
    };
    std::vector<Case> cases;
    cases.push_back({WebRequest::Post(server.Url("/echo"), "{\"a\":1}", "application/json"), "application/json|{\"a\":1}"});
    // The explicit lengths 7 and 11 keep the zero byte; built from a plain literal, the body would
    // be empty and the expected text would end at put|.
    cases.push_back({WebRequest::Put(server.Url("/echo"), std::string("\0\1bytes", 7)), std::string("put|\0\1bytes", 11)});
    auto big = WebRequest::Post(server.Url("/echo"), std::string(5000, 'x'), "text/plain");
    big->SetUseHttpContinue(false);
    cases.push_back({big, "text/plain|" + std::string(5000, 'x')});
    engine::WebForm form;
    form.AddField("level", "12");
    form.AddBinaryData("save", "RAW", "save.bin", "application/x-save");
    cases.push_back({WebRequest::Post(server.Url("/form"), form), "12|save.bin|application/x-save|RAW"});
    // All are sent before the first is awaited, so several are in flight together and each answer
    // must reach its own request.
    for (auto& c : cases) c.request->Send();
    for (auto& c : cases) {
        ASSERT_TRUE(Finish(c.request)) << c.request->Method();
        EXPECT_TRUE(c.request->Succeeded()) << c.request->Error();
        EXPECT_EQ(c.request->Text(), c.expected) << c.request->Method();
    }

    auto head = WebRequest::Head(server.Url("/hello?name=abc"));
    head->Send();
    ASSERT_TRUE(Finish(head));
    EXPECT_TRUE(head->Succeeded());
    EXPECT_EQ(head->Text(), "");
    // The GET route answers HEAD as well: "hello abc" has 9 characters, which the header reports
    // although no body arrives.
    EXPECT_EQ(head->ResponseHeader("Content-Length"), "9");
}

TEST_F(WebRequestTest, FailuresAreToldApart) {
    auto refused = WebRequest::Get(LocalHttpServer::RefusingUrl("/x"));
    auto broken = WebRequest::Get(server.Url("/fail"));
    auto odd = WebRequest::Get("gopher://127.0.0.1/");
    for (auto& r : {refused, broken, odd}) r->Send();
    for (auto& r : {refused, broken, odd}) ASSERT_TRUE(Finish(r));

    // No reply came, so there is no status and the code stays 0, unlike the 500 below, which is a
    // full reply and keeps its code and body.
    EXPECT_EQ(refused->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(refused->Error(), "Cannot connect to destination host");
    EXPECT_EQ(refused->ResponseCode(), 0);

    EXPECT_EQ(broken->Result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(broken->ResponseCode(), 500);
    EXPECT_EQ(broken->Error(), "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(broken->Text(), "broken");

    EXPECT_EQ(odd->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(odd->Error(), "Unsupported protocol");
}

TEST_F(WebRequestTest, TimeOutCountsTheRuntimesRealTime) {
    auto request = WebRequest::Get(server.Url("/silent"));
    request->SetTimeout(1.0);
    bool called = false;
    request->Send([&](WebRequest&) { called = true; });
    // A silent server costs wall time only while the worker has something to say.
    ASSERT_TRUE(PumpFrames([&] { return request->IsDone(); }, 4000, 0.002));
    // The small allowance covers float rounding in the clock; the upper bound of 2 s shows that
    // the time-out fired near its 1 s.
    EXPECT_GE(engine::Time::RealtimeSinceStartup(), 1.0f - 1e-4f);
    EXPECT_LT(engine::Time::RealtimeSinceStartup(), 2.0f);
    EXPECT_TRUE(called);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Request timeout");
}

TEST_F(WebRequestTest, AnEndlessReplyStopsAtTheMemoryCap) {
    EXPECT_EQ(engine::DownloadHandlerBuffer::MaxBytes(), engine::DownloadHandlerBuffer::DefaultMaxBytes);
    // Four of the route's 16384-byte pieces fill the cap exactly, so the reply fails with the
    // first byte after them.
    engine::DownloadHandlerBuffer::SetMaxBytes(65536);
    auto request = WebRequest::Get(server.Url("/endless"));
    request->Send();
    ASSERT_TRUE(Finish(request, 0.002));
    EXPECT_EQ(request->Result(), WebRequestResult::DataProcessingError);
    EXPECT_EQ(request->Error(), "The reply is longer than 65536 bytes");
    EXPECT_LE(request->DownloadedBytes(), 65536);
}

TEST_F(WebRequestTest, TheTimeOutBoundsAReplyThatKeepsTrickling) {
    auto request = WebRequest::Get(server.Url("/trickle"));
    request->SetTimeout(0.5);
    request->Send();
    // The reply is under way before the runtime's clock moves on.
    for (int i = 0; i < 1000 && request->DownloadedBytes() == 0; ++i) WebRequest::WaitForCompletions(0.01);
    // No frame has run yet, so the time-out below must end a reply in progress and not a slow
    // connect.
    ASSERT_GT(request->DownloadedBytes(), 0);
    ASSERT_TRUE(Finish(request, 0.002));
    EXPECT_EQ(request->Error(), "Request timeout");
    EXPECT_LT(engine::Time::RealtimeSinceStartup(), 2.0f);
}

TEST_F(WebRequestTest, AbortEndsARequestInALaterFrame) {
    auto request = WebRequest::Get(server.Url("/silent"));
    request->Send();
    Runtime().Step(0.05f);
    request->Abort();
    // Abort is a request to stop: the state changes in a later frame, as it does for a reply.
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->Error(), "Request aborted");
}

TEST_F(WebRequestTest, DownloadToFileKeepsAGoodFileFromAnErrorPage) {
    // The nested folder does not exist yet, so the handler has to create it.
    auto target = folder / "nested" / "blob.bin";
    auto request = WebRequest::Get(server.Url("/blob"));
    request->SetDownloadHandler(std::make_shared<engine::DownloadHandlerFile>(target.string()));
    request->Send();
    ASSERT_TRUE(Finish(request));
    ASSERT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(ReadFile(target), blob);
    EXPECT_EQ(request->DownloadedBytes(), static_cast<std::int64_t>(blob.size()));

    auto missing = WebRequest::Get(server.Url("/missing"));
    // Aimed at the file just downloaded: the 404 page must not replace its 200000 bytes.
    missing->SetDownloadHandler(std::make_shared<engine::DownloadHandlerFile>(target.string()));
    missing->Send();
    ASSERT_TRUE(Finish(missing));
    EXPECT_EQ(missing->Result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(ReadFile(target), blob);
}

TEST_F(WebRequestTest, ResumeCompletesAPartialFile) {
    struct Case {
        const char* path;
        std::size_t have;
        const char* range;  // what the server should have been asked for
    };
    // With 70001 bytes on disk the request asks for the rest, 129999 bytes, and gets 206. With no
    // file there is no Range header and a plain 200. The third server sends everything despite the
    // range, so the 5000 bytes must be replaced: appending would give 205000.
    for (Case c : {Case{"/blob", 70001, "bytes=70001-"}, Case{"/blob", 0, ""}, Case{"/blob-whole", 5000, nullptr}}) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.have));
        auto target = folder / "partial.bin";
        fs::remove(target);
        if (c.have) WriteFile(target, blob.substr(0, c.have));
        auto request = WebRequest::Resume(server.Url(c.path), target.string());
        request->Send();
        ASSERT_TRUE(Finish(request));
        ASSERT_TRUE(request->Succeeded()) << request->Error();
        EXPECT_EQ(request->ResponseCode(), c.range && *c.range ? 206 : 200);
        std::string bytes = ReadFile(target);
        EXPECT_EQ(bytes.size(), blob.size());
        // EXPECT_TRUE keeps a failure from printing both 200000-byte strings.
        EXPECT_TRUE(bytes == blob);
        if (c.range) {
            std::lock_guard lock(rangeMutex);
            EXPECT_EQ(rangeSeen, c.range);
        }
    }
}

TEST_F(WebRequestTest, StreamedHandlerGetsThePiecesOnTheMainThread) {
    std::string received;
    int pieces = 0;
    auto main = std::this_thread::get_id();
    auto request = WebRequest::Get(server.Url("/blob"));
    request->SetDownloadHandler(std::make_shared<engine::DownloadHandlerScript>([&](std::string_view piece) {
        EXPECT_EQ(std::this_thread::get_id(), main);
        received.append(piece);
        ++pieces;
        return true;
    }));
    request->Send();
    ASSERT_TRUE(Finish(request));
    EXPECT_TRUE(request->Succeeded());
    // How the 200000 bytes are split depends on the transfer, so the count has only a lower bound.
    EXPECT_GE(pieces, 1);
    EXPECT_TRUE(received == blob);

    // A handler that refuses stops the download as a data error.
    auto refused = WebRequest::Get(server.Url("/blob"));
    refused->SetDownloadHandler(std::make_shared<engine::DownloadHandlerScript>([](std::string_view) { return false; }));
    refused->Send();
    ASSERT_TRUE(Finish(refused));
    EXPECT_EQ(refused->Result(), WebRequestResult::DataProcessingError);
}

struct Fetcher : engine::Script {
    std::string url;
    std::string got;
    bool finished = false;
    engine::Routine Fetch() {
        auto request = WebRequest::Get(url);
        request->Send();
        // Suspends until the request completes; the local shared pointer lives in the coroutine's
        // frame and keeps the request alive meanwhile.
        co_await request;
        got = request->Text();
        finished = true;
    }
};

TEST_F(WebRequestTest, RoutineAwaitsARequest) {
    auto* fetcher = engine::SceneObject::Create("fetcher")->AddComponent<Fetcher>();
    fetcher->url = server.Url("/hello?name=routine");
    fetcher->StartRoutine(fetcher->Fetch());
    EXPECT_FALSE(fetcher->finished);
    ASSERT_TRUE(PumpFrames([&] { return fetcher->finished; }));
    EXPECT_EQ(fetcher->got, "hello routine");
}

TEST_F(WebRequestTest, ShutdownEndsRequestsInFlightWithoutTheirCallbacks) {
    auto request = WebRequest::Get(server.Url("/silent"));
    bool called = false;
    request->Send([&](WebRequest&) { called = true; });
    Runtime().Step(0.05f);
    WebRequest::ShutdownAll();
    // Unlike Abort, ShutdownAll leaves the request done at once, without a frame.
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "Request aborted");
    EXPECT_EQ(WebRequest::InFlight(), 0u);
    // One more frame gives a callback left in a queue the chance to run; it must not.
    Runtime().Step(0.05f);
    EXPECT_FALSE(called);

    // The service starts again for the next request.
    auto next = WebRequest::Get(server.Url("/hello?name=again"));
    next->Send();
    ASSERT_TRUE(Finish(next));
    EXPECT_EQ(next->Text(), "hello again");
}

TEST_F(WebRequestTest, ACallbackThatThrowsIsLogged) {
    auto first = WebRequest::Get(server.Url("/hello?name=a"));
    auto second = WebRequest::Get(server.Url("/hello?name=b"));
    bool secondCalled = false;
    // The exception must stay with its own callback: the second request still has to complete and
    // be called.
    first->Send([](WebRequest&) { throw std::runtime_error("boom"); });
    second->Send([&](WebRequest&) { secondCalled = true; });
    ASSERT_TRUE(PumpFrames([&] { return first->IsDone() && second->IsDone(); }));
    EXPECT_TRUE(secondCalled);
    EXPECT_EQ(log.Count(engine::LogType::Exception, "boom"), 1);
}

TEST_F(WebRequestTest, ProcessExitEndsTheWorker) {
    // The threadsafe style runs the test binary afresh for the child. A bare fork copies just the
    // calling thread, so the server and the worker would be missing there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit stops the transfer in flight and joins the worker instead of hanging on it.
    EXPECT_EXIT(
        {
            auto request = WebRequest::Get(server.Url("/silent"));
            request->Send();
            Runtime().Step(0.05f);
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

// A self-signed certificate for 127.0.0.1, written as PEM files.
void WriteSelfSignedCertificate(const fs::path& certPath, const fs::path& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // Versions count from 0 here, so 2 is X.509 v3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago, so a small clock difference does not make it not yet valid, to an
    // hour ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate requires.
    X509_set_issuer_name(cert, name);
    // Signing comes last because the signature covers the fields set above; a later change would
    // break it.
    X509_sign(cert, key, EVP_sha256());
    FILE* c = std::fopen(certPath.c_str(), "wb");
    PEM_write_X509(c, cert);
    std::fclose(c);
    FILE* k = std::fopen(keyPath.c_str(), "wb");
    // No cipher is given, so the key is written unencrypted and the server needs no passphrase.
    PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(k);
    // The certificate holds its own reference to the key, so both are freed; the name belongs to
    // the certificate and is not.
    X509_free(cert);
    EVP_PKEY_free(key);
}

TEST_F(WebRequestTest, AnUntrustedCertificateIsRefused) {
    auto cert = folder / "cert.pem", key = folder / "key.pem";
    WriteSelfSignedCertificate(cert, key);
    httplib::SSLServer tls(cert.c_str(), key.c_str());
    ASSERT_TRUE(tls.is_valid());
    bool reached = false;
    tls.Get("/secret", [&](const httplib::Request&, httplib::Response& res) {
        reached = true;
        res.set_content("secret", "text/plain");
    });
    int port = tls.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { tls.listen_after_bind(); });
    while (!tls.is_running()) std::this_thread::yield();

    auto request = WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/secret");
    request->Send();
    // Kept in a variable and asserted after the join: an ASSERT returning here would destroy a
    // joinable std::thread, which ends the process.
    bool finished = Finish(request);
    tls.stop();
    thread.join();
    ASSERT_TRUE(finished);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Unable to complete SSL connection");
    EXPECT_EQ(request->Text(), "");
    // The handshake fails before any HTTP is sent, so the handler does not run; the join above
    // orders this read after anything the server thread wrote.
    EXPECT_FALSE(reached);
}

TEST_F(WebRequestTest, TheCaFileSettingTrustsAServerItSigned) {
    LocalHttpsServer tls;
    tls.Routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("over tls", "text/plain"); });
    tls.Start();
    // The system's authorities do not know the test's: refused.
    auto refused = WebRequest::Get(tls.Url("/hello"));
    refused->Send();
    ASSERT_TRUE(Finish(refused));
    EXPECT_EQ(refused->Error(), "Unable to complete SSL connection");

    WebRequest::SetCaFile(tls.CaFile());
    auto trusted = WebRequest::Get(tls.Url("/hello"));
    // The setting is taken when a request is created: this one was made while it was in place and
    // still succeeds though it is cleared before Send.
    WebRequest::SetCaFile({});
    trusted->Send();
    ASSERT_TRUE(Finish(trusted));
    EXPECT_TRUE(trusted->Succeeded()) << trusted->Error();
    EXPECT_EQ(trusted->Text(), "over tls");
}

}  // namespace
