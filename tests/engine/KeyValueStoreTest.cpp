/*
 * Checks that a key-value store shows its writes at once but keeps past closing only what was
 * flushed, and that it goes on working when its SQLite file is read-only, damaged or out of room.
 * The file tests mostly write and flush in an inner block, so that leaving the block closes the
 * store, then open the same path again to see what reached the disk. Errors are judged by counting
 * matching entries in the fixture's log, where an exact count also shows that nothing was reported
 * twice. The tests of the shared main store set the data folder first and then switch the mode.
 */
#include "engine/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/Application.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using engine::KeyValueStore;
using engine::LogType;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, so a comparison of two missing
// files would pass.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncation matters when the new content is shorter: without it the tail of the old file would
// remain behind it.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class KeyValueStoreTest : public WorldTest {
protected:
    TempFolder folder;
    // Initialised from folder, so it has to stay declared after it.
    std::string path = folder / "prefs.db";
};

TEST_F(KeyValueStoreTest, FlushedValuesSurviveReopeningAndLaterWritesDoNot) {
    // Keys and values are outside input: quotes, SQL and NUL bytes are plain data.
    const std::string oddKey = "k'); DROP TABLE prefs; --";
    // The length is given because the text holds a NUL: a, NUL, b, quote, c and apostrophe make 6
    // bytes. Built without it, the string would end after the a.
    const std::string oddText = std::string("a\0b\"c'", 6);
    {
        auto store = KeyValueStore::OpenFile(path);
        store->SetInt("int", -7);
        store->SetFloat("float", 0.1f);
        // SQLite stores a bound NaN as NULL, so this value is lost unless the store treats it
        // specially. It is checked with isnan below because NaN never equals itself.
        store->SetFloat("nan", std::nanf(""));
        store->SetString("text", "h\xC3\xA9llo");
        store->SetString(oddKey, oddText);
        store->SetInt("gone", 1);
        ASSERT_TRUE(store->Flush());
        // A delete waits for a flush just as a write does, so the key is back after reopening.
        store->DeleteKey("gone");
        store->SetInt("int", 99);  // after the last flush: lost on close
        store->SetString("late", "x");
        EXPECT_EQ(store->GetInt("int"), 99);
        EXPECT_TRUE(store->HasPendingWrites());
    }
    auto store = KeyValueStore::OpenFile(path);
    EXPECT_EQ(store->GetInt("int"), -7);
    // Exact equality is right here: a float widened to a double and narrowed again comes back
    // unchanged.
    EXPECT_EQ(store->GetFloat("float"), 0.1f);
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetString("text"), "h\xC3\xA9llo");
    EXPECT_EQ(store->GetString(oddKey), oddText);
    EXPECT_TRUE(store->HasKey("gone"));
    EXPECT_FALSE(store->HasKey("late"));
    EXPECT_FALSE(store->HasPendingWrites());
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(KeyValueStoreTest, ReadsSeeWritesAtOnceAndAKeyHoldsOneKind) {
    auto store = KeyValueStore::OpenMemory();
    store->SetString("k", "text");
    // Reading a key as another kind gives the caller's default; the text is neither converted nor
    // removed.
    EXPECT_EQ(store->GetInt("k", 5), 5);
    EXPECT_EQ(store->GetFloat("k", 1.5f), 1.5f);
    store->SetInt("k", 3);  // a new kind replaces the old value
    EXPECT_EQ(store->GetString("k", "none"), "none");
    EXPECT_EQ(store->GetInt("k", 5), 3);
    EXPECT_EQ(store->GetInt("absent", 8), 8);

    store->DeleteKey("k");
    EXPECT_FALSE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", 5), 5);
}

TEST_F(KeyValueStoreTest, DeleteAllThenWritesCommitTogether) {
    {
        auto store = KeyValueStore::OpenFile(path);
        store->SetInt("old1", 1);
        store->SetInt("old2", 2);
        store->SetInt("kept", 3);
        ASSERT_TRUE(store->Flush());
        // The clear and the writes after it go out in one flush, so their order must be kept. From
        // old1, old2 and kept=3 the file must end with kept=4 alone; a clear applied last would
        // lose that value too.
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("old1"));
        store->SetInt("kept", 4);
        store->SetInt("new", 5);
        // Set and deleted between two flushes, so this key must leave no trace in the file.
        store->DeleteKey("new");
        ASSERT_TRUE(store->Flush());
    }
    auto store = KeyValueStore::OpenFile(path);
    EXPECT_FALSE(store->HasKey("old1"));
    EXPECT_FALSE(store->HasKey("old2"));
    EXPECT_FALSE(store->HasKey("new"));
    EXPECT_EQ(store->GetInt("kept"), 4);
}

