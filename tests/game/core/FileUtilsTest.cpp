/*
 * Exercises the file helpers on a real file system inside a temporary folder that also serves as
 * the application's data folders. Raw and PutRaw go around the helpers, so the exact bytes on
 * disk, byte order marks included, can be set up and compared. Three outcomes are kept apart
 * throughout: a missing source is quietly ignored or read as empty, a refusal by the file system
 * reaches the caller as filesystem_error, and neither logs an error. Names lists a folder to prove
 * that writes and failed replacements leave nothing extra behind.
 */
#include "game/core/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "game/core/PathUtils.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public WorldTest {
protected:
    // The base set-up runs first, then the data folders are pointed at the temporary folder;
    // GetTempFileName is later expected to work in its cache subfolder.
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
    }

    // Reads in binary mode and decodes nothing, so marks and line ends stay visible to the
    // comparison.
    static std::string Raw(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Creates the parent folders itself, so a test can name a deep path without first relying on
    // the helpers it is about to check.
    static void PutRaw(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Names in a folder, to see that no temporary file was left behind.
    static std::vector<std::string> Names(const std::string& dir) {
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared.
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
};

TEST_F(FileUtilsTest, ReadsOfAMissingFileAreNeutral) {
    const std::string missing = folder / "missing.txt";
    // For text, a missing file and an empty one look the same. Callers who need the difference
    // must use the bytes or lines, which come back as an optional.
    EXPECT_EQ(FileUtils::ReadAllText(missing), "");
    EXPECT_FALSE(FileUtils::ReadAllBytes(missing).has_value());
    EXPECT_FALSE(FileUtils::ReadAllLines(missing).has_value());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    // An empty file is no missing file.
    PutRaw(folder / "empty", "");
    ASSERT_TRUE(FileUtils::ReadAllBytes(folder / "empty").has_value());
    EXPECT_TRUE(FileUtils::ReadAllBytes(folder / "empty")->empty());
}

TEST_F(FileUtilsTest, WriteAllTextMakesTheFolderChainAndABom) {
    const std::string path = folder / "a/b/c/note.txt";
    FileUtils::WriteAllText(path, "héllo");
    // The three bytes EF BB BF are the UTF-8 mark; reading below must strip them again.
    EXPECT_EQ(Raw(path), "\xEF\xBB\xBFh\xC3\xA9llo");
    EXPECT_EQ(FileUtils::ReadAllText(path), "héllo");
    // Replacing leaves only the target in the folder: the temporary file was renamed over it.
    FileUtils::WriteAllText(path, "second");
    EXPECT_EQ(FileUtils::ReadAllText(path), "second");
    EXPECT_EQ(Names(folder / "a/b/c"), std::vector<std::string>{"note.txt"});
}

TEST_F(FileUtilsTest, WriteAllLinesAndBytesWriteExactly) {
    FileUtils::WriteAllLines(folder / "lines.txt", {"a", "b"});
    // Unlike WriteAllText, lines get no byte order mark, and the last line is ended with a newline
    // too.
    EXPECT_EQ(Raw(folder / "lines.txt"), "a\nb\n");
    FileUtils::WriteAllBytes(folder / "bin/raw", {0x00, 0xFF, 0x10});
    // The length is given because the data starts with a zero byte, where a plain literal would
    // end.
    EXPECT_EQ(Raw(folder / "bin/raw"), std::string("\x00\xFF\x10", 3));
}

TEST_F(FileUtilsTest, ReadsDecodeByTheByteOrderMark) {
    struct Case {
        const char* name;
        std::string bytes, text;
    };
    // The UTF-32 little-endian mark begins with the same FF FE as the UTF-16 one, so the longer
    // mark has to be tried first; otherwise the last row would decode as UTF-16 with zero
    // characters in it. Line ends pass through unchanged.
    const Case cases[] = {
        {"plain", "x\r\ny\rz\n", "x\r\ny\rz\n"},
        {"utf8 bom", "\xEF\xBB\xBFx\ny", "x\ny"},
        {"utf16le", std::string("\xFF\xFEh\0\xE9\0", 6), "h\xC3\xA9"},
        {"utf16be", std::string("\xFE\xFF\0h\xD8\x3D\xDE\x00", 8), "h\xF0\x9F\x98\x80"},  // a surrogate pair
        {"utf32le", std::string("\xFF\xFE\0\0h\0\0\0", 8), "h"},
    };
    for (const Case& c : cases) {
        PutRaw(folder / "t", c.bytes);
        EXPECT_EQ(FileUtils::ReadAllText(folder / "t"), c.text) << c.name;
    }
    PutRaw(folder / "lines", "\xEF\xBB\xBFx\r\ny\rz\n\nw");
    // CR LF counts as one break, and CR or LF alone as one each, so the two LFs after z give one
    // blank line. The mark does not become part of the first line.
    EXPECT_EQ(*FileUtils::ReadAllLines(folder / "lines"), (std::vector<std::string>{"x", "y", "z", "", "w"}));
}

TEST_F(FileUtilsTest, WriteIntoAFolderThatCannotExistThrowsTheFileSystemsError) {
    PutRaw(folder / "plain", "keep");
    const std::string path = folder / "plain/inner/note.txt";  // the parent is a regular file
    EXPECT_THROW(FileUtils::WriteAllText(path, "x"), fs::filesystem_error);
    EXPECT_THROW(FileUtils::WriteAllBytes(path, {1}), fs::filesystem_error);
    EXPECT_THROW(FileUtils::WriteAllLines(path, {"x"}), fs::filesystem_error);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    // The regular file that stood in the way must come through all three failed writes unchanged.
    EXPECT_EQ(Raw(folder / "plain"), "keep");
}

TEST_F(FileUtilsTest, AReplacingWriteKeepsTheModeAndWritesThroughALink) {
    PutRaw(folder / "secret.txt", "old");
    fs::permissions(folder / "secret.txt", fs::perms::owner_read | fs::perms::owner_write);
    FileUtils::WriteAllText(folder / "secret.txt", "new");
    // The new content arrives in a fresh file renamed over the old one, so the owner-only mode
    // survives only if it is carried over before the rename.
    EXPECT_EQ(fs::status(folder / "secret.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // A link (relative, through a second link) to a 0600 file in another folder.
    PutRaw(folder / "real/settings.txt", "old");
    fs::permissions(folder / "real/settings.txt", fs::perms::owner_read | fs::perms::owner_write);
    // A relative link target is resolved from the folder that holds the link, not from the working
    // directory. The second link is absolute, so following the chain needs both kinds.
    fs::create_symlink("real/settings.txt", folder / "hop");
    fs::create_symlink(folder / "hop", folder / "settings.txt");
    FileUtils::WriteAllBytes(folder / "settings.txt", {'n', 'e', 'w'});
    // Renaming over the link itself would turn it into a regular file and leave the real file old.
    // Both links must remain and the data must land at the end of the chain.
    EXPECT_TRUE(fs::is_symlink(folder / "settings.txt"));
    EXPECT_TRUE(fs::is_symlink(folder / "hop"));
    EXPECT_EQ(Raw(folder / "real/settings.txt"), "new");
    EXPECT_EQ(fs::status(folder / "real/settings.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(folder / "real"), (std::vector<std::string>{"settings.txt"}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(FileUtilsTest, AFailedReplaceLeavesNoTemporaryFile) {
    // A folder where the file should go: the rename over it fails after the data was written.
    fs::create_directories(folder / "target/inside");
    // The target is a folder with content, which a rename cannot replace with a file.
    EXPECT_THROW(FileUtils::WriteAllText(folder / "target", "x"), fs::filesystem_error);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"target"}));
    EXPECT_TRUE(fs::is_directory(folder / "target/inside"));
}

TEST_F(FileUtilsTest, CopyMoveRenameAndDelete) {
    PutRaw(folder / "src.txt", "source");
    PutRaw(folder / "out/dst.txt", "old");
    FileUtils::FileCopy(folder / "src.txt", folder / "out/dst.txt");
    EXPECT_EQ(Raw(folder / "out/dst.txt"), "source");
    EXPECT_TRUE(fs::exists(folder / "src.txt"));

    PutRaw(folder / "out/moved.txt", "old");
    FileUtils::FileMove(folder / "src.txt", folder / "out/moved.txt");  // replaces the target
    EXPECT_FALSE(fs::exists(folder / "src.txt"));
    EXPECT_EQ(Raw(folder / "out/moved.txt"), "source");
    FileUtils::FileMove(folder / "out/moved.txt", "bare.txt");  // no folder part: nothing
    EXPECT_TRUE(fs::exists(folder / "out/moved.txt"));
    EXPECT_FALSE(fs::exists("bare.txt"));
    // A missing source is no error, and no empty target may appear; the listing below would show x
    // or y.
    FileUtils::FileMove(folder / "missing", folder / "out/x");
    FileUtils::FileCopy(folder / "missing", folder / "out/y");
    EXPECT_EQ(Names(folder / "out"), (std::vector<std::string>{"dst.txt", "moved.txt"}));

    PutRaw(folder / "d/x/x", "r");
    // The folder and the file share the name x, so replacing the name anywhere in the path would
    // hit the folder as well. Only the last part may change.
    FileUtils::FileRename(folder / "d/x/x", "y");
    EXPECT_EQ(Raw(folder / "d/x/y"), "r");
    // Renaming a file to its own name must not delete it, as clearing the target before the move
    // would do.
    FileUtils::FileRename(folder / "d/x/y", "y");
    EXPECT_TRUE(fs::exists(folder / "d/x/y"));

    FileUtils::FileDelete(folder / "d/x/y");
    // The second delete finds nothing and has to stay silent.
    FileUtils::FileDelete(folder / "d/x/y");
    EXPECT_FALSE(fs::exists(folder / "d/x/y"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(FileUtilsTest, MoveAcrossFileSystemsAndRefusedOperationsReachTheCaller) {
    // /dev/shm is normally a memory file system of its own. A plain rename cannot cross file
    // systems, so the move has to copy the file and then remove the source.
    TempFolder shm("/dev/shm");
    PutRaw(shm / "src.txt", "across");
    FileUtils::FileMove(shm / "src.txt", folder / "in/moved.txt");
    EXPECT_EQ(Raw(folder / "in/moved.txt"), "across");
    EXPECT_FALSE(fs::exists(shm / "src.txt"));

    // A regular file where a folder must be: the file system refuses, the caller hears of it.
    PutRaw(folder / "plain", "keep");
    EXPECT_THROW(FileUtils::FileCopy(folder / "in/moved.txt", folder / "plain/x.txt"), fs::filesystem_error);
    EXPECT_THROW(FileUtils::FileMove(folder / "in/moved.txt", folder / "plain/x.txt"), fs::filesystem_error);
    fs::create_directories(folder / "dir/inside");
    EXPECT_THROW(FileUtils::FileMove(folder / "in/moved.txt", folder / "dir"), fs::filesystem_error);
    // The source must outlive both refused moves; removing it before the target is in place would
    // lose the data.
    EXPECT_EQ(Raw(folder / "in/moved.txt"), "across");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(FileUtilsTest, ReplaceContentRewritesWithABom) {
    PutRaw(folder / "t.txt", "a-b-a");
    FileUtils::FileReplaceContent(folder / "t.txt", "a", "xy");
    EXPECT_EQ(Raw(folder / "t.txt"), "\xEF\xBB\xBFxy-b-xy");
    PutRaw(folder / "empty.txt", "");
    // An empty file is left alone and does not even gain a byte order mark, and an empty search
    // text below changes nothing either.
    FileUtils::FileReplaceContent(folder / "empty.txt", "a", "b");
    EXPECT_EQ(Raw(folder / "empty.txt"), "");
    FileUtils::FileReplaceContent(folder / "t.txt", "", "z");
    EXPECT_EQ(Raw(folder / "t.txt"), "\xEF\xBB\xBFxy-b-xy");
}

TEST_F(FileUtilsTest, DeleteAssetFileTakesTheEmptiedFolderAndCompanions) {
    PutRaw(folder / "assets/pack/a.png", "1");
    PutRaw(folder / "assets/pack/a.meta", "m");
    PutRaw(folder / "assets/pack/b.png", "2");
    PutRaw(folder / "assets/pack.meta", "m");
    // The companion's name is the asset's with its extension replaced, a.png to a.meta. The folder
    // stays while b.png is still in it.
    FileUtils::DeleteAssetFile(folder / "assets/pack/a.png");
    EXPECT_FALSE(fs::exists(folder / "assets/pack/a.meta"));
    EXPECT_TRUE(fs::exists(folder / "assets/pack/b.png"));
    // With the last asset gone, the folder goes too, along with the pack.meta beside it. The
    // clean-up stops one level up: assets is empty now but remains.
    FileUtils::DeleteAssetFile(folder / "assets/pack/b.png");
    EXPECT_FALSE(fs::exists(folder / "assets/pack"));
    EXPECT_FALSE(fs::exists(folder / "assets/pack.meta"));
    EXPECT_TRUE(fs::is_directory(folder / "assets"));
}

TEST_F(FileUtilsTest, Md5OfAFile) {
    PutRaw(folder / "abc", "abc");
    EXPECT_EQ(FileUtils::GetFileMD5(folder / "abc"), "900150983cd24fb0d6963f7d28e17f72");
    PutRaw(folder / "empty", "");
    EXPECT_EQ(FileUtils::GetFileMD5(folder / "empty"), "d41d8cd98f00b204e9800998ecf8427e");
    // A hash has no neutral value to stand for a missing file, so this throws where the reads
    // return something empty. A folder is refused the same way.
    EXPECT_THROW(FileUtils::GetFileMD5(folder / "missing"), fs::filesystem_error);
    EXPECT_THROW(FileUtils::GetFileMD5(folder.Path()), fs::filesystem_error);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(FileUtilsTest, TempFileNameIsANewFileInTheCacheFolder) {
    std::string a = FileUtils::GetTempFileName(), b = FileUtils::GetTempFileName();
    EXPECT_NE(a, b);
    // The call creates the file as well as naming it, so the path is already taken when the caller
    // gets it.
    for (const std::string& p : {a, b}) {
        EXPECT_EQ(fs::path(p).parent_path().generic_string(), folder / "cache");
        EXPECT_TRUE(fs::is_regular_file(p));
        EXPECT_EQ(fs::file_size(p), 0u);
        EXPECT_EQ(fs::path(p).filename().string().size(), 36u);
    }
    // With no cache folder the answer is an empty path and one logged error, not an exception.
    engine::Application::SetTemporaryCachePath("");
    EXPECT_EQ(FileUtils::GetTempFileName(), "");
    EXPECT_EQ(log.Count(engine::LogType::Error, "GetTempFileName fail"), 1);
}

TEST_F(FileUtilsTest, InternalCopyToCopiesThroughASmallBuffer) {
    std::istringstream in("0123456789");
    std::ostringstream out;
    // Ten characters through a buffer of three need reads of 3, 3, 3 and 1. The last one must
    // write only what was read, or old buffer content would follow the 9.
    FileUtils::InternalCopyTo(in, out, 3);
    EXPECT_EQ(out.str(), "0123456789");
}

}  // namespace
