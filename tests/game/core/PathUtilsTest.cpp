/*
 * Checks the path helpers first as plain text conversions and then as operations on real folders
 * on disk. The fixture points the engine's data folders into a temp folder, so expected paths are
 * built from that folder and from the version set there. The helpers compute their folder table on
 * first use and then keep it, so a test that wants other folders must change the disk or the
 * engine setting before the first query, or reset the table. Failures show up as empty results,
 * exceptions or error counts in the captured log, depending on the helper.
 */
#include "game/core/PathUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/Application.h"
#include "game/frame/log/LogManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

class PathUtilsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The version becomes a folder name below the archive, which is why the tests expect
        // "archive/1.2.3".
        engine::Application::SetVersion("1.2.3");
        // After this the persistent data lies in "data", the assets in "content" and the streaming
        // assets in "streaming", all below the temp folder.
        folder.UseAsDataFolders();
    }

    // Creates the parent folders first, because an output stream does not make them. The stream is
    // a temporary that closes at the end of its statement, so the content is on disk before the
    // next check. An existing file is overwritten.
    void Touch(const std::string& path, const std::string& content = "x") {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // Takes its list by value, so the caller's order survives for later checks. Directory
    // iteration has no defined order, so lists with several entries from one folder are compared
    // sorted.
    static std::vector<std::string> Sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }

    // Dividing it by a relative path gives the joined path as a string, with a trailing "/" kept.
    TempFolder folder;
};

// The joined text has one "/" at each join, whether the neighbours bring none, one or two: "a/"
// with "/b" gives "a/b". Further slashes survive. An empty inner part adds nothing but still gets
// its separator, so {"a", "", "c"} gives "a//c".
TEST_F(PathUtilsTest, CombinePathJoinsByItsRules) {
    struct Case {
        std::vector<std::string> parts;
        std::string expected;
    };
    const Case cases[] = {
        {{"abc"}, "abc/"},                // a single part always ends with "/"
        {{"abc/"}, "abc/"},
        {{"a", "b"}, "a/b"},
        {{"a\\b", "c"}, "a/b/c"},         // back slashes turn into "/"
        {{"a/", "/b"}, "a/b"},
        {{"a/", "/b/", "c"}, "a/b/c"},    // inner parts lose one trailing "/"
        {{"a", "b/"}, "a/b/"},            // the last part keeps its trailing "/"
        {{"", "x"}, "/x"},                // an empty first part still adds its "/"
        {{"a", "//b"}, "a//b"},           // only one leading "/" is dropped
        {{"a", "b//", "c"}, "a/b//c"},    // only one trailing "/" is dropped
        {{"a\\", "\\b\\", "c\\"}, "a/b/c/"},
        {{"a", "", "c"}, "a//c"},
    };
    for (const Case& c : cases) EXPECT_EQ(PathUtils::CombinePath(c.parts), c.expected) << c.parts.size() << " parts";
    EXPECT_EQ(PathUtils::CombinePath("a", std::string("b"), "c"), "a/b/c");
    // Counted before the empty call below, which is the one call here that may log an error.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);

    // With no parts the result is empty, not "/", and the misuse is logged once.
    EXPECT_EQ(PathUtils::CombinePath(), "");
    EXPECT_EQ(log.Count(engine::LogType::Error, "CombinePath paths is empty"), 1);
}