TEST_F(KeyValueStoreTest, AFlushSurvivesAKilledProcessAndLaterWritesAreGone) {
    // Longer than a default 4096-byte SQLite page, so the value has to be spread over several
    // pages.
    const std::string save(20000, 's');
    // The child sends one byte through this pipe once its flush has returned, which tells the
    // parent when it may kill.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ends the child if the test process itself dies before reaching its kill.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(ready[0]);
        auto store = KeyValueStore::OpenFile(path);
        store->SetString("save", save);
        store->SetInt("level", 12);
        bool flushed = store->Flush();
        store->SetInt("level", 13);
        store->SetString("unsaved", "x");
        char answer = flushed ? 'y' : 'n';
        // _exit skips exit handlers and destructors, so the child neither closes the store nor
        // runs the rest of the test program.
        if (write(ready[1], &answer, 1) != 1) _exit(2);
        for (;;) pause();  // killed here, with writes pending
    }
    // The parent has to drop its own write end: otherwise read would block forever if the child
    // died without answering, instead of returning 0.
    close(ready[1]);
    char answer = 0;
    ssize_t got = read(ready[0], &answer, 1);
    close(ready[0]);
    // Killed whatever the answer, so that no child outlives the test.
    kill(child, SIGKILL);
    int status = 0;
    // Reaping comes before the checks on the answer, which may return early, and before the
    // reopening, so that the child's hold on the file is gone by then.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that left through _exit(2) fails here, since it ended by itself and not by the
    // signal.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_EQ(got, 1);
    ASSERT_EQ(answer, 'y');

    auto store = KeyValueStore::OpenFile(path);
    EXPECT_EQ(store->GetString("save"), save);
    EXPECT_EQ(store->GetInt("level"), 12);
    EXPECT_FALSE(store->HasKey("unsaved"));
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(KeyValueStoreTest, AHealthyStoreInAReadOnlyFolderIsReadAndNeverWritten) {
    {
        auto store = KeyValueStore::OpenFile(path);
        store->SetInt("Level", 42);
        store->SetString("Name", "kept");
        ASSERT_TRUE(store->Flush());
    }
    const std::string before = ReadBytes(path);
    // Root writes through permission bits, so the folder becomes a read-only mount of its own,
    // in a mount namespace that ends with this test's process.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(folder.Path().c_str(), folder.Path().c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, folder.Path().c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        GTEST_SKIP() << "no read-only mount can be made here: " << std::strerror(errno);
    // Proves that the mount took effect: access refuses writing on a read-only file system even to
    // root.
    ASSERT_NE(::access(folder.Path().c_str(), W_OK), 0);

    // Sorted because directory iteration has no fixed order, which would make two equal listings
    // compare unequal.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder.Path())) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto namesBefore = names();
    {
        auto store = KeyValueStore::OpenFile(path);
        EXPECT_EQ(store->GetInt("Level"), 42) << "the player's progress was read";
        EXPECT_EQ(store->GetString("Name"), "kept");
        EXPECT_EQ(log.Count(LogType::Error, "may not be written; it was read, and the writes of this run stay in memory"), 1);
        store->SetInt("Level", 43);
        // Succeeds although nothing can reach the disk: in this state the new values are held in
        // memory, and the byte comparison below shows the file untouched.
        EXPECT_TRUE(store->Flush());
        EXPECT_EQ(store->GetInt("Level"), 43);
    }
    EXPECT_EQ(names(), namesBefore) << "nothing beside the file was made or moved";
    // Compared inside EXPECT_TRUE so that a failure does not print the whole binary file.
    EXPECT_TRUE(ReadBytes(path) == before);
    ::umount2(folder.Path().c_str(), MNT_DETACH);
}

