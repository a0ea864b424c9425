/*
 * Checks path joining, file writing and the mapping of full paths to asset paths. Tests that touch
 * the disk work in a temporary folder named after the running test and read the files back with
 * their own reader, not with the code under test. Failures are expected as a false result plus a
 * log entry.
 */
#include "toolkit/IOUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "tests/support/TestWorld.h"
#include "toolkit/PathUtil.h"

using Halvex::IOUtil;
using Halvex::PathUtil;

namespace {

class IOUtilTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("ioutil-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left files behind, so the folder is cleared before the
        // test as well as after it.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        WorldTest::TearDown();
    }
    static std::string Read(const std::filesystem::path& p) {
        // Binary mode keeps the bytes exactly as they were written.
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
};

TEST_F(IOUtilTest, CombineAndRegularPaths) {
    const struct {
        std::vector<std::string> parts;
        std::string joined;
    } cases[] = {
        {{"a", "b", "c.txt"}, "a/b/c.txt"},
        {{"a/", "b"}, "a/b"},
        {{"a\\x", "b"}, "a/x/b"},
        {{"cache", "/abs/file"}, "/abs/file"},
        {{"a", "", "b"}, "a/b"},
        {{}, ""},
    };
    // Both classes offer the same joining and must agree on each case. An absolute part discards
    // what came before it, empty parts are skipped and backslashes become slashes.
    for (const auto& c : cases) {
        EXPECT_EQ(IOUtil::GetCombinePath(c.parts), c.joined);
        EXPECT_EQ(PathUtil::GetCombinePath(c.parts), c.joined);
    }
    EXPECT_EQ(IOUtil::GetRegularPath("a\\b\\c"), "a/b/c");
}

TEST_F(IOUtilTest, WriteAllBytesCreatesTheFolderAndReplacesTheFile) {
    const auto file = dir / "deep" / "er" / "blob.bin";
    // The explicit length carries the zero byte along; without it the string would end at "one".
    ASSERT_TRUE(IOUtil::WriteAllBytes(file.string(), std::string("one\0two", 7)));
    EXPECT_EQ(Read(file), std::string("one\0two", 7));
    // The second content is shorter, so any rest of the first would show if the file were not
    // replaced.
    ASSERT_TRUE(IOUtil::WriteAllBytes(file.string(), "2"));
    EXPECT_EQ(Read(file), "2");
}

TEST_F(IOUtilTest, WriteFailureIsLogged) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "plain").put('x');
    // A plain file stands where a folder is needed, so creating the folder fails before anything
    // is written.
    EXPECT_FALSE(IOUtil::WriteAllBytes((dir / "plain" / "inside.bin").string(), "x"));
    EXPECT_EQ(log.Count(engine::LogType::Error, "CheckFolder: cannot create"), 1);
}

TEST_F(IOUtilTest, AssetPathReplacesTheDataFolder) {
    engine::Application::SetDataPath("C:\\game\\Data");
    EXPECT_EQ(PathUtil::DATA_PATH(), "C:/game/Data");
    // Separators are unified first, so the data folder is recognised although both texts use
    // backslashes.
    EXPECT_EQ(PathUtil::GetAssetPath("C:\\game\\Data\\Scenes\\Main.scene"), "Assets/Scenes/Main.scene");
    engine::Application::SetDataPath("");
    // With no data folder set there is nothing to replace, and only the separators change.
    EXPECT_EQ(PathUtil::GetAssetPath("a\\b"), "a/b");
}

}  // namespace