// The extension starts at the last dot of the last path step, so "a.b/c" has none, and a lone
// trailing dot as in "c." gives none either. Conversions that expect a certain root folder return
// an empty string for a path outside it. The bundle key does not keep letter case: "Assets/A\B"
// becomes "assets_a_b", which turns back into "assets/a/b".
TEST_F(PathUtilsTest, ConversionsOfResourceAssetAndPrefabPaths) {
    using Fn = std::function<std::string(const std::string&)>;
    struct Case {
        // Printed on failure, since the function object itself cannot tell which helper it holds.
        const char* name;
        Fn fn;
        std::string input, expected;
    };
    const Case cases[] = {
        {"GetPathWithoutExtension", PathUtils::GetPathWithoutExtension, "a.b/c", "a.b/c"},  // a dot in a folder stays
        {"GetPathWithoutExtension", PathUtils::GetPathWithoutExtension, "a\\b.c\\d", "a\\b.c\\d"},
        {"GetPathWithoutExtension", PathUtils::GetPathWithoutExtension, "a/b", "a/b"},
        {"GetPathWithoutExtension", PathUtils::GetPathWithoutExtension, "a.b/c.d.png", "a.b/c.d"},
        {"GetPathWithoutExtension", PathUtils::GetPathWithoutExtension, "", ""},
        {"GetExtensionWithoutPoint", PathUtils::GetExtensionWithoutPoint, "a/b.png", "png"},
        {"GetExtensionWithoutPoint", PathUtils::GetExtensionWithoutPoint, "a.b/c", ""},
        {"GetExtensionWithPoint", PathUtils::GetExtensionWithPoint, "a/b.tar.gz", ".gz"},
        {"GetExtensionWithPoint", PathUtils::GetExtensionWithPoint, "a.b/c", ""},
        {"GetExtensionWithPoint", PathUtils::GetExtensionWithPoint, "c.", ""},
        {"GetAssetPathFromResourcePath", PathUtils::GetAssetPathFromResourcePath, "UI/x", "Assets/Resources/UI/x"},
        {"GetResourcePathFromAssetPath", PathUtils::GetResourcePathFromAssetPath, "Assets/Resources/UI/x.png", "UI/x"},
        {"GetResourcePathFromAssetPath", PathUtils::GetResourcePathFromAssetPath, "Other/x.png", ""},
        {"GetResourcePathFromAssetPathWithExtension", PathUtils::GetResourcePathFromAssetPathWithExtension,
         "Assets/Resources/UI/x.png", "UI/x.png"},
        {"GetPrefabPathFromResourcePath", PathUtils::GetPrefabPathFromResourcePath, "Prefabs/UIs/Home.prefab", "UIs/Home"},
        {"GetPrefabPathFromResourcePath", PathUtils::GetPrefabPathFromResourcePath, "UI/x.prefab", ""},
        {"GetResourcePathFromPrefabPath", PathUtils::GetResourcePathFromPrefabPath, "UIs/Home", "Prefabs/UIs/Home"},
        {"GetResourcePathFromAudioPath", PathUtils::GetResourcePathFromAudioPath, "/Sfx/click", "Audios/Sfx/click"},
        {"PathToNameString", PathUtils::PathToNameString, " UI/Atlas\\Main.png ", "ui_atlas_main.png"},
        {"GetPatchBundleKeyFromAssetPath", PathUtils::GetPatchBundleKeyFromAssetPath, "Assets/A\\B", "assets_a_b"},
        {"GetAssetPathFromPatchBundleKey", PathUtils::GetAssetPathFromPatchBundleKey, "assets_a_b", "assets/a/b"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fn(c.input), c.expected) << c.name << "(\"" << c.input << "\")";

    EXPECT_EQ(PathUtils::GetExtensionWithPoint(""), "");
    EXPECT_FALSE(PathUtils::IsUIPrefabPath(""));
    // Both Prefabs/UIs and Prefabs/UIEffects count as UI folders. Lying below Prefabs is not
    // enough, as the last check shows.
    EXPECT_TRUE(PathUtils::IsUIPrefabPath("Prefabs/UIs/Home"));
    EXPECT_TRUE(PathUtils::IsUIPrefabPath("Prefabs/UIEffects/Glow"));
    EXPECT_FALSE(PathUtils::IsUIPrefabPath("Prefabs/Effects/Glow"));
}

TEST_F(PathUtilsTest, FolderTableComesFromTheDataFoldersAndCreatesTheArchive) {
    const std::string data = folder / "data";
    EXPECT_EQ(PathUtils::PersistentDataPath(), data);
    EXPECT_EQ(PathUtils::UpdateTableDataPath(), data + "/archive/1.2.3/updatetable.bytes");
    EXPECT_EQ(PathUtils::UpdateConfigPath(), data + "/archive/1.2.3/updateconfig.bytes");
    EXPECT_EQ(PathUtils::CodePatchPath(), data + "/archive/1.2.3/" + PathUtils::CodePatchName);
    EXPECT_EQ(PathUtils::DownloadArchivePath(), data + "/archive/1.2.3");
    // Sits beside the version folders, not inside one, so its path stays the same when the
    // application version changes.
    EXPECT_EQ(PathUtils::PatchVersionPath(), data + "/archive/patchversion.json");
    EXPECT_EQ(PathUtils::TempPath(), data + "/temp");
    EXPECT_EQ(PathUtils::AssetsPath(), folder / "content");
    // Keeps its trailing "/", so a relative bundle path can be appended to it directly.
    EXPECT_EQ(PathUtils::StreamingAssetsWWWPath(), folder / "streaming/");
    EXPECT_EQ(PathUtils::PublicTableFileResourcePath(), "Bytes/PublicTableData.bytes");
    EXPECT_EQ(PathUtils::ShareDocumentPath(), data + "/ShareImage.jpg");
    EXPECT_EQ(PathUtils::UIConfigResourcePath(), "Configs/UIs/UIConfig.json");
    EXPECT_EQ(PathUtils::ScrollViewResourcePath(), "Prefabs/UIs/Widgets/BuiltIn/ScrollView.prefab");
    EXPECT_EQ(PathUtils::PlayerHeadResourcePath(), "Prefabs/UIs/Widgets/Function/PlayerHeadView.prefab");
    // Resource paths are relative to the Resources folder inside the assets folder, so "UI/x.png"
    // gains "content/Resources/" in front.
    EXPECT_EQ(PathUtils::GetFullPathFromResourcePath("UI/x.png"), folder / "content/Resources/UI/x.png");

    // The archive folder exists once the table is computed; the version folder waits for a write.
    EXPECT_TRUE(fs::is_directory(data + "/archive"));
    EXPECT_FALSE(fs::exists(data + "/archive/1.2.3"));

    // Computed once: later changes of the engine's folders do not move it.
    engine::Application::SetPersistentDataPath(folder / "elsewhere");
    // The table still answers with the old folder. Only a reset, as in the test without a data
    // folder, makes it read the engine's setting again.
    EXPECT_EQ(PathUtils::ArchivePath(), data + "/archive");
}

TEST_F(PathUtilsTest, StartUpCreatesTheArchiveFolder) {
    PathUtils::Initialize();
    // The path is spelled out here on purpose: asking PathUtils for it would compute the table and
    // could create the folder by itself, hiding a start-up that does nothing.
    EXPECT_TRUE(fs::is_directory(folder / "data/archive"));
}

TEST_F(PathUtilsTest, NoDataFolderCreatesNoArchive) {
    engine::Application::SetPersistentDataPath("");
    // Drops the table so that the next query reads the empty setting.
    PathUtils::ResetForTests();
    // With an empty data folder the path shrinks to "/archive", which would lie at the root of the
    // file system. The error log is the sign that the setting is missing.
    EXPECT_EQ(PathUtils::ArchivePath(), "/archive");
    EXPECT_EQ(log.Count(engine::LogType::Error, "PersistentDataPath is empty"), 1);
}

TEST_F(PathUtilsTest, AnArchiveThatCannotBeMadeIsLoggedAndALogHookMayReadPaths) {
    Touch(folder / "data");  // a regular file where the data folder should be
    std::string seenByHook;
    // The hook runs while the failed folder creation is being logged, which is inside the first
    // path query. It asks for a path itself, so the table must be filled before the error is
    // logged; otherwise the nested call would see an empty path or start the computation again.
    LogManager::Instance()->SetAddLogInConsoleDelegate(
        [&](const LogManager::ConsoleLogData&) { seenByHook = PathUtils::ArchivePath(); });
    // The path is returned even though the folder could not be made, so a result is no proof that
    // the archive exists.
    EXPECT_EQ(PathUtils::ArchivePath(), folder / "data/archive");
    // Exactly one error: the nested query from the hook does not try to create the folder a second
    // time.
    EXPECT_EQ(log.Count(engine::LogType::Error, "DirectoryCreate fail : " + (folder / "data/archive")), 1);
    EXPECT_EQ(seenByHook, folder / "data/archive");
}

TEST_F(PathUtilsTest, ArchiveAndStreamingPaths) {
    const std::string version = PathUtils::DownloadArchivePath();
    EXPECT_EQ(PathUtils::GetFullPathFromArchivePath("/x/y.bytes"), version + "/x/y.bytes");
    // The way back gives no leading "/", so a round trip turns "/x/y.bytes" into "x/y.bytes".
    EXPECT_EQ(PathUtils::GetArchivePathFromFullPath(version + "/x/y.bytes"), "x/y.bytes");
    // A path inside the data folder but outside the current version's archive gives an empty
    // string.
    EXPECT_EQ(PathUtils::GetArchivePathFromFullPath(folder / "data/other/y.bytes"), "");
    // The asset part is lower-cased while the archive folder in front of it keeps its case.
    EXPECT_EQ(PathUtils::GetArchivePathFromAssetPath("Assets/UI/X.ab"), version + "/assets/ui/x.ab");

    // A streaming bundle is taken from the archive when a downloaded copy exists.
    const std::string streamed = PathUtils::StreamingAssetsWWWPath() + "Bundles/Main.ab";
    EXPECT_EQ(PathUtils::GetStreamingAssetsBundlePath(streamed), streamed);
    // The archive copy is looked up as "assets/streamingassets/" plus the lower-cased remainder,
    // so "Bundles/Main.ab" must be stored as "bundles/main.ab" to be found on a case-sensitive
    // disk. The same call gave the streamed path just before, so the answer follows the disk and
    // is not remembered.
    Touch(version + "/assets/streamingassets/bundles/main.ab");
    EXPECT_EQ(PathUtils::GetStreamingAssetsBundlePath(streamed), version + "/assets/streamingassets/bundles/main.ab");
    // A path outside the streaming folder comes back unchanged.
    EXPECT_EQ(PathUtils::GetStreamingAssetsBundlePath("/elsewhere/Main.ab"), "/elsewhere/Main.ab");
}

// From "a/x" to "a/y/z.txt" the path climbs out of "x" with one "../" and then goes down into "y".
// The start counts as a folder with or without a trailing "/". If either end is empty, so is the
// result.
TEST_F(PathUtilsTest, MakeRelativePathBetweenRealFolders) {
    fs::create_directories(folder / "a/b");
    fs::create_directories(folder / "a/x");
    const std::string a = folder / "a";
    struct Case {
        std::string from, to, expected;
    };
    const Case cases[] = {
        {a, a + "/b/c.txt", "b/c.txt"},
        {a + "/x", a + "/y/z.txt", "../y/z.txt"},
        {a, a + "/c.txt", "c.txt"},
        {a + "/", a + "/b/c.txt", "b/c.txt"},
        {a + "/note.txt", a + "/b/c.txt", "b/c.txt"},  // a file counts by its folder
        {a, a + "/b", "b"},                           // a folder target gives the folder step only
        {"", a, ""},
        {a, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PathUtils::MakeRelativePath(c.from, c.to), c.expected) << c.from << " -> " << c.to;
    Touch(folder / "content/Resources/UI/x.png");
    // The content folder plays the part of "Assets": the same file is "UI/x.png" seen from
    // Resources and "Assets/Resources/UI/x.png" as an asset path. Both keep the extension.
    EXPECT_EQ(PathUtils::GetResourcePathFromFullPath(folder / "content/Resources/UI/x.png"), "UI/x.png");
    EXPECT_EQ(PathUtils::GetAssetPathFromFullPath(folder / "content/Resources/UI/x.png"), "Assets/Resources/UI/x.png");
}

TEST_F(PathUtilsTest, ListingWalksOwnFilesFirstThenSubfolders) {
    const std::string root = folder / "tree";
    Touch(root + "/f1.txt");
    Touch(root + "/f2.log");
    Touch(root + "/sub/f3.txt");
    Touch(root + "/sub/deeper/f4.txt");
    // Holds no file, so it never shows in a file listing, yet it must appear among the child
    // folders.
    fs::create_directories(root + "/empty");

    EXPECT_EQ(PathUtils::GetFilesInDirectory(root, "*.txt", false), std::vector<std::string>{root + "/f1.txt"});
    auto all = PathUtils::GetFilesInDirectory(root, "*.txt", true);
    // Stops the test on a wrong size, because the next check reads the first entry.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], root + "/f1.txt");
    EXPECT_EQ(Sorted(all), (std::vector<std::string>{root + "/f1.txt", root + "/sub/deeper/f4.txt", root + "/sub/f3.txt"}));
    // Own files before the subfolder's, the subfolder's own before its child's.
    EXPECT_LT(std::find(all.begin(), all.end(), root + "/sub/f3.txt"), std::find(all.begin(), all.end(), root + "/sub/deeper/f4.txt"));
    // "?" stands for one character and "*" for a run of them, so both files of the root match.
    EXPECT_EQ(Sorted(PathUtils::GetFilesInDirectory(root, "f?.*", false)),
              (std::vector<std::string>{root + "/f1.txt", root + "/f2.log"}));

    auto multi = PathUtils::GetMultiFilesInDirectory(root, {"*.txt", "*"}, false);
    // The file matches both patterns and is listed once for each; results of several patterns are
    // joined without removing duplicates.
    EXPECT_EQ(std::count(multi.begin(), multi.end(), root + "/f1.txt"), 2);
    EXPECT_EQ(PathUtils::GetFilesInDirectories({root, root + "/sub"}, "*.txt", false),
              (std::vector<std::string>{root + "/f1.txt", root + "/sub/f3.txt"}));
    // Only direct children are given, so "sub/deeper" is absent.
    EXPECT_EQ(Sorted(PathUtils::GetChildDirectorys(root)), (std::vector<std::string>{root + "/empty", root + "/sub"}));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(PathUtilsTest, ListingAPathThatIsNoFolderLogsAndGivesNothing) {
    const std::string missing = folder / "missing";
    Touch(folder / "file.txt");
    EXPECT_TRUE(PathUtils::GetFilesInDirectory(missing, "*", true).empty());
    EXPECT_EQ(log.Count(engine::LogType::Error, "GetFilesInDirectory path is not directory : " + missing), 1);
    // An existing file is refused just like a missing path.
    EXPECT_TRUE(PathUtils::GetFilesInDirectory(folder / "file.txt", "*", true).empty());
    // One bad entry empties the whole result: the first folder does hold "file.txt", which "*"
    // matches, yet nothing is returned.
    EXPECT_TRUE(PathUtils::GetFilesInDirectories({folder.Path(), missing}, "*", false).empty());
    EXPECT_EQ(log.Count(engine::LogType::Error, "GetFilesInDirectory path is not directory : " + missing), 2);
    EXPECT_TRUE(PathUtils::GetMultiFilesInDirectory(missing, {"*"}, false).empty());
    EXPECT_EQ(log.Count(engine::LogType::Error, "GetMultiFilesInDirectory path is not directory : " + missing), 1);
    PathUtils::DeleteFilesInDirectory(missing, "*", true);
    EXPECT_EQ(log.Count(engine::LogType::Error, "DeleteFilesInDirectory path is not directory : " + missing), 1);
}

TEST_F(PathUtilsTest, IsEmptyDirectoryCountsFilesOnly) {
    fs::create_directories(folder / "hollow/a/b");
    // Nested folders alone do not count as content, and a missing folder counts as empty too, so a
    // true result does not prove that the folder exists.
    EXPECT_TRUE(PathUtils::IsEmptyDirectory(folder / "hollow"));
    EXPECT_TRUE(PathUtils::IsEmptyDirectory(folder / "missing"));
    // A file three levels down is enough, so the search goes through the whole subtree.
    Touch(folder / "hollow/a/b/f");
    EXPECT_FALSE(PathUtils::IsEmptyDirectory(folder / "hollow"));
}

TEST_F(PathUtilsTest, DirectoryCreateFailsWhereAFileStandsInTheWay) {
    Touch(folder / "plain");
    // Failures here are thrown and not logged, so a caller that must go on has to catch them.
    EXPECT_THROW(PathUtils::DirectoryCreate(folder / "plain/sub", true), fs::filesystem_error);
    EXPECT_THROW(PathUtils::DirectoryCreate(folder / "x/y", false), fs::filesystem_error);  // no parent, not recursive
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    PathUtils::DirectoryCreate(folder / "x/y", true);
    EXPECT_TRUE(fs::is_directory(folder / "x/y"));
    PathUtils::DirectoryCreate(folder / "x/y", false);  // already there: nothing to do
}

TEST_F(PathUtilsTest, CopyMoveAndDeleteFolders) {
    const std::string src = folder / "src";
    Touch(src + "/a.txt", "A");
    Touch(src + "/sub/b.txt", "B");
    fs::create_directories(src + "/hollow");

    PathUtils::DirectoryCopy(src, folder / "copy");
    EXPECT_TRUE(fs::exists(folder / "copy/a.txt"));
    EXPECT_TRUE(fs::exists(folder / "copy/sub/b.txt"));
    EXPECT_FALSE(fs::exists(folder / "copy/hollow"));  // empty folders are not copied
    EXPECT_TRUE(fs::exists(src + "/a.txt"));

    PathUtils::DirectoryMove(src, folder / "moved");
    // The empty "hollow" folder, which a copy leaves out, is gone from the source as well.
    EXPECT_FALSE(fs::exists(src));
    EXPECT_TRUE(fs::exists(folder / "moved/sub/b.txt"));

    // Read-only files and folders go too.
    fs::permissions(folder / "moved/sub/b.txt", fs::perms::owner_read);
    // On POSIX systems deleting a file needs write permission on its folder, so this folder is the
    // harder case: an ordinary user must get that permission back before "b.txt" can be removed.
    fs::permissions(folder / "moved/sub", fs::perms::owner_read | fs::perms::owner_exec);
    PathUtils::DirectoryDelete(folder / "moved", true);
    EXPECT_FALSE(fs::exists(folder / "moved"));
    // Deleting a folder that does not exist is silent, as the error count below confirms.
    PathUtils::DirectoryDelete(folder / "never", true);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(PathUtilsTest, DeletingFilesByPattern) {
    const std::string root = folder / "tree";
    Touch(root + "/a.txt");
    Touch(root + "/a.log");
    Touch(root + "/sub/b.txt");

    PathUtils::DeleteFilesInDirectory(root, " ", true);  // a blank pattern deletes nothing
    EXPECT_TRUE(fs::exists(root + "/a.txt"));
    // Works on the top level only, so "sub/b.txt" stays until the recursive call below removes it.
    PathUtils::DirectoryDeleteOnlyFiles(root, "*.txt");
    EXPECT_FALSE(fs::exists(root + "/a.txt"));
    EXPECT_TRUE(fs::exists(root + "/sub/b.txt"));
    PathUtils::DeleteFilesInDirectory(root, "*.txt", true);
    EXPECT_FALSE(fs::exists(root + "/sub/b.txt"));
    EXPECT_TRUE(fs::exists(root + "/a.log"));

    Touch(folder / "asset/x.png");
    Touch(folder / "asset.meta");
    // The ".meta" file lies beside the folder, not in it, so it has to be removed separately from
    // the tree.
    PathUtils::DeleteAssetDirectory(folder / "asset");
    EXPECT_FALSE(fs::exists(folder / "asset"));
    EXPECT_FALSE(fs::exists(folder / "asset.meta"));
}

}  // namespace
