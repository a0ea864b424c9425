/*
 * Drives WebRequestUtil against local HTTP servers and checks what goes over the wire, what the
 * callback receives and what is left on disk. A test starts a request, then pumps frames until the
 * callback has set a local flag, and only then looks at the results. Route handlers run on the
 * server's side, so what they share with the test is guarded by a mutex or is atomic. The derived
 * fixture adds picture and sound routes and puts the cache in the test's own folder, where a hit
 * counter tells a network answer from a cached one.
 */
#include "toolkit/WebRequestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <atomic>

#include "engine/Application.h"
#include "engine/Time.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

using Halvex::WebRequestUtil;

namespace {

namespace fs = std::filesystem;

// Known answers of the default key and IV (openssl enc -aes-128-cbc, key = MD5 of the key text).
const char* kPlain = "{\"level\":12,\"name\":\"\xE9\xBA\xBB\xE5\xB0\x86\"}";
// kPlain is 28 bytes, which the padding fills up to 32, so the Base64 text has 44 characters and
// ends in one equals sign.
const char* kCipher = "nvoiA5K+6u5qvcoX70NfdCDcdJYC5t7fDhiYa4UkX54=";

// Owns the server and a temporary folder for one test. The folder is only named and cleared here,
// not created, so code that writes below it has to make the directories itself.
class WebRequestUtilTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The process id and the test name keep test processes that run at the same time out of
        // each other's folders. Clearing it first removes what an earlier run under the same name
        // may have left.
        folder = fs::temp_directory_path() / ("webrequestutil-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        // Keeps a copy of the request for the test to inspect and answers with whatever reply
        // holds. The lock covers seen but not reply, so a test sets reply before it posts and
        // leaves it alone until the callback has come.
        server.Routes().Post("/api", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex);
                seen = req;
            }
            res.set_content(reply, "application/json");
        });
        server.Routes().Post("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        // Gives no answer while the request is held, which leaves the client's own timeout to end
        // it.
        server.Routes().Post("/silent", [this](const httplib::Request&, httplib::Response&) { server.Hold(); });
        server.Routes().Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("plain text", "text/plain"); });
        server.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server.Start();
    }
    void TearDown() override {
        WorldTest::TearDown();
        server.Stop();
        fs::remove_all(folder);
    }

    // What the callback delivered. The called flag separates a callback that reported failure from
    // one that has not come, as ok is false in both cases.
    struct Outcome {
        bool called = false, ok = false;
        std::optional<std::string> text;
    };
    // Turns the callback form into a plain call: posts, pumps frames until the callback has filled
    // the outcome, then returns it. The callback writes to a local by reference, which is why the
    // pumping has to finish before the return. A shorter wait is passed for the request that has
    // to run into its timeout.
    Outcome Post(const std::string& path, std::string body, bool postAes, bool respAes,
                 std::optional<std::string> token = std::nullopt, double wait = 0.05) {
        Outcome out;
        WebRequestUtil::PostJson(server.Url(path), std::move(body), postAes, [&](bool ok, const std::optional<std::string>& text) {
            out.called = true;
            out.ok = ok;
            out.text = text;
        }, token, respAes);
        EXPECT_TRUE(PumpFrames([&] { return out.called; }, 4000, wait));
        return out;
    }

    LocalHttpServer server;
    fs::path folder;
    std::mutex mutex;
    httplib::Request seen;
    std::string reply;
};

