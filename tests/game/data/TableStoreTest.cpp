/*
 * Tests the lookups, walks and searches of TableStore and the row loading beneath it. Tables are
 * packed to bytes and unpacked again by the real loader, which builds the rows through reflection,
 * so a row class has to be registered before its table is loaded. The shared fixture holds one
 * function table with three rows given out of order. Many checks count log lines, because the
 * methods differ in whether a miss is silent, and the checks for zero errors therefore stand
 * before the calls that log.
 */
#include "game/data/TableStore.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/data/TableLoader.h"
#include "game/data/tables/TableTemplates.h"
#include "tests/game/data/TableTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

// A row that names the row it follows.
class ChainRow : public TableTemplateBase, public IPreOrdered<int> {
public:
    using TableTemplateBase::TableTemplateBase;
    int PreId = -1;
    void MapData(ITableSerializer& serializer) override {
        // Must run first: it reads the id and moves _lineIndex to the next cell. Otherwise PreId
        // would be parsed from the id's cell.
        TableTemplateBase::MapData(serializer);
        serializer.Parse(_lineIndex, PreId);
    }
    int Current() const override { return TemplateId(); }
    int Pre() const override { return PreId; }
};

// A row whose steps fail for the id 2.
class FragileRow : public TableTemplateBase {
public:
    using TableTemplateBase::TableTemplateBase;
    // Static, so it outlives the rows and the test; the test that uses it empties it first.
    static inline std::vector<int> Imported;
    void MapData(ITableSerializer& serializer) override {
        TableTemplateBase::MapData(serializer);
        // LineIndex is 1 here because the base has consumed just the id cell.
        if (TemplateId() == 2 && LineIndex() == 1) throw std::runtime_error("bad row");
    }
    void PostImportData() override {
        // Throws before the push, so a failed row does not appear in Imported.
        if (TemplateId() == 3) throw std::runtime_error("bad import");
        Imported.push_back(TemplateId());
    }
};

class TestStore : public TableStore {
public:
    // Opens the protected tables to the tests, which pass them to PostImportRows.
    LoadedTables& Tables() { return _loadedDatas; }
    void Load(const TableLoader::TableDefines& defines, const DataPacker::TablesData& tables) {
        // The unpacker reads from this stream, so the stream has to live until the load has
        // finished. Loading does not run PostImportData; that is a separate step.
        std::istringstream bytes(PackTables(tables));
        TableUnPacker unPacker(bytes);
        TableLoader::LoadTablesWith(defines, unPacker, _loadedDatas);
    }
};

// A routine body outside the lambda, so its frame does not depend on the lambda's lifetime.
engine::Routine CountedStep(int& started, int& finished) {
    // Runs before the first wait, while the other counter goes up a frame later. Both are
    // references and must outlive the routine.
    ++started;
    co_await engine::NextFrame{};
    ++finished;
}

class TableStoreTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The cells are id, OpenLevel and Info. The ids come as 30, 10, 20 so that ascending
        // results prove the sorting.
        store.Load(TableLoader::s_TableDefines(),
                   {{"function", {{"30", "9", "c"}, {"10", "1", "a"}, {"20", "5", "b"}}}});
    }
    // Null becomes 0, an id that no row has, so a missing row fails the comparison instead of
    // crashing the test.
    static int Id(const TableTemplateFunction* row) { return row ? row->TemplateId() : 0; }
    TestStore store;
};

