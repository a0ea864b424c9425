/*
 * Checks how the shell loads its own text table from a packed file, looks up and formats the
 * texts, and reads raw text assets. Ship writes the packed tables to a temporary data folder,
 * Register or RegisterAsync loads them, and the lookups then read the shell's store, which is
 * separate from the game's DataManager. A second fixture builds on the first and gives
 * RTextAssetLoader plain resource files. Many checks count log lines, so the log must be cleared
 * between steps that would otherwise be counted together.
 */
#include "game/data/shell/ShellDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Resources.h"
#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/data/DataManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/CommonManager.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/shell/RTextAssetLoader.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

class ShellDataManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
    }
    // May be called again within a test to replace the packed file, which is how the refresh test
    // puts a newer text on disk.
    void Ship(const DataPacker::TablesData& tables) {
        std::string path = PathUtils::GetFullPathFromResourcePath(PathUtils::ShellAllTableFileResourcePath);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::string bytes = PackTables(tables);
        FileUtils::WriteAllBytes(path, FileUtils::Bytes(bytes.begin(), bytes.end()));
    }
    static shell::DataManager& Shell() { return *shell::DataManager::Instance(); }
    TempFolder folder;
};

TEST_F(ShellDataManagerTest, TextsComeFromTheShellTableAndFillTheirPlaceholders) {
    Ship({{"shell_text_dict", {{"11", "LoadingResource", "Loading..."}, {"13", "DownLoadFail", "{0} of {1} failed"}}},
          {"audio", {{"200000", "Button", "UI/UI_Button", "UI", "false", "false", "false", "1"}}}});
    ASSERT_TRUE(RunToEnd(Shell().RegisterAsync(false, true)));
    EXPECT_TRUE(Shell().IsRegisterComplete());
    EXPECT_TRUE(shell::TableLoader::IsLoadAsync());
    // The arguments fill the placeholders by position: 3 goes to {0} and 5 to {1}.
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::DownLoadFail, 3, 5), "3 of 5 failed");
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::LoadingResource, std::span<const FormatArg>()),
              "Loading...");
    // Without arguments the text comes back as stored, with its placeholders left in.
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::DownLoadFail), "{0} of {1} failed");
    // The row id is the number of the enum member, so id 11 has to be LoadingResource for the
    // lookups by type to find it.
    EXPECT_EQ(Shell().GetTableData<TableTemplateShellTextDict>(11)->EnumString(), "LoadingResource");

    // Only its own table: the game's tables in the file stay out, and the game's store is apart.
    EXPECT_EQ(Shell().GetTable<TableTemplateAudio>(), nullptr);
    DataManager& game = *CommonManager::Instance()->DataManager();
    EXPECT_EQ(game.GetTable<TableTemplateShellTextDict>(), nullptr);
    // Each of the two failed table lookups above logs one line, one from the shell's store and one
    // from the game's.
    EXPECT_EQ(log.Count(engine::LogType::Error, "找不到表格"), 2);

    log.Clear();
    // DisconnectWifi is number 1, which was not shipped, so the lookup gives an empty text and
    // logs the id it missed.
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::DisconnectWifi), "");
    EXPECT_TRUE(log.Contains("表格TableTemplateShellTextDict中找不到Id1"));
}

TEST_F(ShellDataManagerTest, RegisterLoadsOnceUnlessRefreshed) {
    Ship({{"shell_text_dict", {{"11", "LoadingResource", "Loading..."}}}});
    Shell().Register(false, false);
    Ship({{"shell_text_dict", {{"11", "LoadingResource", "Loading again..."}}}});
    engine::Resources::UnloadUnusedAssets();  // the store keeps what it read; the new file is read afresh
    // The file has changed, but with the first argument false a table that is already loaded is
    // kept.
    Shell().Register(false, false);
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::LoadingResource), "Loading...");
    // With the first argument true the table is read again, and the newer text replaces the old
    // one.
    Shell().Register(true, false);
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::LoadingResource), "Loading again...");
}

TEST_F(ShellDataManagerTest, ARepeatedIdIsDroppedAndRegistrationStillCompletes) {
    Ship({{"shell_text_dict", {{"4", "DownloadPatch", "first"}, {"4", "DownloadPatch", "second"}}}});
    ASSERT_TRUE(RunToEnd(Shell().RegisterAsync(false, false)));
    EXPECT_TRUE(Shell().IsRegisterComplete());
    // The row that comes first wins, and the second row with id 4 costs one error line.
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::DownloadPatch), "first");
    EXPECT_EQ(log.Count(engine::LogType::Error, "表格存在相同Id table :shell_text_dict  Id: 4"), 1);
}

TEST_F(ShellDataManagerTest, AMissingFileCompletesWithoutTables) {
    ASSERT_TRUE(RunToEnd(Shell().RegisterAsync(false, false)));
    // Completion means that the attempt has ended, not that tables exist, so code waiting for it
    // is not held up by a missing file.
    EXPECT_TRUE(Shell().IsRegisterComplete());
    EXPECT_EQ(log.Count(engine::LogType::Error, "读取表格文件失败Bytes/ShellAllTableData.bytes"), 1);
    // With no table loaded the lookup gives an empty text, and the argument 1 has nothing to fill.
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::LoadingResource, 1), "");
}