TEST_F(KeyValueStoreTest, AStoreOnAFullDiskIsReadAndItsFileKept) {
    // A small disk of its own, in a mount namespace that ends with this test's process.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.Path().c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no small disk can be mounted here: " << std::strerror(errno);
    {
        auto store = KeyValueStore::OpenFile(path);
        store->SetInt("Level", 42);
        store->SetString("Name", "kept");
        ASSERT_TRUE(store->Flush());
    }
    const std::string before = ReadBytes(path);
    {
        std::ofstream fill(folder / "fill", std::ios::binary);
        const std::string block(4096, 'x');
        // Flushing after each block brings the write failure out at once instead of leaving it in
        // the stream's buffer. The bound of 1000 blocks, about 4 MB, is far above the 256k disk
        // and only stops a loop that never fails.
        for (int i = 0; i < 1000 && fill.write(block.data(), block.size()) && fill.flush(); ++i) {
        }
    }
    ASSERT_LT(fs::space(folder.Path()).available, 4096u) << "the disk is full";

    {
        auto store = KeyValueStore::OpenFile(path);
        EXPECT_EQ(store->GetInt("Level"), 42) << "the player's progress was read";
        EXPECT_EQ(store->GetString("Name"), "kept");
        EXPECT_EQ(log.Count(LogType::Error, "cannot be opened for writing"), 1);
        EXPECT_EQ(log.Count(LogType::Error, "the writes of this run stay in memory"), 1);
        // One match for each phrase and one error in total mean that both phrases stand in the
        // same message.
        EXPECT_EQ(log.Count(LogType::Error), 1) << "said once";
        store->SetInt("Level", 43);
        EXPECT_TRUE(store->Flush());
        EXPECT_EQ(store->GetInt("Level"), 43);
        EXPECT_EQ(log.Count(LogType::Error), 1);
    }
    EXPECT_FALSE(fs::exists(path + ".damaged")) << "a whole file is no damaged one";
    EXPECT_TRUE(ReadBytes(path) == before);

    // Once there is room again, the next run writes to the same file.
    fs::remove(folder / "fill");
    {
        auto store = KeyValueStore::OpenFile(path);
        // Still 42: the 43 of the run on the full disk was never written.
        EXPECT_EQ(store->GetInt("Level"), 42);
        store->SetInt("Level", 44);
        ASSERT_TRUE(store->Flush());
    }
    EXPECT_EQ(KeyValueStore::OpenFile(path)->GetInt("Level"), 44);
    ::umount2(folder.Path().c_str(), MNT_DETACH);
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsKeptAsideAndAFreshStoreOpens) {
    // A healthy database, then its second page overwritten: a damaged file of the right kind.
    std::string damagedPage;
    {
        auto store = KeyValueStore::OpenFile(path);
        // 200 values of 100 bytes give at least 20000 bytes, enough for the file to reach past its
        // second page.
        for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(store->Flush());
    }
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 8192u);
    damagedPage = bytes;
    // Bytes 4096 to 8191 are replaced, while the first page with the SQLite header stays intact.
    // The damage therefore does not show in the header.
    for (std::size_t i = 4096; i < 8192; ++i) damagedPage[i] = '\xA5';

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not a database", "this is not a database, only some text"},
        {"damaged page", damagedPage},
        {"one byte", "x"},
        {"shorter than a page", bytes.substr(0, 511)},
        {"cut short", bytes.substr(0, 5000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // Removes what the previous case kept aside; with that still there, this case's file would
        // get a numbered name and the checks below would miss it.
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        WriteBytes(path, c.bytes);
        {
            auto store = KeyValueStore::OpenFile(path);
            EXPECT_EQ(log.Count(LogType::Error, "kept aside as " + path + ".damaged"), 1);
            EXPECT_EQ(ReadBytes(path + ".damaged"), c.bytes);
            EXPECT_EQ(store->Path(), path);
            // Nothing is salvaged from the old file, even where most of its pages are intact.
            EXPECT_FALSE(store->HasKey("key0"));
            store->SetInt("after", 1);
            ASSERT_TRUE(store->Flush());
        }
        auto store = KeyValueStore::OpenFile(path);
        EXPECT_EQ(store->GetInt("after"), 1);
        // Still the single error of the first opening, so the replacement file was accepted
        // without complaint.
        EXPECT_EQ(log.Count(LogType::Error), 1);
    }

    // A second damaged file does not overwrite the first one kept aside.
    WriteBytes(path, "garbage again");
    // The returned store is dropped at once; opening alone is what moves the bad file.
    KeyValueStore::OpenFile(path);
    // The folder was not emptied after the loop, so this is the file of its last case, the one cut
    // to 5000 bytes.
    EXPECT_EQ(ReadBytes(path + ".damaged"), bytes.substr(0, 5000));
    EXPECT_EQ(ReadBytes(path + ".damaged-2"), "garbage again");
}

