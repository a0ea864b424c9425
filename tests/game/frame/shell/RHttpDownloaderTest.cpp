/*
 * Runs RHttpDownloader against a local HTTP server whose routes behave well, ignore ranges, fail
 * or stay silent. A download first asks for the size, then requests the body with GET, collects it
 * in a ".download" file beside the target and puts it in the target's place on success. The tests
 * prepare these two files, pump frames until the downloader finishes, and then check the files,
 * the Range headers the server saw, the progress calls and the log. Route handlers run on the
 * server's threads, so what they record is guarded by a mutex.
 */
#include "game/frame/shell/RHttpDownloader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty string,
// not as an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary and closes at the end of the statement, so the bytes are on hand for
// the next line. It replaces old content but does not create folders; the parent has to exist.
void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Bytes that are not all alike, so a shifted or doubled range shows.
std::string Payload(std::size_t n) {
    std::string s(n, '\0');
    // The second term breaks the repetition every 256 bytes that the product alone would have:
    // byte 0 is 0, while byte 256 is 0 + 256/251 = 1. A range shifted by 256 therefore differs as
    // well.
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7919u + i / 251u) & 0xff);
    return s;
}

// Shows from outside when the awaiting side is released: done turns true once WaitForCompleteAsync
// lets the coroutine go on.
struct Waiter : engine::Script {
    bool done = false;
    engine::Routine Wait(RHttpDownloader* downloader) {
        co_await downloader->WaitForCompleteAsync();
        done = true;
    }
};

// Sets up the routes, the two paths and the recorders. The routes are registered before the server
// starts, and their handlers also answer the HEAD form of a request, which is how some of them
// treat the two phases differently.
class RHttpDownloaderTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        auto& r = server.Routes();
        r.Get("/file", [this](const httplib::Request& req, httplib::Response& res) {
            Note(req);
            res.set_content(blob, "application/octet-stream");
        });
        r.Get("/whole", [this](const httplib::Request& req, httplib::Response& res) {
            Note(req);
            // Ignores the range (the server library would otherwise cut the reply to it).
            const_cast<httplib::Request&>(req).ranges.clear();
            res.set_content(blob, "application/octet-stream");
        });
        r.Get("/broken", [this](const httplib::Request& req, httplib::Response& res) {
            Note(req);
            // The size request succeeds and the body request fails, so the failure comes after the
            // downloader has decided where to resume.
            if (req.method == "GET") {
                const_cast<httplib::Request&>(req).ranges.clear();
                res.status = 500;
                res.set_content("<html>server error</html>", "text/html");
            } else {
                res.set_content(blob, "application/octet-stream");
            }
        });
        r.Get("/missing", [this](const httplib::Request& req, httplib::Response& res) {
            Note(req);
            res.status = 404;
            res.set_content("<html>not here</html>", "text/html");
        });
        r.Get("/silent-get", [this](const httplib::Request& req, httplib::Response& res) {
            Note(req);
            // Holds back the body request alone; "/silent" below holds back the size request too.
            if (req.method == "GET") server.Hold();
            res.set_content(blob, "application/octet-stream");
        });
        r.Get("/silent", [this](const httplib::Request& req, httplib::Response& res) {
            Note(req);
            server.Hold();
            res.set_content(blob, "application/octet-stream");
        });
        server.Start();
        target = folder / "patch/data.bin";
        temp = folder / "patch/data.download";
    }
    void TearDown() override {
        // The world goes while the server is still up. The server must stop before the fixture's
        // members are destroyed, because its handlers use blob, the mutex and the lists.
        WorldTest::TearDown();
        server.Stop();
    }

    // Counts body requests and records the range each one asked for; "(none)" marks a request for
    // the whole file. Size requests are left out, so Gets() == 0 means that no body was requested.
    void Note(const httplib::Request& req) {
        std::lock_guard lock(mutex);
        if (req.method != "GET") return;
        ++gets;
        ranges.push_back(req.has_header("Range") ? req.get_header_value("Range") : "(none)");
    }
    int Gets() {
        std::lock_guard lock(mutex);
        return gets;
    }
    // Returns a copy made under the lock, so the caller can read it while handlers go on
    // recording.
    std::vector<std::string> Ranges() {
        std::lock_guard lock(mutex);
        return ranges;
    }

    RHttpDownloader* Start(const std::string& path, bool useContinue = true, int timeout = 30) {
        auto onProgress = [this](std::int64_t total, std::int64_t got) { progress.emplace_back(total, got); };
        return RHttpDownloader::Load(server.Url(path), target, onProgress, useContinue, timeout);
    }
    // The reference also covers a downloader that is destroyed while frames are pumped: that ends
    // the wait too, instead of touching a dead object. The result is false if the frames run out
    // first.
    bool Finish(RHttpDownloader* downloader, double waitSeconds = 0.05) {
        engine::Ref<RHttpDownloader> ref(downloader);
        return PumpFrames([&] { return !ref || ref->IsFinished(); }, 4000, waitSeconds);
    }

    LocalHttpServer server;
    TempFolder folder;
    std::string target, temp;
    std::string blob = Payload(300000);
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    // Guards gets and ranges, which server threads write and the test reads.
    std::mutex mutex;
    int gets = 0;
    std::vector<std::string> ranges;
};

