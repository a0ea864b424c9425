#include "game/data/shell/ShellDataManager.h"

#include <gtest/gtest.h>

#include "engine/Resources.h"
#include "game/frame/CommonManager.h"

#include <filesystem>
#include <string>

#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/data/DataManager.h"
#include "game/data/tables/TableTemplates.h"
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
    void Ship(const DataPacker::TablesData& tables) {
        std::string path = PathUtils::GetFullPathFromResourcePath(PathUtils::ShellAllTableFileResourcePath);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::string bytes = PackTables(tables);
        ASSERT_TRUE(FileUtils::WriteAllBytes(path, FileUtils::Bytes(bytes.begin(), bytes.end())));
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
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::DownLoadFail, 3, 5), "3 of 5 failed");
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::LoadingResource, std::span<const FormatArg>()),
              "Loading...");
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::DownLoadFail), "{0} of {1} failed");
    EXPECT_EQ(Shell().GetTableData<TableTemplateShellTextDict>(11)->EnumString(), "LoadingResource");

    // Only its own table: the game's tables in the file stay out, and the game's store is apart.
    EXPECT_EQ(Shell().GetTable<TableTemplateAudio>(), nullptr);
    DataManager& game = *CommonManager::Instance()->DataManager();
    EXPECT_EQ(game.GetTable<TableTemplateShellTextDict>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "找不到表格"), 2);

    log.Clear();
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::DisconnectWifi), "");
    EXPECT_TRUE(log.Contains("表格TableTemplateShellTextDict中找不到Id1"));
}

TEST_F(ShellDataManagerTest, RegisterLoadsOnceUnlessRefreshed) {
    Ship({{"shell_text_dict", {{"11", "LoadingResource", "Loading..."}}}});
    Shell().Register(false, false);
    Ship({{"shell_text_dict", {{"11", "LoadingResource", "Loading again..."}}}});
    engine::Resources::UnloadUnusedAssets();  // the store keeps what it read; the new file is read afresh
    Shell().Register(false, false);
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::LoadingResource), "Loading...");
    Shell().Register(true, false);
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::LoadingResource), "Loading again...");
}

TEST_F(ShellDataManagerTest, ARepeatedIdIsDroppedAndRegistrationStillCompletes) {
    Ship({{"shell_text_dict", {{"4", "DownloadPatch", "first"}, {"4", "DownloadPatch", "second"}}}});
    ASSERT_TRUE(RunToEnd(Shell().RegisterAsync(false, false)));
    EXPECT_TRUE(Shell().IsRegisterComplete());
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::DownloadPatch), "first");
    EXPECT_EQ(log.Count(engine::LogType::Error, "表格存在相同Id table :shell_text_dict  Id: 4"), 1);
}

TEST_F(ShellDataManagerTest, AMissingFileCompletesWithoutTables) {
    ASSERT_TRUE(RunToEnd(Shell().RegisterAsync(false, false)));
    EXPECT_TRUE(Shell().IsRegisterComplete());
    EXPECT_EQ(log.Count(engine::LogType::Error, "读取表格文件失败Bytes/ShellAllTableData.bytes"), 1);
    EXPECT_EQ(Shell().GetShellTextString(shell::ShellTextDictType::LoadingResource, 1), "");
}

#ifdef TILEGAME_CONTENT_DIR
TEST_F(ShellDataManagerTest, TheShippedShellTextsCoverEveryTextId) {
    engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
    PathUtils::ResetForTests();
    ASSERT_TRUE(RunToEnd(Shell().RegisterAsync(false, false)));
    for (const auto& name : EnumTableOf<shell::ShellTextDictType>().Names()) {
        auto type = EnumTableOf<shell::ShellTextDictType>().ByName().at(name);
        auto* row = Shell().GetTableData<TableTemplateShellTextDict>(static_cast<int>(type));
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(row->Enum, name);
        EXPECT_FALSE(row->Text.empty());
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << testing::PrintToString(log.Messages());
}
#endif

}  // namespace