TEST_F(TableStoreTest, LookupsByIdAndPositionFollowAscendingIds) {
    using F = TableTemplateFunction;
    EXPECT_EQ(store.GetTableIds<F>(), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(store.GetTableRowCount<F>(), 3);
    EXPECT_EQ(store.GetTableData<F>(20)->Info, "b");
    EXPECT_EQ(Id(store.GetTableDataByLine<F>(0)), 10);
    EXPECT_EQ(Id(store.GetTableFirstData<F>()), 10);
    EXPECT_EQ(Id(store.GetTableLastData<F>()), 30);
    // The line is the position among ascending ids, counted from 0. An unknown id gives -1 without
    // an error, as the count below confirms.
    EXPECT_EQ(store.GetTableLine<F>(30), 2);
    EXPECT_EQ(store.GetTableLine<F>(31), -1);
    EXPECT_TRUE(store.IsTableContainsRow<F>(10));
    EXPECT_FALSE(store.IsTableContainsRow<F>(11));
    EXPECT_EQ(store.GetTables<F>().size(), 3u);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);

    // A row asked as another row type is null without a log line.
    EXPECT_EQ(store.GetTableData<TableTemplateShop>(10), nullptr);
    EXPECT_EQ(store.GetTableData<F>(11), nullptr);
    EXPECT_EQ(store.GetTableDataByLine<F>(3), nullptr);
    EXPECT_EQ(store.GetTableDataByLine<F>(-1), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "表格TableTemplateFunction中找不到Id11"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "表格TableTemplateFunction中找不到第3行"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "表格TableTemplateFunction中找不到第-1行"), 1);

    const TypeInfo* type = ReflectionUtils::TypeOf<F>();
    EXPECT_EQ(store.GetTableRowCount(type), 3);
    EXPECT_EQ(store.GetTableData(type, 30)->TemplateId(), 30);
    EXPECT_EQ(store.GetTableDataByLine(type, 1)->TemplateId(), 20);
    // Compares the returned pointers: the second call hands back the same list rather than
    // building another.
    EXPECT_EQ(store.GenerateTempTemplateIds(type), store.GenerateTempTemplateIds(type));
    EXPECT_EQ(*store.GenerateTempTemplateIds(type), (std::vector<int>{10, 20, 30}));
}

TEST_F(TableStoreTest, NeighboursAndLeadingRows) {
    using F = TableTemplateFunction;
    EXPECT_EQ(Id(store.GetPreTableData<F>(20)), 10);
    EXPECT_EQ(Id(store.GetPostTableData<F>(20)), 30);
    EXPECT_EQ(store.GetPostTableData<F>(30), nullptr);
    // Asking for the next row is silent both at the end and for an id that does not exist, but
    // asking for the one before the first row logs an error.
    EXPECT_EQ(store.GetPostTableData<F>(99), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(store.GetPreTableData<F>(10), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "表格TableTemplateFunction中找不到Id10"), 1);

    auto leading = store.GetTablePreDatas<F>(20);
    ASSERT_TRUE(leading);
    // The list runs from the first row up to and including the one asked for. For 25, which is no
    // id, there is no list at all.
    ASSERT_EQ(leading->size(), 2u);
    EXPECT_EQ(Id((*leading)[0]), 10);
    EXPECT_EQ(Id((*leading)[1]), 20);
    EXPECT_FALSE(store.GetTablePreDatas<F>(25));
}

TEST_F(TableStoreTest, WalksAndSearches) {
    using F = TableTemplateFunction;
    std::vector<int> seen;
    // The second function is the stop condition and is tested before the row is visited, so 20
    // ends the walk without being seen itself.
    store.TableTemplatesForeach<F>([&](F& row) { seen.push_back(row.TemplateId()); },
                                   [](F& row) { return row.TemplateId() == 20; });
    EXPECT_EQ(seen, (std::vector<int>{10}));
    // The levels are 1, 5 and 9 for the ids 10, 20 and 30. Row 30 comes first in the file and also
    // fits, but the search goes by ascending id.
    EXPECT_EQ(store.FindFirstTableId<F>([](F& row) { return row.OpenLevel >= 5; }), 20);
    EXPECT_EQ(store.FindFirstTableId<F>([](F& row) { return row.OpenLevel > 100; }), -1);
    EXPECT_EQ(store.FindTableIds<F>([](F& row) { return row.OpenLevel != 5; }), (std::vector<int>{10, 30}));
    EXPECT_EQ(Id(store.FindTable<F>([](F& row) { return row.Info == "c"; })), 30);

    seen.clear();
    // Without a stop condition the walk covers the whole table.
    store.TableTemplatesForeach(ReflectionUtils::TypeOf<F>(),
                                [&](ITableTemplateBase& row) { seen.push_back(row.TemplateId()); }, nullptr);
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 30}));

    // The async walk starts one routine per row on the framework host and does not wait.
    engine::SceneObject::Create("host")->AddComponent<RoutineHost>();
    int started = 0, finished = 0;
    auto perRow = [&](F&) { return CountedStep(started, finished); };
    ASSERT_TRUE(RunToEnd(store.TableTemplatesForeachAsync<F>(perRow, nullptr), 1));
    // The walk has ended with all three routines started; they still wait for their next frame,
    // which the step below provides.
    EXPECT_EQ(started, 3);
    Runtime().Step(0.02f);
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(TableStoreTest, TablesThatAreNotLoadedAnswerNeutrally) {
    using S = TableTemplateShop;
    EXPECT_EQ(store.GetTable<S>(), nullptr);
    EXPECT_EQ(store.GetTableRowCount<S>(), 0);
    EXPECT_FALSE(store.GetTableIds<S>());
    EXPECT_TRUE(store.GetTables<S>().empty());
    EXPECT_EQ(store.GetTableLine<S>(1), -1);
    // One error for each of the five calls above.
    EXPECT_EQ(log.Count(engine::LogType::Error, "找不到表格TableTemplateShop"), 5);

    log.Clear();
    EXPECT_FALSE(store.IsTableContainsRow<S>(1));
    EXPECT_TRUE(log.Contains("表格没有加载TableTemplateShop"));
    log.Clear();
    EXPECT_EQ(store.GetTableLastData<S>(), nullptr);
    // The last row is looked up by position, and zero rows minus one gives the -1 in the message.
    EXPECT_TRUE(log.Contains("表格TableTemplateShop中找不到第-1行"));
    log.Clear();
    EXPECT_EQ(store.GenerateTempTemplateIds(ReflectionUtils::TypeOf<S>()), nullptr);
    EXPECT_TRUE(log.Contains("表格TableTemplateShop中找不到"));
    EXPECT_EQ(store.GetTableData(nullptr, 1), nullptr);
}

