/*
 * Pins down the bytes DataPacker writes for table and config files, and reads tables back through
 * TableUnPacker. Table cells are stored as 16-bit indexes into one pool of distinct texts shared
 * by all tables, while configs hold their texts in place. Counts are 16 bits wide too, so input
 * beyond 65535 must be refused, and refused before any byte reaches the stream. The last tests
 * cover the shared string and integer routines on their own.
 */
#include "game/data/packed/DataPacker.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "game/data/packed/TableUnPacker.h"
#include "tests/game/data/packed/PackedBytes.h"
#include "tests/support/TestWorld.h"

namespace {

class DataPackerTest : public WorldTest {};

// Runs the action and gives the message of its PackedDataException, or an empty string when
// nothing is thrown.
std::string WhatOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const PackedDataException& e) {
        return e.what();
    }
    return "";
}

TEST_F(DataPackerTest, StoredLayoutOfASmallTableFile) {
    // The pool becomes "a", "b", "" with indexes 0, 1 and 2. The rows are therefore stored as 0 1
    // and 1 2, with the repeated "b" written once.
    std::string bytes = PackTables({{"t", {{"a", "b"}, {"b", ""}}}});
    EXPECT_EQ(bytes, Bytes({1, 0, 0, 0,  // longest string
                            1, 0,        // tables
                            3, 0,        // pool strings
                            1, 0, 0, 0, 'a', 1, 0, 0, 0, 'b', 0, 0, 0, 0,
                            1, 0, 0, 0, 't', 2, 0, 2, 0,  // name, rows, columns
                            0, 0, 1, 0, 1, 0, 2, 0}));
}

TEST_F(DataPackerTest, StoredLayoutOfASmallConfigFile) {
    // The name "client" is the longest string here, at 6 bytes, which gives the first field its
    // value.
    EXPECT_EQ(PackConfigs({{"client", "{}"}}),
              Bytes({6, 0, 0, 0, 1, 0, 6, 0, 0, 0, 'c', 'l', 'i', 'e', 'n', 't', 2, 0, 0, 0, '{', '}'}));
    // Even without configs the six head bytes are written.
    EXPECT_EQ(PackConfigs({}), Bytes({0, 0, 0, 0, 0, 0}));
}

TEST_F(DataPackerTest, LongestStringCountsBytesOfPoolTextsAndNames) {
    // "é中" is 5 bytes in 2 characters; the name is longer than every cell in the second file.
    std::string cells = PackTables({{"t", {{"\xC3\xA9\xE4\xB8\xAD", ""}}}});
    EXPECT_EQ(cells.substr(0, 4), Bytes({5, 0, 0, 0}));
    std::string names = PackTables({{"a_long_name", {{"x"}}}});
    EXPECT_EQ(names.substr(0, 4), Bytes({11, 0, 0, 0}));
}

TEST_F(DataPackerTest, TablesReadBackWithOnePoolEntryPerText) {
    std::istringstream in(PackTables({
        {"items", {{"1", "x", ""}, {"2", "y", "x"}}},
        {"shop", {{"x", "1"}}},
        {"empty", {}},
    }));
    TableUnPacker reader(in);
    reader.UnpackAll();

    EXPECT_EQ(reader.TableCount(), 3);
    EXPECT_EQ(reader.TableNames(), (std::vector<std::string>{"items", "shop", "empty"}));
    // Order of first sight, table by table, row by row, cell by cell.
    EXPECT_EQ(reader.StringCache(), (std::vector<std::string>{"1", "x", "", "2", "y"}));
    using Grid = DataPacker::IndexRows;
    // The "x" closing the second row was already seen in the first, so it takes index 1 again
    // instead of a new entry.
    EXPECT_EQ(reader.TableContents()[0], (Grid{{0, 1, 2}, {3, 4, 1}}));
    // The second table draws on the same pool: "x" is still 1 and "1" is still 0.
    EXPECT_EQ(reader.TableContents()[1], (Grid{{1, 0}}));
    EXPECT_EQ(reader.TableContents()[2], Grid{});
}

TEST_F(DataPackerTest, PoolHoldsAtMost65535Texts) {
    // Two tables, so that no table comes near the row limit.
    auto distinct = [](int count) {
        DataPacker::Rows a, b;
        // For 65535 texts the first table gets 32767 rows and the second 32768, both well under
        // the row limit.
        for (int i = 0; i < count; ++i) (i < count / 2 ? a : b).push_back({std::to_string(i)});
        return DataPacker::TablesData{{"a", std::move(a)}, {"b", std::move(b)}};
    };
    std::istringstream in(PackTables(distinct(65535)));
    TableUnPacker reader(in);
    reader.UnpackAll();
    ASSERT_EQ(reader.StringCache().size(), 65535u);
    // Indexes start at 0, so the last of 65535 texts has index 65534.
    EXPECT_EQ(reader.TableContents()[1].back()[0], 65534);

    std::stringstream out;
    EXPECT_EQ(WhatOf([&] { DataPacker().PackTable(out, distinct(65536)); }), "Too many string in those tables");
    EXPECT_TRUE(out.str().empty()) << "nothing is written before the refusal";
}