TEST_F(WebRequestUtilTest, PostJsonWithAesBothWays) {
    // A JSON string, quotes included. The quotes have to come off before deciphering, because a
    // quote is not a Base64 digit. The 16 characters of plain text fill one block exactly and so
    // gain a whole block of padding, which makes 32 bytes and 44 Base64 characters.
    reply = "\"lZlJf2laJ6WUrpzRp++AsVQBKO+WWScy9LP/TIZ2R2o=\"";
    auto out = Post("/api", kPlain, true, true, std::string("tok-1"));
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.text, std::optional<std::string>("0123456789abcdef"));
    std::lock_guard lock(mutex);
    // A fixed key and IV give the same cipher text on each run, so the body can be compared with a
    // constant. It is sent as bare Base64, without the quotes that the reply has.
    EXPECT_EQ(seen.body, kCipher);
    EXPECT_EQ(seen.get_header_value("User-Agent"), "Android Client");
    EXPECT_EQ(seen.get_header_value("Content-Type"), "application/json;charset=utf-8");
    EXPECT_EQ(seen.get_header_value("token"), "tok-1");
    // With an Expect header a client may hold back the body until the server sends an interim
    // reply.
    EXPECT_FALSE(seen.has_header("Expect"));
}

TEST_F(WebRequestUtilTest, EmptyHeadersAreSent) {
    // The server library drops empty header values, so this one reads the raw request.
    RawHttpServer raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
    bool called = false;
    WebRequestUtil::PostJson(raw.Url("/api"), "{}", false, [&](bool ok, const std::optional<std::string>& text) {
        called = true;
        EXPECT_TRUE(ok);
        EXPECT_EQ(text, std::optional<std::string>("{}"));
    });
    ASSERT_TRUE(PumpFrames([&] { return called; }));
    std::string request = raw.Request();
    // The line breaks on both sides pin down a whole header line: the name, the colon and nothing
    // more. No token was passed, and the header must still be there.
    EXPECT_NE(request.find("\r\ntoken:\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nsalt:\r\n"), std::string::npos) << request;
}

TEST_F(WebRequestUtilTest, PostJsonPlainKeepsTheTexts) {
    reply = "{\"ok\":true}";
    auto out = Post("/api", kPlain, false, false);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.text, std::optional<std::string>(reply));
    std::lock_guard lock(mutex);
    EXPECT_EQ(seen.body, kPlain);
}

TEST_F(WebRequestUtilTest, PostJsonFailures) {
    // A reply that should be enciphered and is not is a failure, not the raw reply.
    reply = "{\"ok\":true}";
    auto undecipherable = Post("/api", "{}", false, true);
    EXPECT_TRUE(undecipherable.called);
    EXPECT_FALSE(undecipherable.ok);
    // This is the reply with its quotes stripped, as the step before deciphering leaves it, and it
    // must not be handed on as if it were the answer. At nine characters it is not a multiple of
    // four, so Base64::Decode refuses it.
    EXPECT_NE(undecipherable.text, std::optional<std::string>("{ok:true}"));

    auto broken = Post("/fail", "{}", false, false);
    EXPECT_FALSE(broken.ok);
    // An HTTP error hands over the status line as the text, so a caller can tell it from a timeout
    // or a refused connection.
    EXPECT_EQ(broken.text, std::optional<std::string>("HTTP/1.1 500 Internal Server Error"));

    auto silent = Post("/silent", "{}", false, false, std::nullopt, 0.002);
    EXPECT_FALSE(silent.ok);
    EXPECT_EQ(silent.text, std::optional<std::string>("Request timeout"));
    // The engine clock must have run through the whole timeout, which rules out a request that was
    // given up early. The small allowance is for rounding.
    EXPECT_GE(engine::Time::RealtimeSinceStartupAsDouble(), WebRequestUtil::PostTimeoutSeconds - 1e-6);
}

TEST_F(WebRequestUtilTest, PostJsonToARefusingHost) {
    // ok starts as true so that the false expected below has to come from the callback.
    bool called = false, ok = true;
    std::optional<std::string> text;
    WebRequestUtil::PostJson(LocalHttpServer::RefusingUrl("/api"), "{}", false, [&](bool o, const std::optional<std::string>& t) {
        called = true;
        ok = o;
        text = t;
    });
    ASSERT_TRUE(PumpFrames([&] { return called; }));
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, std::optional<std::string>("Cannot connect to destination host"));
}

