/*
 * Runs the log manager against real files in a temporary folder: writing one file per kind,
 * rolling over at the size limit, moving, deleting and compressing. A line goes to the current
 * file of its kind, and once that file is past the limit it is renamed with a counter; archiving
 * then moves the whole folder away, compresses each file and restarts the counters. The data
 * folders must be redirected before anything is written. Throughout, logs is the manager under
 * test, while log comes from the base fixture and holds what reached the engine's log.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "game/core/FileUtils.h"
#include "game/core/LZMAFile.h"
#include "game/core/PathUtils.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/log/LogManager.h"
#include "tests/game/frame/time/ClockFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

class LogFilesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The redirection comes before the first use of the manager, so the paths it works with
        // lie in the temporary folder.
        folder.UseAsDataFolders();
        logs = LogManager::Instance();
    }
    // A file that cannot be opened reads as an empty string, so tests that care whether it exists
    // must check that separately.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The messages ("m<thread>-<n>") found in a log file, in file order.
    static std::vector<std::string> Messages(const std::string& path) {
        std::vector<std::string> out;
        std::istringstream in(Read(path));
        for (std::string line; std::getline(in, line);) {
            // The first "] " closes the kind, so "<stamp> [Warning] m0-1" yields "m0-1". Lines
            // without it, such as the empty trace line after each message, are skipped.
            auto at = line.find("] ");
            if (at != std::string::npos) out.push_back(line.substr(at + 2));
        }
        return out;
    }
    TempFolder folder;
    LogManager* logs = nullptr;
};

TEST_F(LogFilesTest, OneFilePerKindInTheLogFolderInTheLineForm) {
    logs->OutPutLog("bad thing", "at Frame()", ClientLogType::Error);
    logs->OutPutLog("note", "", ClientLogType::Log);
    // 5 is not one of the kinds; the set of file names below shows that no file is made for it.
    logs->OutPutLog("ignored", "", static_cast<ClientLogType>(5));
    const std::string dir = PathUtils::PersistentDataPath() + "/log/";
    std::string error = Read(dir + "Error.log");
    // "MM/dd/yyyy HH:mm:ss [Error] bad thing\nat Frame()\n"
    ASSERT_GT(error.size(), 20u);
    // The stamp takes 10 characters for the date, a space and 8 for the time, 19 in all. It is cut
    // off because it changes from run to run.
    EXPECT_EQ(error.substr(19), " [Error] bad thing\nat Frame()\n");
    EXPECT_EQ(Read(dir + "Log.log").substr(19), " [Log] note\n\n");
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"Error.log", "Log.log"}));
}

TEST_F(LogFilesTest, RollsOverPastOneMebibyteFromManyThreadsWithoutLosingALine) {
    // Each line is 1036 to 1038 bytes: 30 for stamp and kind, 4 to 6 for the label, 1000 for the
    // payload and two new lines. The 2800 lines make about 2.9 million bytes, which is past two
    // limits of 1048576 but short of a third.
    const std::string payload(1000, 'x');
    constexpr int kThreads = 4;
    constexpr int kLines = 700;  // about 2.8 MB in all: two roll-overs
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int n = 0; n < kLines; ++n)
                logs->OutPutLog("m" + std::to_string(t) + "-" + std::to_string(n) + payload, "", ClientLogType::Warning);
        });
    for (auto& th : threads) th.join();

    const std::string dir = PathUtils::PersistentDataPath() + "/log/";
    ASSERT_TRUE(fs::exists(dir + "Warning_0.log"));
    ASSERT_TRUE(fs::exists(dir + "Warning_1.log"));
    EXPECT_FALSE(fs::exists(dir + "Warning_2.log"));
    for (const char* rolled : {"Warning_0.log", "Warning_1.log"}) {
        // Moved by the line that took it past the limit, so it is just over it.
        EXPECT_GT(fs::file_size(dir + rolled), LogManager::LogFileMaxSize);
        // The overshoot is at most the one line that crossed the limit, about 1038 bytes, so 1100
        // leaves a little room.
        EXPECT_LT(fs::file_size(dir + rolled), LogManager::LogFileMaxSize + 1100);
    }
    EXPECT_LE(fs::file_size(dir + "Warning.log"), LogManager::LogFileMaxSize);

    // A multiset keeps duplicates, so a line written twice would show up in the counts as well as
    // a lost one.
    std::multiset<std::string> seen;
    for (const char* name : {"Warning_0.log", "Warning_1.log", "Warning.log"})
        for (const std::string& m : Messages(dir + name)) seen.insert(m.substr(0, m.find('x')));
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kLines));
    for (int t = 0; t < kThreads; ++t)
        for (int n = 0; n < kLines; ++n)
            ASSERT_EQ(seen.count("m" + std::to_string(t) + "-" + std::to_string(n)), 1u) << t << "-" << n;
}

TEST_F(LogFilesTest, AFileOfExactlyOneMebibyteStaysAndTheNextLineMovesIt) {
    const std::string dir = PathUtils::PersistentDataPath() + "/log/";
    logs->OutPutLog("", "", ClientLogType::Assert);
    // This size is taken off twice below: once for the line already in the file and once for the
    // stamp, kind and new lines of the long message itself.
    const std::uintmax_t lineSize = fs::file_size(dir + "Assert.log");  // stamp, kind and two new lines
    // Top the file up to exactly the limit with one long message.
    logs->OutPutLog(std::string(LogManager::LogFileMaxSize - 2 * lineSize, 'y'), "", ClientLogType::Assert);
    ASSERT_EQ(fs::file_size(dir + "Assert.log"), LogManager::LogFileMaxSize);
    EXPECT_FALSE(fs::exists(dir + "Assert_0.log"));
    // The limit has to be exceeded, not just reached. This line is still written to the full file,
    // which is then renamed, so there is no Assert.log until the next message creates one.
    logs->OutPutLog("over", "", ClientLogType::Assert);
    EXPECT_TRUE(fs::exists(dir + "Assert_0.log"));
    EXPECT_FALSE(fs::exists(dir + "Assert.log"));
    logs->OutPutLog("fresh", "", ClientLogType::Assert);
    EXPECT_EQ(Messages(dir + "Assert.log"), (std::vector<std::string>{"fresh"}));
}

TEST_F(LogFilesTest, AnUnwritableLogFolderCostsTheLineAndOneExceptionLine) {
    // The data folder is made first, so that a plain file can take the name the log folder needs.
    fs::create_directories(PathUtils::PersistentDataPath());
    FileUtils::WriteAllLines(PathUtils::PersistentDataPath() + "/log", {"a file where the folder should be"});
    logs->OutPutLog("lost", "", ClientLogType::Error);
    // The failed write does not throw to the caller; it is reported once through the engine's log.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
    EXPECT_TRUE(fs::is_regular_file(PathUtils::PersistentDataPath() + "/log"));
}

TEST_F(LogFilesTest, OnlyTheFiveLogFilesHaveLocks) {
    const std::string dir = PathUtils::PersistentDataPath() + "/log/";
    EXPECT_NE(logs->GetLogLocker(dir + "Exception.log"), nullptr);
    EXPECT_NE(logs->GetLogLocker(dir + "Error.log"), logs->GetLogLocker(dir + "Log.log"));
    // The lookup goes by the full path of a current log file. A rolled file, or the right name in
    // another folder, has no lock and gives null.
    EXPECT_EQ(logs->GetLogLocker(dir + "Error_0.log"), nullptr);
    EXPECT_EQ(logs->GetLogLocker(PathUtils::PersistentDataPath() + "/Error.log"), nullptr);
    EXPECT_EQ(logs->GetLogLocker(dir + "watchLog.txt"), nullptr);
}

TEST_F(LogFilesTest, FileAndFolderOperations) {
    const std::string a = folder / "a", b = folder / "b";
    LogManager::DirectoryCreate(a);
    FileUtils::WriteAllLines(a + "/one.txt", {"new"});
    FileUtils::WriteAllLines(a + "/two.txt", {"two"});
    fs::create_directories(a + "/sub");
    LogManager::DirectoryCreate(b);
    FileUtils::WriteAllLines(b + "/one.txt", {"old"});

    LogManager::DirectoryCopy(a, b);
    EXPECT_EQ(Read(b + "/one.txt"), "old\n");  // never overwritten
    EXPECT_EQ(Read(b + "/two.txt"), "two\n");
    EXPECT_FALSE(fs::exists(b + "/sub"));  // files only

    // Folder c does not exist yet; the move creates it.
    logs->FileMove(b + "/one.txt", folder / "c/moved.txt");
    EXPECT_EQ(Read(folder / "c/moved.txt"), "old\n");
    logs->FileMove(folder / "c/missing.txt", folder / "c/moved.txt");  // nothing for a missing source
    EXPECT_EQ(Read(folder / "c/moved.txt"), "old\n");
    logs->FileMove(b + "/two.txt", folder / "c/moved.txt");  // replaces the target
    EXPECT_EQ(Read(folder / "c/moved.txt"), "two\n");
    logs->FileDelete(folder / "c/moved.txt");
    // Deleting a file that is already gone does nothing, and the last check of this test shows
    // that it logs no exception either.
    logs->FileDelete(folder / "c/moved.txt");
    EXPECT_FALSE(fs::exists(folder / "c/moved.txt"));

    LogManager::DirectoryMove(b, folder / "d");
    EXPECT_FALSE(fs::exists(b));
    EXPECT_TRUE(fs::is_directory(folder / "d"));
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

TEST_F(LogFilesTest, LogZipFolder) {
    // A missing zip folder gives nullopt, and asking for it leaves nothing in the log.
    EXPECT_FALSE(logs->GetLogZipFiles().has_value());
    EXPECT_TRUE(log.Entries().empty());
    FileUtils::WriteAllLines(logs->LogZipStorePath() + "x.log.lzma", {"z"});
    auto files = logs->GetLogZipFiles();
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(files->size(), 1u);
    // The folder itself is removed along with its files, which brings back the nullopt of the
    // start.
    logs->DeleteLogZipFiles();
    EXPECT_FALSE(fs::exists(logs->LogZipStorePath()));
    EXPECT_FALSE(logs->GetLogZipFiles().has_value());
}

TEST_F(LogFilesTest, TheLogFolderMovesIntoACacheOnAnotherFileSystem) {
    TempFolder shm("/dev/shm");
    struct stat data{}, cache{};
    ASSERT_EQ(::stat(folder.Path().c_str(), &data), 0);
    ASSERT_EQ(::stat(shm.Path().c_str(), &cache), 0);
    // A plain rename cannot cross file systems, so the test only means something when the two
    // device numbers differ; otherwise it is skipped.
    if (data.st_dev == cache.st_dev) GTEST_SKIP() << "/dev/shm is on the same file system here";
    engine::Application::SetTemporaryCachePath(shm.Path());
    logs->OutPutLog("an error", "", ClientLogType::Error);
    const std::string dir = PathUtils::PersistentDataPath() + "/log/";
    const std::string before = Read(dir + "Error.log");

    const std::string moved = logs->MoveLogDirectory();
    // The returned path is a new folder directly inside the cache, and the log folder at the old
    // place is gone.
    EXPECT_EQ(fs::path(moved).parent_path().generic_string(), shm.Path());
    EXPECT_EQ(Read(moved + "/Error.log"), before);
    EXPECT_FALSE(fs::exists(dir));
}

TEST_F(LogFilesTest, ArchiveCompressesEveryLogFileIntoTheZipFolderAndRestartsTheCounters) {
    logs->OutPutLog("first error", "", ClientLogType::Error);
    // This line lands in the same file as the first error and takes it past the limit. Error.log
    // is thereby renamed, which is why the archive holds Error_0 and no Error.
    logs->OutPutLog(std::string(LogManager::LogFileMaxSize, 'e'), "", ClientLogType::Error);  // rolls to Error_0
    logs->OutPutLog("a warning", "trace", ClientLogType::Warning);
    const std::string dir = PathUtils::PersistentDataPath() + "/log/";
    // Both contents are read now because archiving removes the folder, and they are needed to
    // compare with the unpacked files.
    const std::string rolled = Read(dir + "Error_0.log");
    const std::string warning = Read(dir + "Warning.log");

    struct Host : engine::Script {};
    engine::SceneObject::Create("host")->AddComponent<Host>();
    ContextEntranceUtils::StaticStartRoutine(logs->CompressAllLogFiles());
    // The compression is a routine that advances with the runtime, so its results are checked only
    // after these steps.
    Runtime().Step(0.05f);
    Runtime().Step(0.05f);

    EXPECT_FALSE(fs::exists(dir));
    auto files = logs->GetLogZipFiles();
    ASSERT_TRUE(files.has_value());
    std::set<std::string> names;
    for (const auto& f : *files) names.insert(fs::path(f).filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"Error_0.log.lzma", "Warning.log.lzma"}));
    ASSERT_TRUE(LZMAFile::DeCompress(logs->LogZipStorePath() + "Error_0.log.lzma", folder / "e.log"));
    EXPECT_EQ(Read(folder / "e.log"), rolled);
    ASSERT_TRUE(LZMAFile::DeCompress(logs->LogZipStorePath() + "Warning.log.lzma", folder / "w.log"));
    EXPECT_EQ(Read(folder / "w.log"), warning);
    // The moved folder is gone from the temporary cache folder.
    for (const auto& e : fs::directory_iterator(engine::Application::TemporaryCachePath()))
        EXPECT_FALSE(e.is_directory()) << e.path();

    // The counters start again, so the next roll-over is Error_0 once more.
    logs->OutPutLog(std::string(LogManager::LogFileMaxSize + 1, 'e'), "", ClientLogType::Error);
    // One message longer than the limit is enough to roll a new file. Had the counter run on, it
    // would be called Error_1.
    EXPECT_TRUE(fs::exists(dir + "Error_0.log"));
}

}  // namespace

namespace {

class LogFileToolsTest : public ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        folder.UseAsDataFolders();
    }
    TempFolder folder;
};

TEST_F(LogFileToolsTest, TheTemporaryFileIsNamedByTheLocalTimeAndOpen) {
    // In a POSIX zone string the offset counts westward, so CST-8 is eight hours ahead of UTC and
    // 05:06:07 becomes 13:06:07 in the file name.
    UseZone("CST-8");
    PinUtc(2026, 3, 4, 5, 6, 7);
    std::unique_ptr<LogManager::TempFile> file = LogManager::GetTempFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path, folder / "cache/20260304130607.log");
    file->stream << "line";
    // Closing flushes the buffered text, so the second stream can read it.
    file->stream.close();
    std::ifstream in(file->path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "line");
    EXPECT_EQ(LogManager::MergeAllLogFileIntoOne(file->path), "");
}

TEST_F(LogFileToolsTest, TheDrawCallReportIsItsHeaderAndTheListedLines) {
    LogManager* logs = LogManager::Instance();
    // The first part of each entry is only its key; the report holds the second part, already
    // separated by tabs, one line per entry below the header.
    logs->DrawCallList = {{"Home", "Home\t3\t9"}, {"Shop", "Shop\t2\t4"}};
    logs->outPutDrawCallLog();
    auto lines = FileUtils::ReadAllLines(logs->LogStorePath() + "DrawCallList.csv");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 3u);
    // Searching backwards from position 0 can only match at the start, so this checks a prefix and
    // leaves the remaining columns open.
    EXPECT_EQ((*lines)[0].rfind("预设体名字\tsetPassCalls\tTotal DrawCall\t", 0), 0u) << (*lines)[0];
    EXPECT_EQ((*lines)[2], "Shop\t2\t4");
}

}  // namespace