TEST_F(DataPackerTest, RefusesWhatTheWidthsCannotHoldBeforeWriting) {
    struct Case {
        const char* name;
        DataPacker::TablesData tables;
        std::string what;
    };
    // Every cell repeats one text, so the pool stays at a single entry and only the row or column
    // limit can cause the refusal.
    DataPacker::Rows manyRows(65536, DataPacker::Row{"r"});
    DataPacker::Rows wideRow{DataPacker::Row(65536, "c")};
    const Case cases[] = {
        {"rows", {{"t", manyRows}}, "Table t has 65536 rows, more than 65535"},
        {"columns", {{"t", wideRow}}, "Table t has 65536 columns, more than 65535"},
        {"same name", {{"t", {{"a"}}}, {"t", {{"b"}}}}, "Table t is given twice"},
    };
    for (const Case& c : cases) {
        std::stringstream out;
        EXPECT_EQ(WhatOf([&] { DataPacker().PackTable(out, c.tables); }), c.what) << c.name;
        EXPECT_TRUE(out.str().empty()) << c.name;
    }
    std::stringstream out;
    EXPECT_EQ(WhatOf([&] { DataPacker().PackConfig(out, {{"a", "1"}, {"a", "2"}}); }), "Config a is given twice");
}

TEST_F(DataPackerTest, UnevenRowNamesTheFirstOffendingRow) {
    DataPacker::Rows rows(5, DataPacker::Row(14, "v"));
    rows[3].pop_back();
    rows[4].pop_back();
    std::stringstream out;
    EXPECT_EQ(WhatOf([&] { DataPacker().PackTable(out, {{"shop", rows}}); }),
              "In table shop, the first line has 14 elements, but in line 3, has 13 elements");
}

// The first cell of a row is its id. Id 5 occurs three times and gives one warning for the whole
// group, id 6 gives none, and all four rows are still written.
TEST_F(DataPackerTest, RepeatedIdsAreWrittenWithAWarning) {
    std::istringstream in(PackTables({{"shop", {{"5", "a"}, {"6", "b"}, {"5", "c"}, {"5", "d"}}}}));
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Table shop has 3 row with id 5"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    TableUnPacker reader(in);
    reader.UnpackAll();
    EXPECT_EQ(reader.TableContents()[0].size(), 4u);
}

// If the pool were kept between calls, "only in a" would hold index 0 in the second file, and its
// bytes would differ from those of "x" packed alone.
TEST_F(DataPackerTest, WriterStartsAfreshForEachFile) {
    DataPacker packer;
    std::stringstream first, second;
    packer.PackTable(first, {{"a", {{"only in a"}}}});
    packer.PackTable(second, {{"b", {{"x"}}}});
    EXPECT_EQ(second.str(), PackTables({{"b", {{"x"}}}}));
}

// A sequence that starts well but is cut short becomes one replacement. Where the second byte can
// never follow the first, each byte is replaced separately, so the three bytes of a surrogate half
// give three.
TEST_F(DataPackerTest, UnpackStringDecodesIllFormedBytesAsReplacements) {
    const std::string r = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
        {"a\x80" "b", "a" + r + "b"},
        {"\xC3", r},
        {"\xE2\x82", r},              // a cut sequence is one replacement
        {"\xE2\x82" "a", r + "a"},
        {"\xC0\xAF", r + r},          // overlong
        {"\xED\xA0\x80", r + r + r},  // a surrogate half
        {"\xF4\x90\x80\x80", r + r + r + r},
        {"\xFF", r},
    };
    for (const auto& [bytes, text] : cases) {
        std::stringstream stream;
        DataPacker::Common::PackString(stream, bytes);
        // The scratch space matches the stored byte count, although the decoded text can be
        // longer: the single byte FF turns into a three-byte replacement.
        std::vector<char> scratch(bytes.size());
        EXPECT_EQ(DataPacker::Common::UnpackString(stream, scratch), text) << bytes;
    }
}

TEST_F(DataPackerTest, ByteRoutinesAreLittleEndian) {
    std::stringstream stream;
    DataPacker::Common::PackUInt16(stream, 0xBEEF);
    DataPacker::Common::PackInt32(stream, -2);
    // The low byte comes first: 0xBEEF is stored as EF BE, and -2 as FE followed by three FF
    // bytes.
    EXPECT_EQ(stream.str(), Bytes({0xEF, 0xBE, 0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(DataPacker::Common::UnpackUInt16(stream), 0xBEEF);
    EXPECT_EQ(DataPacker::Common::UnpackInt32(stream), -2);
    // The two reads above used up all six bytes, so a further read must throw instead of returning
    // a made-up value.
    EXPECT_EQ(WhatOf([&] { DataPacker::Common::UnpackUInt16(stream); }), "Unexpected end of data");
}

}  // namespace