TEST_F(WebRequestUtilTest, RequestTextGivesTheEmptyTextOnFailure) {
    // Each callback puts its own label in front, since a missing page and an empty address both
    // deliver the empty text and could not be told apart otherwise.
    std::vector<std::string> got;
    WebRequestUtil::RequestText(server.Url("/text"), [&](const std::string& t) { got.push_back("ok:" + t); });
    WebRequestUtil::RequestText(server.Url("/missing"), [&](const std::string& t) { got.push_back("missing:" + t); });
    WebRequestUtil::RequestText("", [&](const std::string& t) { got.push_back("empty:" + t); });
    EXPECT_EQ(got, std::vector<std::string>{"empty:"});  // at once, the others in later frames
    ASSERT_TRUE(PumpFrames([&] { return got.size() == 3; }));
    // The two server replies may arrive in either order, so the list is sorted before it is
    // compared.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"empty:", "missing:", "ok:plain text"}));
}

TEST_F(WebRequestUtilTest, SendRequestWritesDownloadsButNotFileReads) {
    int calls = 0;
    // A marker that is neither null nor a real request and is not dereferenced. Finding null
    // afterwards proves that the callback was given null, which a variable starting as null could
    // not show.
    engine::WebRequest* seenRequest = reinterpret_cast<engine::WebRequest*>(1);
    WebRequestUtil::SendRequest(nullptr, std::nullopt, [&](bool ok, engine::WebRequest* r) {
        ++calls;
        EXPECT_FALSE(ok);
        seenRequest = r;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenRequest, nullptr);

    // Neither the folder nor its cache subfolder exists yet, so the download has to create the
    // parent directories.
    auto cache = folder / "cache" / "123";
    bool done = false;
    WebRequestUtil::SendRequest(engine::WebRequest::Get(server.Url("/text")), cache.string(), [&](bool ok, engine::WebRequest* r) {
        EXPECT_TRUE(ok);
        EXPECT_NE(r, nullptr);
        done = true;
    });
    ASSERT_TRUE(PumpFrames([&] { return done; }));
    std::ifstream in(cache);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "plain text");

    // A read of the cache itself is not written again.
    auto copy = folder / "copy";
    done = false;
    std::string readBack;
    WebRequestUtil::SendRequest(engine::WebRequest::Get("file://" + cache.string()), copy.string(), [&](bool ok, engine::WebRequest* r) {
        EXPECT_TRUE(ok);
        readBack = r->Text();
        done = true;
    });
    ASSERT_TRUE(PumpFrames([&] { return done; }));
    EXPECT_EQ(readBack, "plain text");
    // The target is a different path from the one being read, so a write would show up as a new
    // file.
    EXPECT_FALSE(fs::exists(copy));

    // A failed download leaves the cache as it was.
    done = false;
    WebRequestUtil::SendRequest(engine::WebRequest::Get(server.Url("/missing")), cache.string(), [&](bool ok, engine::WebRequest*) {
        EXPECT_FALSE(ok);
        done = true;
    });
    ASSERT_TRUE(PumpFrames([&] { return done; }));
    // Ten bytes is the length of the text saved by the first download, so the error reply neither
    // replaced nor emptied the file.
    EXPECT_EQ(fs::file_size(cache), 10u);
}

