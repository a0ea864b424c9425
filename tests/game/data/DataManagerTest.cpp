/*
 * Tests how packed table files become the tables that DataManager serves. The registration tests
 * write files into a temporary folder, run RegisterAsync to its end and then check ids, rows and
 * log lines, so the files must be in place before the call. Sources are read in the order update,
 * public, client, language, and a table that an earlier file supplied is not replaced or extended
 * by a later one. The remaining tests skip the files and hand rows to LoadTables, to check table
 * names, duplicate ids and the static shop entries.
 */
#include "game/data/DataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/log/LogManager.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/game/data/ConfigFiles.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

class DataManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Has to come before a test asks PathUtils for a path, because Ship and Write store their
        // files wherever those paths point.
        folder.UseAsDataFolders();
    }
    void Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        FileUtils::WriteAllBytes(path, FileUtils::Bytes(bytes.begin(), bytes.end()));
    }
    // Resource paths are relative and are turned into full paths here; the update path is already
    // a full one and goes straight to Write.
    void Ship(const std::string& resourcePath, const DataPacker::TablesData& tables) {
        Write(PathUtils::GetFullPathFromResourcePath(resourcePath), PackTables(tables));
    }

    TempFolder folder;
};

// The cells are the id, the open level and the info text. The info tells the tests which file a
// row came from.
DataPacker::Rows Functions(std::initializer_list<int> ids, const std::string& info) {
    DataPacker::Rows rows;
    for (int id : ids) rows.push_back({std::to_string(id), "1", info});
    return rows;
}

TEST_F(DataManagerTest, TheFirstFileThatHoldsATableSuppliesAllOfIt) {
    // Two overlaps are set up: function is in the public and the client file, item_buy in the
    // public and the update file.
    Ship(PathUtils::PublicTableFileResourcePath(),
         {{"function", Functions({1, 2}, "public")}, {"item_buy", {{"1", "3", "1", "100"}, {"2", "4", "1", "90"}}}});
    Ship(PathUtils::ClientTableFileResourcePath(), {{"function", Functions({3}, "client")}});
    Write(PathUtils::UpdateTableDataPath(), PackTables({{"item_buy", {{"9", "8", "2", "50"}}}}));

    DataManager& data = HubData();
    ASSERT_TRUE(RunToEnd(data.RegisterAsync()));
    EXPECT_TRUE(data.IsRegisterComplete());
    // Id 3 is missing because the client's function table is skipped as a whole, not merged into
    // the public one.
    EXPECT_EQ(data.GetTableIds<TableTemplateFunction>(), (std::vector<int>{1, 2}));
    EXPECT_EQ(data.GetTableData<TableTemplateFunction>(1)->Info, "public");
    // The update's table replaces the shipped one whole, also the rows it lacks.
    EXPECT_EQ(data.GetTableIds<TableTemplateItemBuy>(), (std::vector<int>{9}));
    EXPECT_EQ(data.GetTableData<TableTemplateItemBuy>(9)->Price, 50);
    // No language file was written, so its read fails with one error, yet the registration above
    // still completed.
    EXPECT_EQ(log.Count(engine::LogType::Error, "读取表格文件失败Bytes/LanguageTableData.bytes"), 1);
}

TEST_F(DataManagerTest, ABadUpdateFileIsRefusedAndTheShippedTablesServe) {
    Ship(PathUtils::PublicTableFileResourcePath(), {{"function", Functions({1, 2}, "public")}});
    std::string damaged = PackTables({{"function", Functions({7}, "update")}});
    // Cuts the last three bytes, so the data ends before the table is complete.
    damaged.resize(damaged.size() - 3);
    std::string hostile = PackTables({{"function", Functions({7}, "update")}});
    // Puts the largest int32 at the front of an otherwise well-formed file; the reader has to
    // reject the number instead of acting on it.
    PutInt32(hostile, 0, 0x7fffffff);
    // The configs and the client and language tables are written too, since a missing file would
    // log an error of its own and spoil the exact count of one below.
    Write(PathUtils::GetFullPathFromResourcePath(PathUtils::AllConfigFileResourcePath()),
          PackConfigs(ShippedGameConfigs()));
    Ship(PathUtils::ClientTableFileResourcePath(),
         {{"item_buy", {{"1", "3", "1", "100"}}}, {"sprite", {{"0", "hand", "UI/Atlases/Game"}}}});
    Ship(PathUtils::LanguageTableFileResourcePath(), {{"language", {DataPacker::Row(16, "text")}}});
    for (const std::string& bytes : {damaged, hostile, std::string("not a table file")}) {
        // The log is emptied in each round so that the count covers one bad file only.
        log.Clear();
        Write(PathUtils::UpdateTableDataPath(), bytes);
        DataManager& data = HubData();
        ASSERT_TRUE(RunToEnd(data.RegisterAsync()));
        // Id 7 in this list would mean that rows of a refused update got in.
        EXPECT_EQ(data.GetTableIds<TableTemplateFunction>(), (std::vector<int>{1, 2}));
        // The refusal is the one error; the shipped files load without any.
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << testing::PrintToString(log.Messages());
    }
}

