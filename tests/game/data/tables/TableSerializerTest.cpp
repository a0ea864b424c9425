/*
 * Checks how the table reader turns text cells into typed values and what it does with empty,
 * malformed and missing cells. A grid stores its cells as indexes into a pool of texts, and the
 * reader walks one row from left to right, one column for each Parse or SkipField. The first test
 * runs a list of cases through small parser functions that return the result as text. The others
 * cover the ends of a row, rows of uneven length and indexes outside the pool.
 */
#include "game/data/tables/TableSerializer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/TypeUtils.h"
#include "game/data/tables/TableEnums.h"
#include "tests/support/TestWorld.h"

namespace {

class TableSerializerTest : public WorldTest {};

// A grid over its own pool: every cell text gets its own pool entry.
struct Grid {
    std::vector<std::string> pool;
    DataPacker::IndexRows rows;
    explicit Grid(const std::vector<std::vector<std::string>>& cells) {
        for (const auto& row : cells) {
            // The reference is used only until the next row is added, which may move the rows in
            // memory.
            auto& indices = rows.emplace_back();
            for (const auto& cell : row) {
                // Indexes have 16 bits, so one grid can address at most 65536 cells.
                indices.push_back(static_cast<std::uint16_t>(pool.size()));
                pool.push_back(cell);
            }
        }
    }
    TableSerializer Reader() const { return TableSerializer("t", rows, pool); }
};

// The row "7", cell: the cell is column 1 of row 0 of table "t" with id 7.
std::string Read(const std::string& cell, const std::function<std::string(ITableSerializer&)>& parse) {
    Grid grid({{"7", cell}});
    TableSerializer reader = grid.Reader();
    // The id is skipped and not parsed, yet the expected errors name id 7, so the reader takes it
    // from the row itself.
    reader.SkipField(0);
    return parse(reader);
}

template <class T>
std::function<std::string(ITableSerializer&)> As(T initial, std::function<std::string(const T&)> show) {
    // Captures by value, because the returned function runs after the parameters of As are gone.
    return [initial, show](ITableSerializer& reader) {
        // Starting from a value the cell would not give shows whether Parse wrote to it. An int
        // starts at 5, for instance, and an empty cell must turn it into -1.
        T value = initial;
        reader.Parse(0, value);
        return show(value);
    };
}

std::string Join(const std::vector<std::string>& pieces) {
    std::string out;
    // The brackets make empty pieces visible: "a||b" becomes [a][][b], while a list without pieces
    // becomes an empty text.
    for (const auto& piece : pieces) out += "[" + piece + "]";
    return out;
}

TEST_F(TableSerializerTest, EachCellTypeHasItsValueForEmptyGoodAndBadCells) {
    auto asInt = As<std::int32_t>(5, [](const auto& v) { return std::to_string(v); });
    auto asUInt = As<std::uint32_t>(5, [](const auto& v) { return std::to_string(v); });
    auto asBool = As<bool>(true, [](const auto& v) { return std::string(v ? "true" : "false"); });
    auto asLong = As<std::int64_t>(5, [](const auto& v) { return std::to_string(v); });
    auto asULong = As<std::uint64_t>(5, [](const auto& v) { return std::to_string(v); });
    auto asFloat = As<float>(5, [](const auto& v) { return StringUtils::LinkText(v); });
    auto asText = As<std::string>("old", [](const auto& v) { return "<" + v + ">"; });
    auto asTexts = As<std::vector<std::string>>({"old"}, Join);
    auto asInts = As<std::vector<std::int32_t>>({9}, [](const auto& v) {
        std::vector<std::string> s;
        for (int i : v) s.push_back(std::to_string(i));
        return Join(s);
    });
    auto asFloats = As<std::vector<float>>({9}, [](const auto& v) {
        std::vector<std::string> s;
        for (float f : v) s.push_back(StringUtils::LinkText(f));
        return Join(s);
    });
    // A vector cell needs exactly as many pieces as the vector has parts. Any other number gives
    // zeros and one error, so "1|2|3" read as a Vector2 is 0,0. An empty cell also gives zeros,
    // but without an error.
    auto asVector2 = As<engine::Vector2>({9, 9}, [](const auto& v) { return StringUtils::LinkText(v.x, ",", v.y); });
    auto asVector3 = As<engine::Vector3>({9, 9, 9}, [](const auto& v) { return StringUtils::LinkText(v.x, ",", v.y, ",", v.z); });
    auto asVector4 = As<engine::Vector4>({9, 9, 9, 9},
                                         [](const auto& v) { return StringUtils::LinkText(v.x, ",", v.y, ",", v.z, ",", v.w); });
    // Channels are written from 0 to 255 and read as 0 to 1, so "255|0|0" gives 1,0,0. The cell
    // carries no alpha, and the 0.25 set here must survive even when the cell is malformed.
    auto asColor = As<engine::Color>({0.5f, 0.5f, 0.5f, 0.25f},
                                     [](const auto& v) { return StringUtils::LinkText(v.r, ",", v.g, ",", v.b, ",", v.a); });
    auto asEnum = [](ITableSerializer& reader) {
        // Hall is 3, so a result of -1 can only come from the invalid value handed to Parse, which
        // stands in for empty cells and unknown names.
        SceneType value = SceneType::Hall;
        reader.Parse(0, value, TypeUtils::GetEnumInvalid<SceneType>());
        return std::to_string(static_cast<int>(value));
    };
    // A bad piece becomes -1 in its place and is not dropped. "Hall||x" therefore gives three
    // entries, 3, -1 and -1, with one error for the cell.
    auto asEnums = [](ITableSerializer& reader) {
        std::vector<SceneType> value{SceneType::Hall};
        reader.Parse(0, value, TypeUtils::GetEnumInvalid<SceneType>());
        std::vector<std::string> s;
        for (SceneType t : value) s.push_back(std::to_string(static_cast<int>(t)));
        return Join(s);
    };

    struct Case {
        const char* what;
        std::string cell;
        std::function<std::string(ITableSerializer&)> parse;
        std::string expected;
        std::string error;  // the one logged line, empty for none
    };
    // For most kinds an empty cell is normal and logs nothing: int gives -1, uint the same bits as
    // 4294967295, and the 64-bit and float kinds give 0. An empty bool is different, as it gives
    // false and logs an error.
    const std::vector<Case> cases = {
        {"int", "42", asInt, "42", ""},
        {"empty int", "", asInt, "-1", ""},
        {"uint", "7", asUInt, "7", ""},
        {"empty uint", "", asUInt, "4294967295", ""},
        {"bool", "true", asBool, "true", ""},
        {"empty bool", "", asBool, "false", "table[t] id[7] has invalid value in _fieldStrings[0][1] string:"},
        {"long", "-9000000000", asLong, "-9000000000", ""},
        {"empty long", "", asLong, "0", ""},
        {"empty ulong", "", asULong, "0", ""},
        {"float", "1.5", asFloat, "1.5", ""},
        {"empty float", "", asFloat, "0", ""},
        {"text", "x", asText, "<x>", ""},
        {"empty text", "", asText, "<>", ""},
        {"texts keep empty pieces", "a||b", asTexts, "[a][][b]", ""},
        {"empty texts", "", asTexts, "", ""},
        {"ints", "1|2|3", asInts, "[1][2][3]", ""},
        {"empty ints", "", asInts, "", ""},
        {"floats with an empty piece", "1.5|", asFloats, "[1.5][0]", "table[t] id[7 has invalid value in _fieldStrings[0][1]"},
        {"empty floats", "", asFloats, "", ""},
        {"vector2", "1|2", asVector2, "1,2", ""},
        {"vector2 of three", "1|2|3", asVector2, "0,0", "table[t] id[7 is not a Vector2 in _fieldStrings[0][1]"},
        {"vector3", "1|2|3", asVector3, "1,2,3", ""},
        {"vector3 of two", "1|2", asVector3, "0,0,0", "table[t] id[7 is not a Vector3 in _fieldStrings[0][1]"},
        {"empty vector3", "", asVector3, "0,0,0", ""},
        {"vector4 of two", "1|2", asVector4, "0,0,0,0", "table[t] id[7 is not a Vector4 in _fieldStrings[0][1]"},
        {"colour keeps its alpha", "255|0|0", asColor, "1,0,0,0.25", ""},
        {"malformed colour", "255|0", asColor, "0,0,0,0.25", "table[t] id[7 is not a Vector3 in _fieldStrings[0][1]"},
        {"enum member", "Combat", asEnum, "4", ""},
        {"enum non-member", "Battle", asEnum, "-1", ""},
        {"empty enum", "", asEnum, "-1", ""},
        {"enums", "Hall|Combat", asEnums, "[3][4]", ""},
        {"enums with an empty piece", "Hall||x", asEnums, "[3][-1][-1]",
         "table[t] id[7 has invalid value in _fieldStrings[0][1]"},
        {"empty enums", "", asEnums, "", ""},
    };
    for (const Case& c : cases) {
        // Clears the lines of the case before, since the checks below count the messages.
        log.Clear();
        EXPECT_EQ(Read(c.cell, c.parse), c.expected) << c.what;
        auto messages = log.Messages();
        if (c.error.empty()) {
            EXPECT_TRUE(messages.empty()) << c.what << ": " << (messages.empty() ? "" : messages[0]);
        } else {
            // Ends the test when the count is wrong, because the next line reads the first
            // message.
            ASSERT_EQ(messages.size(), 1u) << c.what;
            // The expected text has to appear somewhere in the line, so anything logged around it
            // doesn't matter.
            EXPECT_NE(messages[0].find(c.error), std::string::npos) << c.what << ": " << messages[0];
            EXPECT_EQ(log.Count(engine::LogType::Error), 1) << c.what;
        }
    }
}

TEST_F(TableSerializerTest, ReadingPastTheRowLogsAndStaysInStep) {
    Grid grid({{"7", "", "x"}});
    TableSerializer reader = grid.Reader();
    ASSERT_TRUE(reader.CheckRow(0));
    int id = 0, number = 0, extra = 5;
    std::string empty = "old", text;
    // Parse returns the reader, so a chain takes the cells in order. The empty cell replaces "old"
    // with an empty text.
    reader.Parse(0, id).Parse(0, empty).Parse(0, text);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(empty, "");
    EXPECT_EQ(text, "x");

    // CheckRow also goes back to the first column, which lets the same row be read a second time.
    ASSERT_TRUE(reader.CheckRow(0));
    // The id takes column 0, number the empty column 1, and the skip passes column 2. Column 3
    // doesn't exist, so extra gets -1 as it would from an empty cell, and the miss is logged.
    reader.Parse(0, id).Parse(0, number).SkipField(0).Parse(0, extra);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(extra, -1);
    EXPECT_TRUE(log.Contains("table[t] id[7] line[0], column[3], max column count[3]"));
}

TEST_F(TableSerializerTest, CheckRowRefusesRowsOfAnotherLength) {
    Grid grid({{"1", "a"}, {"2"}, {"3", "b", "c"}, {"4", "d"}});
    TableSerializer reader = grid.Reader();
    EXPECT_EQ(reader.RowCount(), 4);
    // The expected width is 2, the length of the first row and not the 3 of the longest. Shorter
    // and longer rows are both refused.
    EXPECT_EQ(reader.ColumnCount(), 2);
    EXPECT_TRUE(reader.CheckRow(0));
    EXPECT_FALSE(reader.CheckRow(1));
    EXPECT_FALSE(reader.CheckRow(2));
    EXPECT_TRUE(reader.CheckRow(3));
    EXPECT_TRUE(log.Contains("table[t] row[1], column count[1], max column count[2]"));
    EXPECT_TRUE(log.Contains("table[t] row[2], column count[3], max column count[2]"));
    // The row id is the first cell read as a number, and a row outside the grid gives -1 at either
    // end.
    EXPECT_EQ(reader.GetRowId(3), 4);
    EXPECT_EQ(reader.GetRowId(4), -1);
    EXPECT_EQ(reader.GetRowId(-1), -1);
}

TEST_F(TableSerializerTest, ABadPoolIndexIsLoggedAndTheRowGoesOn) {
    std::vector<std::string> pool = {"3", "x"};
    // The pool has two texts, so index 9 in column 1 points outside it, while the cells on both
    // sides are good.
    DataPacker::IndexRows rows = {{0, 9, 1}};
    TableSerializer reader("t", rows, pool);
    int id = 0, broken = 12;
    std::string text;
    reader.Parse(0, id).Parse(0, broken).Parse(0, text);
    EXPECT_EQ(id, 3);
    // A bad index leaves the variable as it was, unlike an empty cell, which would have set -1.
    EXPECT_EQ(broken, 12);
    // The column still moved on after the failure, so the next read gets "x" from column 2.
    EXPECT_EQ(text, "x");
    EXPECT_EQ(log.Count(engine::LogType::Exception, "table[t] id[3] has invalid value in _fieldStrings[0][1] because of "), 1);
}

TEST_F(TableSerializerTest, RowsOutsideTheGridReadAsMissingCells) {
    Grid grid({{"1"}});
    TableSerializer reader = grid.Reader();
    int value = 4;
    // Row 5 is not in a grid of one row, so the value is read as a missing cell. Skipping in row
    // -1 must be harmless as well.
    reader.Parse(5, value).SkipField(-1);
    EXPECT_EQ(value, -1);
    // There is no row to take an id from, so the message shows -1, and the column is still 0
    // because nothing was read before.
    EXPECT_TRUE(log.Contains("table[t] id[-1] line[5], column[0], max column count[1]"));
    EXPECT_FALSE(reader.CheckRow(5));
}

}  // namespace