// Reads in binary so that pictures and sounds can be compared byte for byte. A file that cannot be
// opened gives the empty string, which is why SetUp asserts that both resources are not empty.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Serves the build's generated PNG and WAV, and damaged copies of both, counting the requests.
class CachedDownloadTest : public WebRequestUtilTest {
protected:
    void SetUp() override {
        png = ReadFile(std::string(TILEGAME_CONTENT_DIR) + "/Resources/UI/Textures/TileFace.png");
        wav = ReadFile(std::string(TILEGAME_CONTENT_DIR) + "/Resources/Audios/UI/Click.wav");
        ASSERT_FALSE(png.empty());
        ASSERT_FALSE(wav.empty());
        // The handler outlives this call, so it captures the body by value. A reference would
        // dangle for the halved picture, which is a temporary. The type can stay a pointer because
        // each caller passes a literal.
        auto serve = [this](const std::string& body, const char* type) {
            return [this, body, type](const httplib::Request&, httplib::Response& res) {
                ++hits;
                res.set_content(body, type);
            };
        };
        // These routes are added before the base SetUp, because that is what starts the server.
        server.Routes().Get("/face.png", serve(png, "image/png"));
        server.Routes().Get("/click.wav", serve(wav, "audio/wav"));
        // The first half still has a valid PNG signature, so a look at the opening bytes is not
        // enough to find the damage; the picture has to be decoded.
        server.Routes().Get("/broken.png", serve(png.substr(0, png.size() / 2), "image/png"));
        server.Routes().Get("/broken.wav", serve("RIFF\x04\x01WAVEfmt junk", "audio/wav"));
        WebRequestUtilTest::SetUp();
        // Has to follow the base SetUp, which gives folder its value.
        engine::Application::SetPersistentDataPath(folder.string());
    }

    // Requests a picture and waits for it. Null stands both for a failure and for a success with
    // isCreate off, so tests that expect null also look at the hits or the cache file. The done
    // flag catches a callback that comes twice while frames are being pumped.
    std::shared_ptr<engine::Texture2D> Image(const std::string& path, bool isForceNet = false, bool isCreate = true) {
        bool done = false;
        std::shared_ptr<engine::Texture2D> result;
        WebRequestUtil::RequestImage(server.Url(path), [&](std::shared_ptr<engine::Texture2D> t) {
            EXPECT_FALSE(done) << "called twice";
            done = true;
            result = std::move(t);
        }, isForceNet, isCreate);
        EXPECT_TRUE(PumpFrames([&] { return done; }));
        return result;
    }
    // The sound counterpart of Image, with the network not forced and the clip created; the type
    // also takes part in the cache path.
    std::shared_ptr<engine::AudioClip> Audio(const std::string& path, Halvex::AudioType type = Halvex::AudioType::WAV) {
        bool done = false;
        std::shared_ptr<engine::AudioClip> result;
        WebRequestUtil::RequestAudio(server.Url(path), [&](std::shared_ptr<engine::AudioClip> a) {
            EXPECT_FALSE(done) << "called twice";
            done = true;
            result = std::move(a);
        }, false, true, type);
        EXPECT_TRUE(PumpFrames([&] { return done; }));
        return result;
    }

    std::string png, wav;
    // Counted in the route handlers and read by the test, hence atomic. The /text, /missing and
    // POST routes do not count.
    std::atomic<int> hits{0};
};

TEST_F(CachedDownloadTest, ImagesDecodeAndComeFromTheCacheTheSecondTime) {
    const fs::path cache = WebRequestUtil::ImageCachePath(server.Url("/face.png"));
    EXPECT_EQ(cache.parent_path(), folder / "ImageCache");
    // The path depends on the address alone: asking again gives the same file, and another address
    // gives another one. Without that, the second request could not find what the first one saved.
    EXPECT_EQ(WebRequestUtil::ImageCachePath(server.Url("/face.png")), cache.string());
    EXPECT_NE(WebRequestUtil::ImageCachePath(server.Url("/other.png")), cache.string());

    auto first = Image("/face.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width(), 32);
    EXPECT_EQ(first->Height(), 40);
    EXPECT_EQ(hits, 1);
    // The cache holds the bytes as they were received, not a picture encoded again.
    EXPECT_EQ(ReadFile(cache), png);

    // The second request reads the cache and leaves the file as it was.
    const auto written = fs::last_write_time(cache);
    auto second = Image("/face.png");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Width(), 32);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(fs::last_write_time(cache), written);

    // Forced to the network, and without a texture made.
    EXPECT_EQ(Image("/face.png", true, false), nullptr);
    // The null above is not a failure: the extra hit shows that the network was asked, and the
    // file below is still complete.
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(ReadFile(cache), png);
}

