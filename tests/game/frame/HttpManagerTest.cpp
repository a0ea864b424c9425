/*
 * Runs the log upload against a local HTTPS server and compares what the server received with what
 * is left on disk. The tests lay out archives of chosen ages and pass the address through an
 * environment variable; RunUpload() then pumps frames until the upload routine has ended. The
 * server answers on a thread of its own, so the handler and the reading helpers share the list of
 * uploads under a mutex.
 */
#include "game/frame/HttpManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/WebRequest.h"
#include "game/core/FileUtils.h"
#include "game/core/Version.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LocalHttpsServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

struct Upload {
    // The handler fills these by position, and as they are all strings, a changed order would
    // compile and mix up the values.
    std::string fileName, contentType, bytes, version, platform, udid, user;
};

class HttpManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        tls.Routes().Post("/upload", [this](const httplib::Request& req, httplib::Response& res) {
            const httplib::MultipartFormData file = req.get_file_value("file");
            std::lock_guard lock(mutex);
            // Recorded before the failure is decided, so a refused try also shows up in
            // SentNames().
            uploads.push_back({file.filename, file.content_type, file.content, req.get_file_value("version").content,
                               req.get_file_value("platform").content, req.get_file_value("udid").content,
                               req.get_file_value("user").content});
            // The first try of one archive fails on the server's side.
            if (file.filename == failOnce) {
                // Cleared on its first use, so the next try of the same archive is accepted.
                failOnce.clear();
                res.status = 500;
            }
        });
        tls.Start();
        // Lets the web requests verify the local server's certificate against the CA file that
        // comes with it.
        engine::WebRequest::SetCaFile(tls.CaFile());
        // Routines need an active behaviour to run on, and this fixture has no game root; any
        // script will be adopted.
        engine::SceneObject::Create("host")->AddComponent<Host>();
        logs = LogManager::Instance();
    }
    void TearDown() override {
        // The environment belongs to the process, so the address would otherwise carry over into
        // later tests.
        unsetenv("TILEGAME_LOG_UPLOAD_URL");
        // Stopped before the rest is torn down, as the handler writes to members of this fixture.
        tls.Stop();
        WorldTest::TearDown();
    }

    struct Host : engine::Script {};

    // An archive in the log-zip folder, `age` hours old.
    std::string Archive(const std::string& name, int age) {
        LogManager::DirectoryCreate(logs->LogZipStorePath());
        const std::string path = logs->LogZipStorePath() + name;
        // The temporary stream is closed at the end of this statement. The age must be set after
        // that, since a later write would make the file new again.
        std::ofstream(path, std::ios::binary) << "bytes of " << name;
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(age));
        return path;
    }
    std::vector<std::string> ZipNames() {
        std::vector<std::string> names;
        if (auto files = logs->GetLogZipFiles())
            for (const auto& f : *files) names.push_back(fs::path(f).filename().string());
        return names;
    }
    std::vector<std::string> SentNames() {
        std::lock_guard lock(mutex);
        std::vector<std::string> names;
        for (const Upload& u : uploads) names.push_back(u.fileName);
        return names;
    }
    void RunUpload() {
        HttpManager http;
        engine::RoutineHandle run = ContextEntranceUtils::StaticStartRoutine(http.WWWUpload());
        // A failed ASSERT leaves only this helper, not the test that called it. The pump also
        // keeps the local manager alive while its routine runs.
        ASSERT_TRUE(PumpFrames([&] { return !run.IsRunning(); }));
    }

    TempFolder folder;
    LocalHttpsServer tls;
    LogManager* logs = nullptr;
    std::mutex mutex;
    std::vector<Upload> uploads;
    std::string failOnce;
};

TEST_F(HttpManagerTest, TheNewestFiveArchivesGoLastFirstAndOnlyTheSentOnesAreDeleted) {
    // The ages run from 10 hours for a0 down to 5 hours for a5, so a higher number means a newer
    // archive.
    for (int i = 0; i < 6; ++i) Archive("a" + std::to_string(i) + ".log.lzma", 10 - i);
    // A log file still in the log folder is archived first and so is the newest.
    LogManager::DirectoryCreate(logs->LogStorePath());
    std::ofstream(logs->LogStorePath() + "Error.log") << "an error line\n";
    setenv("TILEGAME_LOG_UPLOAD_URL", tls.Url("/upload").c_str(), 1);
    failOnce = "a5.log.lzma";

    RunUpload();
    // Seven archives are waiting and five go out in one run, so the two oldest, a1 and a0, are not
    // tried.
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"Error.log.lzma", "a5.log.lzma", "a4.log.lzma", "a3.log.lzma",
                                                     "a2.log.lzma"}));
    // a0 and a1 were beyond the five and a5 was refused; the four accepted ones are gone.
    EXPECT_EQ(ZipNames(), (std::vector<std::string>{"a0.log.lzma", "a1.log.lzma", "a5.log.lzma"}));
    EXPECT_EQ(log.Count(engine::LogType::Error, "Failed to upload file[" + logs->LogZipStorePath() + "a5.log.lzma] from [" +
                                                    tls.Url("/upload") + " because HTTP/1.1 500"),
              1);
    {
        std::lock_guard lock(mutex);
        // Third in the order of arrival, after Error and a5.
        const Upload& a4 = uploads[2];
        EXPECT_EQ(a4.contentType, "lzma");
        EXPECT_EQ(a4.bytes, "bytes of a4.log.lzma");
        EXPECT_EQ(a4.version, Version::GetAppVersion());
    }

    // The next run tries the one that failed again, with the rest, still newest first.
    uploads.clear();
    RunUpload();
    EXPECT_EQ(SentNames(), (std::vector<std::string>{"a5.log.lzma", "a1.log.lzma", "a0.log.lzma"}));
    EXPECT_TRUE(ZipNames().empty());
}

TEST_F(HttpManagerTest, AnEmptyOrPlainAddressSendsNothingAndKeepsEverything) {
    const std::string archive = Archive("kept.log.lzma", 1);
    LogManager::DirectoryCreate(logs->LogStorePath());
    std::ofstream(logs->LogStorePath() + "Error.log") << "an error line\n";
    // In turn: no address, an unencrypted one, another scheme, and the right scheme without a
    // host.
    for (const std::string& address : {std::string(), std::string("http://127.0.0.1:1/upload"),
                                       std::string("ftp://127.0.0.1/upload"), std::string("https://")}) {
        SCOPED_TRACE(address);
        // The empty entry stands for a variable that is not set at all.
        if (address.empty()) unsetenv("TILEGAME_LOG_UPLOAD_URL");
        else setenv("TILEGAME_LOG_UPLOAD_URL", address.c_str(), 1);
        // Each address must produce exactly one error of its own, so the lines of the previous
        // pass have to go.
        log.Clear();
        RunUpload();
        EXPECT_EQ(log.Count(engine::LogType::Error, "UploadLogFiles: "), 1);
        EXPECT_TRUE(SentNames().empty());
        EXPECT_TRUE(fs::exists(archive));
        // The log file is not even archived, unlike in a run with a usable address.
        EXPECT_TRUE(fs::exists(logs->LogStorePath() + "Error.log"));
    }
}

}  // namespace