// A partial file is used just when continuing is asked for. With 3000 bytes present the request is
// "bytes=3000-"; with continuing off the same bytes are discarded and the whole file is fetched.
TEST_F(RHttpDownloaderTest, DownloadsAndResumesFromThePartialFile) {
    struct Case {
        const char* name;
        std::size_t have;  // bytes in the temporary file before the download
        bool useContinue;
        const char* range;
    };
    const Case cases[] = {
        {"fresh", 0, true, "(none)"},
        {"resumed", 3000, true, "bytes=3000-"},
        {"resume not asked", 3000, false, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous row's result and the folder itself, so the first row also shows
        // that the downloader creates the folder.
        fs::remove_all(folder / "patch");
        if (c.have) {
            fs::create_directories(folder / "patch");
            WriteFile(temp, blob.substr(0, c.have));
        }
        progress.clear();
        log.Clear();
        // The list grows over all rows, so each row checks for exactly one more request than
        // before it.
        std::size_t before = Ranges().size();

        auto* downloader = Start("/file", c.useContinue);
        EXPECT_EQ(downloader->GetSceneObject()->Name(), "HttpDownloader+" + server.Url("/file"));
        EXPECT_EQ(downloader->TempDownloadPath(), temp);
        ASSERT_TRUE(Finish(downloader));
        EXPECT_FALSE(downloader->IsError());
        // Compared inside EXPECT_TRUE, so a mismatch does not print 300000 raw bytes.
        EXPECT_TRUE(ReadFile(target) == blob);
        EXPECT_FALSE(fs::exists(temp));
        ASSERT_EQ(Ranges().size(), before + 1);
        EXPECT_EQ(Ranges().back(), c.range);

        // Progress counts what this request has to bring, not the full file: 300000 - 3000 =
        // 297000 when resumed, 300000 otherwise. The total stays the same in each call, and the
        // received count must rise strictly up to it.
        std::int64_t rest = static_cast<std::int64_t>(blob.size() - (c.useContinue ? c.have : 0));
        ASSERT_FALSE(progress.empty());
        for (std::size_t i = 0; i < progress.size(); ++i) {
            EXPECT_EQ(progress[i].first, rest);
            if (i) {
                EXPECT_GT(progress[i].second, progress[i - 1].second);
            }
        }
        EXPECT_EQ(progress.back().second, rest);
        bool resumed = c.have && c.useContinue;
        EXPECT_EQ(log.Count(engine::LogType::Log, "Resume.... from 3000"), resumed ? 1 : 0);
        EXPECT_EQ(log.Count(engine::LogType::Error), 0);
        downloader->Dispose();
        Runtime().Step(0.05f);
    }
}

// The reply to the range request is the full body, so the 3000 bytes already stored have to be
// thrown away. Progress then ends at 300000 and not at 297000, and the old target is replaced.
TEST_F(RHttpDownloaderTest, AServerThatIgnoresRangesGivesTheWholeFileFromZero) {
    fs::create_directories(folder / "patch");
    // The partial bytes differ from the file's start: appending or keeping them would show.
    WriteFile(temp, std::string(3000, 'x'));
    WriteFile(target, "the old file");
    auto* downloader = Start("/whole");
    ASSERT_TRUE(Finish(downloader));
    EXPECT_FALSE(downloader->IsError());
    EXPECT_EQ(Ranges().back(), "bytes=3000-");
    EXPECT_TRUE(ReadFile(target) == blob);
    EXPECT_FALSE(fs::exists(temp));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(static_cast<std::int64_t>(blob.size()),
                                              static_cast<std::int64_t>(blob.size())));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(RHttpDownloaderTest, ATargetWithoutAFolderPartLandsInTheWorkingFolder) {
    const fs::path was = fs::current_path();
    fs::current_path(folder.Path());
    auto* downloader = RHttpDownloader::Load(server.Url("/file"), "bare.bin", nullptr, true, 30);
    bool finished = Finish(downloader);
    // The working folder belongs to the whole process. It is restored before the ASSERT, which
    // would leave the test at once and skip any later clean-up.
    fs::current_path(was);
    ASSERT_TRUE(finished);
    EXPECT_FALSE(downloader->IsError());
    EXPECT_TRUE(ReadFile((fs::path(folder.Path()) / "bare.bin").string()) == blob);
    EXPECT_FALSE(fs::exists(fs::path(folder.Path()) / "bare.download"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(RHttpDownloaderTest, ATargetFolderThatCannotBeMadeIsAFailedDownload) {
    // A plain file with the folder's name makes creating the folder fail. The download must end as
    // an error with code 0, since no HTTP status exists, and without a body request.
    WriteFile(folder / "patch", "a file where the folder should be");
    auto* downloader = Start("/file");
    ASSERT_TRUE(Finish(downloader));
    EXPECT_TRUE(downloader->IsError());
    EXPECT_EQ(Gets(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error, "下载" + server.Url("/file") + "失败, code:0, error:"), 1);
}

// The error page must not be mixed into the files. The partial file keeps its 3000 bytes, so a
// later try can resume from them, and the old target stays in use.
TEST_F(RHttpDownloaderTest, ABadReplyLeavesThePartialFileAndTheTarget) {
    struct Case {
        const char* path;
        const char* line;
    };
    const Case cases[] = {
        {"/broken", "code:500, error:HTTP/1.1 500 Internal Server Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        fs::create_directories(folder / "patch");
        WriteFile(temp, blob.substr(0, 3000));
        WriteFile(target, "the old file");
        log.Clear();
        auto* downloader = Start(c.path);
        ASSERT_TRUE(Finish(downloader));
        EXPECT_TRUE(downloader->IsError());
        EXPECT_TRUE(ReadFile(temp) == blob.substr(0, 3000));
        EXPECT_EQ(ReadFile(target), "the old file");
        EXPECT_EQ(Ranges().back(), "bytes=3000-");
        EXPECT_EQ(ClientLines(log, engine::LogType::Error),
                  std::vector<std::string>{"下载" + server.Url(c.path) + "失败, " + c.line});
        downloader->Dispose();
        Runtime().Step(0.05f);
    }
}

// The 404 already answers the size request, so the download ends there: the status is logged and
// no GET is sent.
TEST_F(RHttpDownloaderTest, AFailedSizeRequestSendsNoBodyRequest) {
    auto* downloader = Start("/missing");
    ASSERT_TRUE(Finish(downloader));
    EXPECT_TRUE(downloader->IsError());
    EXPECT_EQ(Gets(), 0);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(ClientLines(log, engine::LogType::Error),
              std::vector<std::string>{"下载" + server.Url("/missing") + "失败, code:404, error:HTTP/1.1 404 Not Found"});
}

TEST_F(RHttpDownloaderTest, ASilentServerTimesOut) {
    // The size request and the body request both give up after the time-out.
    for (const char* path : {"/silent", "/silent-get"}) {
        SCOPED_TRACE(path);
        log.Clear();
        double startedAt = engine::Time::RealtimeSinceStartupAsDouble();
        auto* downloader = Start(path, true, 1);
        ASSERT_TRUE(Finish(downloader, 0.002));
        EXPECT_TRUE(downloader->IsError());
        // The tiny tolerance absorbs rounding in the subtraction of two doubles. The upper bound
        // shows that the wait ends soon after the one-second time-out and does not hang on the
        // silent server.
        EXPECT_GE(engine::Time::RealtimeSinceStartupAsDouble() - startedAt, 1.0 - 1e-6);
        EXPECT_LT(engine::Time::RealtimeSinceStartupAsDouble() - startedAt, 3.0);
        EXPECT_EQ(log.Count(engine::LogType::Error, "error:Request timeout"), 1);
        EXPECT_FALSE(fs::exists(target));
        downloader->Dispose();
        Runtime().Step(0.05f);
    }
}

// Disposing an unfinished download must still release whoever waits for it, and it is reported as
// a failure.
TEST_F(RHttpDownloaderTest, DestroyingADownloadInFlightIsAFailure) {
    auto* waiter = engine::SceneObject::Create("waiter")->AddComponent<Waiter>();
    auto* downloader = Start("/silent-get");
    waiter->StartRoutine(waiter->Wait(downloader));
    // Waits until the body request has reached the server, so the disposal falls in the middle of
    // the transfer and not in the size request.
    ASSERT_TRUE(PumpFrames([&] { return Gets() == 1; }));
    Runtime().Step(0.05f);
    EXPECT_FALSE(waiter->done);

    downloader->Dispose();
    Runtime().Step(0.05f);
    Runtime().Step(0.05f);
    EXPECT_TRUE(waiter->done);
    std::string url = server.Url("/silent-get");
    EXPECT_EQ(ClientLines(log, engine::LogType::Log).back(), "[HttpDownloader]Not finish but destroy: " + url);
    EXPECT_EQ(ClientLines(log, engine::LogType::Error), std::vector<std::string>{"Load fail : " + url});
    // The temporary file is already there although the held server has sent no body bytes, and it
    // is left in place. The target was not created.
    EXPECT_TRUE(fs::exists(temp));
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