TEST_F(CachedDownloadTest, ADataFolderWithASpacePercentOrHashStillReadsItsCache) {
    // Each name breaks a file address that is built without escaping: a space is not allowed, %41
    // would be read as the letter A, and # would cut off the rest of the path as a fragment.
    for (const char* name : {"my data", "100%41", "slot#2"}) {
        SCOPED_TRACE(name);
        engine::Application::SetPersistentDataPath((folder / name).string());
        // A new data folder means an empty cache, so the count starts over: one hit for the
        // picture and one for the sound.
        hits = 0;
        ASSERT_TRUE(Image("/face.png"));
        ASSERT_TRUE(fs::exists(WebRequestUtil::ImageCachePath(server.Url("/face.png"))));
        auto again = Image("/face.png");
        ASSERT_TRUE(again);
        EXPECT_EQ(again->Width(), 32);
        EXPECT_TRUE(Audio("/click.wav"));
        EXPECT_TRUE(Audio("/click.wav"));
        EXPECT_EQ(hits, 2) << "the second of each came from the cache";
    }
    EXPECT_EQ(engine::WebRequest::FileUrl("/a b/100%/#x~"), "file:///a%20b/100%25/%23x~");
}

TEST_F(CachedDownloadTest, SoundsDecodeAndComeFromTheCacheTheSecondTime) {
    const fs::path cache = WebRequestUtil::AudioCachePath(server.Url("/click.wav"), Halvex::AudioType::WAV);
    EXPECT_EQ(cache.parent_path(), folder / "AudioCache");
    // The extension is spelled like the AudioType name, in capitals, and is not copied from the
    // address, which ends in .wav.
    EXPECT_EQ(cache.extension(), ".WAV");

    // Round 0 loads from the network and round 1 from the cache, with the same checks on both; the
    // single hit counted below proves the split.
    for (int round = 0; round < 2; ++round) {
        auto clip = Audio("/click.wav");
        ASSERT_TRUE(clip) << round;
        EXPECT_EQ(clip->Frequency(), 22050);
        EXPECT_GT(clip->SampleFrames(), 0);
    }
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(ReadFile(cache), wav);
}

TEST_F(CachedDownloadTest, DamagedOrMissingRepliesGiveNullAndLeaveNoCacheFile) {
    EXPECT_EQ(Image("/broken.png"), nullptr);
    EXPECT_FALSE(fs::exists(WebRequestUtil::ImageCachePath(server.Url("/broken.png"))));
    EXPECT_EQ(Audio("/broken.wav"), nullptr);
    EXPECT_FALSE(fs::exists(WebRequestUtil::AudioCachePath(server.Url("/broken.wav"), Halvex::AudioType::WAV)));
    EXPECT_EQ(log.Count(engine::LogType::Error, "cannot decode the download of"), 2);
    // So the next request asks the network again instead of failing on the bad file.
    EXPECT_EQ(Image("/broken.png"), nullptr);
    // Two for the picture and one for the sound. Had the bad picture stayed in the cache, the
    // count would have stopped at 2.
    EXPECT_EQ(hits, 3);

    EXPECT_EQ(Image("/missing"), nullptr);
    EXPECT_FALSE(fs::exists(WebRequestUtil::ImageCachePath(server.Url("/missing"))));

    int calls = 0;
    WebRequestUtil::RequestImage("", [&](std::shared_ptr<engine::Texture2D> t) {
        ++calls;
        EXPECT_EQ(t, nullptr);
    });
    WebRequestUtil::RequestAudio("", [&](std::shared_ptr<engine::AudioClip> a) {
        ++calls;
        EXPECT_EQ(a, nullptr);
    });
    // No frames are pumped here, so for an empty address both callbacks have to run before the
    // request call returns.
    EXPECT_EQ(calls, 2);
}

}  // namespace