#ifdef TILEGAME_CONTENT_DIR
TEST_F(ShellDataManagerTest, TheShippedShellTextsCoverEveryTextId) {
    engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
    // The reset comes after the new data path, so that the lookups below resolve against the
    // shipped content and not the temporary folder.
    PathUtils::ResetForTests();
    ASSERT_TRUE(RunToEnd(Shell().RegisterAsync(false, false)));
    // Walking the enum's own names makes the test fail when a member is added without a row in the
    // shipped table.
    for (const auto& name : EnumTableOf<shell::ShellTextDictType>().Names()) {
        auto type = EnumTableOf<shell::ShellTextDictType>().ByName().at(name);
        auto* row = Shell().GetTableData<TableTemplateShellTextDict>(static_cast<int>(type));
        // Ends the test on a missing row, since the lines below dereference it.
        ASSERT_NE(row, nullptr) << name;
        // Comparing the name as well as the id catches a row whose number belongs to another
        // member.
        EXPECT_EQ(row->Enum, name);
        EXPECT_FALSE(row->Text.empty());
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << testing::PrintToString(log.Messages());
}
#endif

}  // namespace

namespace {

TEST_F(ShellDataManagerTest, RegistrationTimesItsStepsWithTheStopwatch) {
    Ship({{"shell_text_dict", {{"11", "LoadingResource", "Loading..."}}}});
    // The stopwatch lines are logged as warnings, which is the level the loop below collects.
    LogManager::Instance()->IsPrintUIStopWatch = true;
    Shell().Register(false, false);
    Shell().Register(false, false);  // loaded: only the first line
    std::vector<std::string> labels;
    for (const std::string& line : ClientLines(log, engine::LogType::Warning))
        if (auto at = line.find("运行时间："); at != std::string::npos) labels.push_back(line.substr(0, at));
    // The first call gives three labels. The second stops after the config step and adds one more.
    EXPECT_EQ(labels, (std::vector<std::string>{"ConfigManager.ReInit", "UnpackTable", "LoadTables", "ConfigManager.ReInit"}));
}

class ShellTextAssetLoaderTest : public ShellDataManagerTest {
protected:
    void WriteResource(const std::string& path, const std::string& text) {
        std::string full = folder / ("content/Resources/" + path);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a test loads it. Binary mode keeps the bytes exactly as given.
        std::ofstream(full, std::ios::binary) << text;
    }
    static std::string Text(const shell::RTextAssetLoader::Stream& bytes) {
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
    }
};

TEST_F(ShellTextAssetLoaderTest, ReadsAtOnceWithOrWithoutTheExtension) {
    WriteResource("Bytes/Note.bytes", "hello");
    EXPECT_EQ(Text(shell::RTextAssetLoader::LoadToBytes("Bytes/Note.bytes")), "hello");
    // The same file is found without its extension, so callers may leave ".bytes" out.
    EXPECT_EQ(Text(shell::RTextAssetLoader::LoadToMemory("Bytes/Note")), "hello");
    EXPECT_EQ(shell::RTextAssetLoader::LoadToString("Bytes/Note"), "hello");
    EXPECT_TRUE(log.Messages().empty());

    // The failure passes from the bytes read to the memory read to the string read. Each of them
    // logs a line, in that order, and the caller gets nullopt.
    EXPECT_EQ(shell::RTextAssetLoader::LoadToString("Bytes/None.bytes"), std::nullopt);
    EXPECT_EQ(ClientLines(log, engine::LogType::Error),
              (std::vector<std::string>{"file[Bytes/None.bytes] fail to LoadToBytes", "file[Bytes/None.bytes] fail to LoadToMemory",
                                        "file[Bytes/None.bytes] fail to LoadToString"}));
}

TEST_F(ShellTextAssetLoaderTest, TheAsyncFormsCallBackOnceWithTheirOwnFailures) {
    WriteResource("Bytes/Note.bytes", "hello");
    std::vector<std::string> got;
    ASSERT_TRUE(RunToEnd(shell::RTextAssetLoader::LoadToStringAsync("Bytes/Note", [&](const std::string& t) { got.push_back(t); })));
    EXPECT_EQ(got, (std::vector<std::string>{"hello"}));
    EXPECT_TRUE(log.Messages().empty());

    got.clear();
    ASSERT_TRUE(RunToEnd(shell::RTextAssetLoader::LoadToBytesAsync("Bytes/None", [&](shell::RTextAssetLoader::Stream b) {
        got.push_back(Text(b));
    })));
    EXPECT_TRUE(log.Messages().empty()) << "a missing asset is no error of the bytes form";
    // Unlike the bytes form, the string form reports the missing asset, with one line for the
    // memory step and one for its own.
    ASSERT_TRUE(RunToEnd(shell::RTextAssetLoader::LoadToStringAsync("Bytes/None", [&](const std::string& t) { got.push_back(t); })));
    // Both failed loads still called back once: the bytes form with a null stream, the string form
    // with an empty text.
    EXPECT_EQ(got, (std::vector<std::string>{"<none>", ""}));
    EXPECT_EQ(ClientLines(log, engine::LogType::Error),
              (std::vector<std::string>{"file[Bytes/None] fail to LoadToMemory", "file[Bytes/None] fail to LoadToString"}));
}

}  // namespace