TEST_F(DataManagerTest, AnUpdatePathThatCannotBeReadIsLoggedAndRegistrationCompletes) {
    Ship(PathUtils::PublicTableFileResourcePath(), {{"function", Functions({1}, "public")}});
    // A directory at the file's path exists but cannot be read as a file, which makes the read
    // itself fail rather than the unpacking.
    std::filesystem::create_directories(PathUtils::UpdateTableDataPath());
    DataManager& data = HubData();
    ASSERT_TRUE(RunToEnd(data.RegisterAsync()));
    EXPECT_EQ(log.Count(engine::LogType::Error, "读取表格文件失败" + PathUtils::UpdateTableDataPath()), 1);
    EXPECT_EQ(data.GetTableRowCount<TableTemplateFunction>(), 1);
}

TEST_F(DataManagerTest, TheRegistryLoadsOnlyItsNamesAndDropsBadRows) {
    DataManager& data = HubData();
    // Names are matched with their case, so mahjong is as unregistered as unknown. Of the three
    // Mahjong rows the second one with id 5 is dropped, and function fails for having no rows,
    // which leaves two tables.
    LoadTables(data, {{"audio", {{"200000", "Button", "UI/UI_Button", "UI", "false", "false", "false", "1"}}},
               {"unknown", {{"1", "x"}}},
               {"mahjong", {{"1", "Mahjong_Wan_1", "1", "0"}}},
               {"Mahjong", {{"5", "a", "1", "0"}, {"7", "b", "1", "0"}, {"5", "c", "2", "0"}}},
               {"function", {}}});
    EXPECT_TRUE(data.IsRegisterComplete());
    EXPECT_EQ(data.GetTableRowCount<TableTemplateAudio>(), 1);
    EXPECT_EQ(data.GetTableData<TableTemplateMahjong>(5)->MahjongImage, "a");  // the first row of an id wins
    EXPECT_EQ(data.GetTableRowCount<TableTemplateMahjong>(), 2);
    EXPECT_EQ(TablesOf(data).size(), 2u);
    EXPECT_EQ(log.Count(engine::LogType::Error, "表格存在相同Id table :Mahjong  Id: 5"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "function: invalid row count [0]"), 1);
    // The total of two shows that unregistered names are skipped without an error. It must stand
    // before the lookups below, which log errors themselves.
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);

    EXPECT_EQ(data.GetTable<TableTemplateFunction>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "找不到表格TableTemplateFunction"), 1);
    EXPECT_EQ(TableLoader::TableTemplate("mahjong"), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "find table error"), 1);
    EXPECT_EQ(TableLoader::AllTableNames().size(), 20u);
}

TEST_F(DataManagerTest, ADuplicateShopRowIsNeverFiledAsSpecial) {
    DataManager& data = HubData();
    auto shop = [](const char* id, const char* type) {
        return DataPacker::Row{id, type, "1.99", "0", "0", "0", "0", "0", "0", "p", "0", "0", "1", "s"};
    };
    // Each id comes twice. Type 1 goes to SpecialList, type 2 to SpecialAD and type 8 to
    // PiggyData.
    LoadTables(data, {{"shop", {shop("3", "1"), shop("4", "2"), shop("3", "1"), shop("4", "2"), shop("6", "8"), shop("6", "8")}}});
    ASSERT_EQ(TableTemplateShop::SpecialList.size(), 1u);
    // Comparing pointers proves that the static entries refer to the rows the table holds. Had the
    // second row 3 been filed, the list would have two entries, one of them outside the table.
    EXPECT_EQ(TableTemplateShop::SpecialList[0], data.GetTableData<TableTemplateShop>(3));
    EXPECT_EQ(TableTemplateShop::SpecialAD, data.GetTableData<TableTemplateShop>(4));
    EXPECT_EQ(TableTemplateShop::PiggyData, data.GetTableData<TableTemplateShop>(6));
}

}  // namespace

namespace {

// With a developer stopwatch on, the registration times each step under its own label.
TEST_F(DataManagerTest, RegistrationTimesEachFileAndTheConfigsWithTheStopwatch) {
    // All four files are written because each adds an unpack and a load label to the expected
    // list.
    Ship(PathUtils::PublicTableFileResourcePath(), {{"function", Functions({1}, "public")}});
    Ship(PathUtils::ClientTableFileResourcePath(), {{"function", Functions({3}, "client")}});
    Ship(PathUtils::LanguageTableFileResourcePath(), {{"language", {DataPacker::Row(16, "text")}}});
    Write(PathUtils::UpdateTableDataPath(), PackTables({{"item_buy", {{"9", "8", "2", "50"}}}}));
    // Must be set before the registration starts, or the steps run without writing their times.
    LogManager::Instance()->IsPrintUIStopWatch = true;
    ASSERT_TRUE(RunToEnd(HubData().RegisterAsync()));
    std::vector<std::string> labels;
    // A timing line is its label followed by the marker text; the part before the marker is kept
    // and lines without it are ignored.
    for (const std::string& line : ClientLines(log, engine::LogType::Warning))
        if (auto at = line.find("运行时间："); at != std::string::npos) labels.push_back(line.substr(0, at));
    // The order matters as much as the names: it shows the configs coming first and the update
    // file being read ahead of the shipped ones, which is what lets its tables win.
    EXPECT_EQ(labels, (std::vector<std::string>{"ConfigManager.ReInit", "UnpackUpdateTable", "LoadUpdateTables",
                                                "UnpackPublicTable", "LoadPublicTables", "UnpackClientTable",
                                                "LoadClientTables", "UnpackLanguageTable", "LoadLanguageTables"}));
}

}  // namespace