TEST_F(TableStoreTest, OrderedChainsByPredecessor) {
    ReflectionUtils::Register<ChainRow>("ChainRow").Constructor<int>().Base<TableTemplateBase>();
    TestStore chains;
    // The second cell names the row before: 1 follows 0, 2 and 3 both follow 1, and 5 follows 9.
    chains.Load({{"chain", ReflectionUtils::TypeOf<ChainRow>()}},
                {{"chain", {{"1", "0"}, {"2", "1"}, {"3", "1"}, {"5", "9"}}}});
    auto result = chains.GetOrderedIdsByPreKey<ChainRow>();
    ASSERT_TRUE(result);
    // Chains begin at rows whose predecessor is not in the table, here 1 and 5. Row 2 takes the
    // place after 1, so row 3 is left out and logged as a repeated key 1.
    EXPECT_EQ(*result, (std::vector<std::vector<int>>{{1, 2}, {5}}));
    EXPECT_EQ(log.Count(engine::LogType::Error, "dictionaryHelper exit key : 1"), 1);

    TestStore loop;
    // Each row names the other, so there is no row to begin with and no result.
    loop.Load({{"chain", ReflectionUtils::TypeOf<ChainRow>()}}, {{"chain", {{"1", "2"}, {"2", "1"}}}});
    EXPECT_FALSE(loop.GetOrderedIdsByPreKey<ChainRow>());
}

TEST_F(TableStoreTest, AFailingRowStepIsLoggedAndTheRestGoesOn) {
    ReflectionUtils::Register<FragileRow>("FragileRow").Constructor<int>().Base<TableTemplateBase>();
    FragileRow::Imported.clear();
    TestStore fragile;
    fragile.Load({{"fragile", ReflectionUtils::TypeOf<FragileRow>()}}, {{"fragile", {{"1"}, {"2"}, {"3"}, {"4"}}}});
    // Row 2 threw while its cells were read and never entered the table; row 3 is still there
    // because its failure comes in the next step.
    EXPECT_EQ(fragile.GetTableIds<FragileRow>(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(log.Count(engine::LogType::Exception, "bad row"), 1);

    TableLoader::PostImportRows(fragile.Tables());
    // Row 4 is imported although row 3 threw before it.
    EXPECT_EQ(FragileRow::Imported, (std::vector<int>{1, 4}));
    EXPECT_EQ(log.Count(engine::LogType::Exception, "bad import"), 1);
    EXPECT_EQ(fragile.GetTableIds<FragileRow>(), (std::vector<int>{1, 4})) << "the failed row is dropped";
}

}  // namespace
