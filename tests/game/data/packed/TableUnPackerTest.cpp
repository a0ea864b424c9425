/*
 * Packs small tables in memory, alters chosen bytes and checks the exact message with which
 * TableUnPacker refuses them. RefusalOf turns the outcome of UnpackAll into a string, empty when
 * the file was read. The damage cases write straight to fixed offsets in SmallFile, so one test
 * pins those offsets.
 */
#include "game/data/packed/TableUnPacker.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/game/data/packed/PackedBytes.h"
#include "tests/support/TestWorld.h"

namespace {

class TableUnPackerTest : public WorldTest {};

// What UnpackAll throws for these bytes; empty when it reads them.
std::string RefusalOf(const std::string& bytes) {
    std::istringstream in(bytes);
    TableUnPacker reader(in);
    try {
        reader.UnpackAll();
    } catch (const PackedDataException& e) {
        return e.what();
    }
    return "";
}

// Pool "1", "a", "2", "b"; table "t" of 2 x 2 cells. Offsets: pool from 8, table record from 28,
// its row count at 33, column count at 35, cells from 37 to the end at 45.
std::string SmallFile() { return PackTables({{"t", {{"1", "a"}, {"2", "b"}}}}); }

TEST_F(TableUnPackerTest, RefusesTheMalformedHeadsInTheirOwnWords) {
    EXPECT_EQ(RefusalOf(PackTables({})), "表格数为0");
    EXPECT_EQ(RefusalOf(PackTables({{"empty", {}}})), "stringCacheCount为 0");
    // The table ok puts x in the pool, so reading gets past the empty pool refusal and reaches the
    // column count of shop.
    EXPECT_EQ(RefusalOf(PackTables({{"ok", {{"x"}}}, {"shop", {{}, {}}}})), "表格 shop列数为0");
}

TEST_F(TableUnPackerTest, SmallFileOffsetsAreAsTheDamageCasesAssume) {
    std::string bytes = SmallFile();
    // 8 bytes of head, four strings of 4 + 1 bytes up to 28, the name record of 4 + 1 up to 33,
    // two 2-byte counts up to 37, then four 2-byte cells make 45.
    ASSERT_EQ(bytes.size(), 45u);
    EXPECT_EQ(bytes.substr(28, 5), Bytes({1, 0, 0, 0, 't'}));
    EXPECT_EQ(RefusalOf(bytes), "");
}

TEST_F(TableUnPackerTest, RefusesDamagedFiles) {
    struct Case {
        const char* name;
        std::size_t at;
        bool wide;
        std::uint32_t value;
        std::string what;
    };
    // The figures in the messages follow from the layout: 45 - 28 leaves 17 bytes after the pool,
    // and 45 - 37 leaves 8 for cells, where 2 x 3 cells would take 12. Four strings have the
    // indexes 0 to 3, so 4 is the first one past the pool.
    const Case cases[] = {
        {"longest size beyond the file", 0, true, 0x7FFFFFFF, "Longest string size 2147483647 does not fit in a file of 45 bytes"},
        {"negative longest size", 0, true, 0xFFFFFFFF, "Longest string size -1 does not fit in a file of 45 bytes"},
        {"string longer than the longest", 8, true, 2, "String of 2 bytes is longer than the longest string size 1"},
        {"huge string length", 8, true, 0x7FFFFFFF, "String of 2147483647 bytes is longer than the longest string size 1"},
        {"negative string length", 8, true, 0x80000000, "String length -2147483648 is negative"},
        {"pool larger than the file", 6, false, 65535, "A pool of 65535 strings does not fit in a file of 45 bytes"},
        {"tables beyond the file", 4, false, 65535, "65535 tables do not fit in the 17 bytes after the string pool"},
        {"rows beyond the file", 33, false, 65535, "Table t has 65535 x 2 cells, more than the 8 bytes left in the file"},
        {"columns beyond the file", 35, false, 3, "Table t has 2 x 3 cells, more than the 8 bytes left in the file"},
        {"index past the pool", 43, false, 4, "In table t, row 1 column 1 refers to string 4 of a pool of 4"},
        {"index at the top", 37, false, 65535, "In table t, row 0 column 0 refers to string 65535 of a pool of 4"},
    };
    for (const Case& c : cases) {
        std::string bytes = SmallFile();
        if (c.wide) PutInt32(bytes, c.at, c.value);
        else PutUInt16(bytes, c.at, static_cast<std::uint16_t>(c.value));
        EXPECT_EQ(RefusalOf(bytes), c.what) << c.name;
    }
}

TEST_F(TableUnPackerTest, RefusesEveryTruncation) {
    std::string bytes = PackTables({{"a", {{"1", "x"}}}, {"b", {{"2", "x"}, {"3", "y"}}}});
    // Stops one byte short of the whole file, so even a missing last byte must be refused, while
    // extra bytes after the last table are accepted.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        EXPECT_NE(RefusalOf(bytes.substr(0, size)), "") << "cut at " << size;
    EXPECT_EQ(RefusalOf(bytes + "trailing"), "");
}

TEST_F(TableUnPackerTest, TryUnpackAllLogsTheRefusalAndLeavesNoTables) {
    std::string bytes = PackTables({{"a", {{"1"}}}, {"b", {{"2"}}}});
    // The pool holds two strings, so 9 is out of range. Table a is sound and comes before b, which
    // lets the checks below show that nothing of it is kept.
    PutUInt16(bytes, bytes.size() - 2, 9);  // the last table's only cell
    std::istringstream in(bytes);
    TableUnPacker reader(in);
    EXPECT_FALSE(reader.TryUnpackAll());
    EXPECT_EQ(log.Count(engine::LogType::Error,
                        "Packed table file refused: PackedDataException: In table b, row 0 column 0 refers to string 9"),
              1);
    EXPECT_EQ(reader.TableCount(), 0);
    EXPECT_TRUE(reader.StringCache().empty());
    EXPECT_TRUE(reader.TableNames().empty());
    EXPECT_TRUE(reader.TableContents().empty());

    std::istringstream good(PackTables({{"a", {{"1"}}}}));
    TableUnPacker again(good);
    EXPECT_TRUE(again.TryUnpackAll());
    EXPECT_EQ(again.TableNames(), std::vector<std::string>{"a"});
}

TEST_F(TableUnPackerTest, ReadsTableByTableAfterTheHead) {
    std::istringstream in(PackTables({{"a", {{"1"}}}, {"b", {{"2", "3"}}}}));
    TableUnPacker reader(in);
    reader.UnpackHead();
    EXPECT_EQ(reader.TableCount(), 2);
    std::string name;
    // Cells are pool indexes: the strings 1, 2 and 3 sit at 0, 1 and 2, numbered across both
    // tables.
    EXPECT_EQ(reader.UnpackTable(name), (DataPacker::IndexRows{{0}}));
    EXPECT_EQ(name, "a");
    EXPECT_EQ(reader.UnpackTable(name), (DataPacker::IndexRows{{1, 2}}));
    EXPECT_EQ(name, "b");
    EXPECT_THROW(reader.UnpackTable(name), PackedDataException);
}

TEST_F(TableUnPackerTest, ReadsFromAFileStreamAtAnyStartingPosition) {
    std::stringstream stream(PackTables({{"a", {{"1"}}}}));
    stream.seekg(0, std::ios::end);
    stream.get();  // at end of file, with eof set
    // The stream arrives with eof and fail set, so the reader has to clear them and return to the
    // first byte itself.
    TableUnPacker reader(stream);
    EXPECT_TRUE(reader.TryUnpackAll());
    EXPECT_EQ(reader.StringCache(), std::vector<std::string>{"1"});
}

}  // namespace