TEST_F(KeyValueStoreTest, AFileThatGoesBadWhileOpenIsReplacedWithEveryValueAtTheNextFlush) {
    auto store = KeyValueStore::OpenFile(path);
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Flush());
    // Another connection moves the journal into the file, so the next flush reads the file itself.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Opened for both reading and writing so that the file is overwritten in place and not
    // truncated or replaced; the open store still refers to this same file. The temporary stream
    // closes at the end of the statement, which puts the bytes in the file before the next flush.
    std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << std::string(8192, 'x');

    store->SetInt("b", 2);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(log.Count(LogType::Error, "kept aside as " + path + ".damaged"), 1);
    // Closes the old store before the path is opened again. Assigning directly would open the
    // second store while the first still lived.
    store.reset();
    store = KeyValueStore::OpenFile(path);
    // This value was flushed before the damage, so finding it shows that the flush wrote the whole
    // content again and not just the pending b.
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_EQ(store->GetInt("b"), 2);
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(KeyValueStoreTest, WritersOnSeveralThreadsLoseNothing) {
    auto key = [](int t, int i) { return std::to_string(t) + "_" + std::to_string(i); };
    auto store = KeyValueStore::OpenFile(path);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&store, &key, t] {
            for (int i = 0; i < 50; ++i) {
                store->SetInt(key(t, i), i);
                // Flushes after i = 9, 19, 29, 39 and 49, so each thread's last write is followed
                // by a flush of its own while other threads may still be writing.
                if (i % 10 == 9) store->Flush();
            }
        });
    // The threads use store by reference, so they must have ended before it is reset.
    for (auto& thread : threads) thread.join();
    store.reset();
    store = KeyValueStore::OpenFile(path);
    // The default of -1 is never written, so a lost key cannot pass for the stored value 0.
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 50; ++i) EXPECT_EQ(store->GetInt(key(t, i), -1), i);
}

TEST_F(KeyValueStoreTest, TheMainStoreLivesInThePersistentDataFolderAndQuitFlushesIt) {
    // Has to come before SetMode, which opens the main store in the persistent data folder.
    folder.UseAsDataFolders();
    KeyValueStore::SetMode(engine::StoreMode::File);
    KeyValueStore::Main()->SetInt("KEY_SHAKE_SWITCH", 0);
    EXPECT_EQ(KeyValueStore::Main()->Path(), engine::Application::PersistentDataPath() + "/" + KeyValueStore::FileName);
    // No Flush is called in this test, so the value can reach the disk only through Quit.
    Runtime().Quit();

    KeyValueStore::SetMode(engine::StoreMode::File);  // reopens, as the next run would
    // The default differs from the stored 0, so a missing key would fail.
    EXPECT_EQ(KeyValueStore::Main()->GetInt("KEY_SHAKE_SWITCH", 1), 0);

    // Tests run on a fresh store in memory.
    KeyValueStore::ResetForTests();
    // A store in memory has an empty path.
    EXPECT_EQ(KeyValueStore::Main()->Path(), "");
    EXPECT_FALSE(KeyValueStore::Main()->HasKey("KEY_SHAKE_SWITCH"));
}

TEST_F(KeyValueStoreTest, WithoutADataFolderTheMainStoreStaysInMemory) {
    engine::Application::SetPersistentDataPath("");
    KeyValueStore::SetMode(engine::StoreMode::File);
    auto store = KeyValueStore::Main();
    EXPECT_EQ(log.Count(LogType::Error, "persistent data folder is not set"), 1);
    store->SetInt("a", 1);
    // With no file behind it, a flush still reports success.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->GetInt("a"), 1);
}

}  // namespace
