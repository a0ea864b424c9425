/*
 * Checks how the table arrays read groups of cells from one row and keep the valid groups as
 * elements. The helpers lay out a single row and place the reader just after its id, MapData then
 * consumes the groups, and Next reads the cell behind them. That last read shows whether MapData
 * moved past its whole span, even when it stopped keeping elements early. The later tests cover
 * joining, sharing, clearing and comparing the arrays.
 */
#include "game/data/tables/TableDataArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/tables/TableSerializer.h"
#include "tests/support/TestWorld.h"

namespace {

class TableDataArrayTest : public WorldTest {};

// One row: the id 1, then the given cells, then a trailing "end" cell to check the cursor.
struct Cells {
    std::vector<std::string> pool;
    // Begins with one empty row, because Add writes to rows[0] without checking that it exists.
    DataPacker::IndexRows rows{{}};
    explicit Cells(const std::vector<std::string>& cells) {
        Add("1");
        for (const auto& cell : cells) Add(cell);
        Add("end");
    }
    void Add(const std::string& cell) {
        // The index is taken before the text is pushed, so it is the place the text is about to
        // get: 0 for the id, 1 for the first cell.
        rows[0].push_back(static_cast<std::uint16_t>(pool.size()));
        pool.push_back(cell);
    }
};

// Cells is a base and not a member, so the rows and the pool are filled before the reader is built
// from them. The 0 passed to the reader is the row number; the column moves on by one with each
// read or skip.
struct Row : Cells {
    TableSerializer reader;
    explicit Row(const std::vector<std::string>& cells) : Cells(cells), reader("t", rows, pool) { reader.SkipField(0); }
    std::string Next() {
        std::string text;
        reader.Parse(0, text);
        return text;
    }
};

std::vector<int> Params(const TableDataArray<IntDataArrayElement>& array) {
    std::vector<int> out;
    for (const auto& e : array.Elements()) out.push_back(e.Param);
    return out;
}

TEST_F(TableDataArrayTest, TheStopFlagPassesOverTheGroupsAfterTheFirstInvalidOne) {
    struct Case {
        bool stop;
        std::vector<int> kept;
    };
    for (const Case& c : {Case{true, {3}}, Case{false, {3, 5, 7}}}) {
        // With the stop flag, the empty second group ends the array at 3, and 5 and 7 are only
        // passed over. Without it, just the empty group is dropped.
        Row row({"3", "", "5", "7"});
        TableDataArray<IntDataArrayElement> array(4);
        array.MapData(row.reader, 0, c.stop);
        EXPECT_EQ(Params(array), c.kept) << c.stop;
        EXPECT_EQ(row.Next(), "end") << c.stop;
    }
}

TEST_F(TableDataArrayTest, TwoCellGroupsSkipTwoCellsEach) {
    // The groups are (1, 2), (empty, 4), (5, 6) and (7, 8). The second is invalid, so one element
    // is kept, and the last two groups must still be skipped as four cells to reach "end".
    Row row({"1", "2", "", "4", "5", "6", "7", "8"});
    TableDataArray<TwoIntDataArrayElement> array(4);
    array.MapData(row.reader, 0, true);
    ASSERT_EQ(array.Count(), 1);
    EXPECT_EQ(array[0]->First, 1);
    EXPECT_EQ(array[0]->Second, 2);
    EXPECT_EQ(row.Next(), "end");

    // The groups are (10, empty), (empty, 50) and (11, 20). The middle one has no matter id and is
    // dropped, so 11 moves up to index 1.
    Row drops({"10", "", "", "50", "11", "20"});
    TableDataArray<TableTemplateDropData> dropArray(3);
    dropArray.MapData(drops.reader, 0, false);
    ASSERT_EQ(dropArray.Count(), 2);
    EXPECT_EQ(dropArray[0]->Prob, -1);  // only the matter id makes a drop valid
    EXPECT_EQ(dropArray[1]->MatterId, 11);
}

TEST_F(TableDataArrayTest, TimesOfDayKeepTheFilledCellsAndStopAtABadTime) {
    Row row({"08:00", ""});
    TimeSpanOfDayArray times(2);
    times.MapData(row.reader, 0, false);
    ASSERT_EQ(times.Count(), 1);
    EXPECT_EQ(times[0]->TimeSpan, TimeSpan(8, 0, 0));
    EXPECT_EQ(times[0]->TimeStr, "08:00");

    // "noon" can't be read as a time. The error is logged once, and the good time after it is not
    // kept either.
    Row bad({"09:30", "noon", "10:00"});
    TimeSpanOfDayArray badTimes(3);
    badTimes.MapData(bad.reader, 0, false);
    EXPECT_EQ(badTimes.Count(), 1);
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);

    // Each group is a weekday and a time. The second has a day but no time, so it doesn't count.
    Row week({"3", "21:15:30", "5", ""});
    WeekTimeSpanOfDayArray weekly(2);
    weekly.MapData(week.reader, 0, true);
    ASSERT_EQ(weekly.Count(), 1);
    EXPECT_TRUE(weekly[0]->IsWeek);
    EXPECT_EQ(weekly[0]->WeekDay, 3);
    EXPECT_EQ(weekly[0]->TimeSpan, TimeSpan(21, 15, 30));

    // Built from the daily array, it takes the element count 1 as its maximum, not the source's 2.
    // Its elements have no weekday and report themselves as not valid, yet they stay in the array.
    WeekTimeSpanOfDayArray daily(times);
    ASSERT_EQ(daily.Count(), 1);
    EXPECT_EQ(daily.MaxCount(), 1);
    EXPECT_FALSE(daily[0]->IsWeek);
    EXPECT_FALSE(daily[0]->Valid());
    EXPECT_EQ(daily[0]->TimeSpan, TimeSpan(8, 0, 0));
}

TEST_F(TableDataArrayTest, ListOperations) {
    Row row({"1", ""});
    TableDataArray<IntDataArrayElement> read(2);
    read.MapData(row.reader, 0, false);
    Row row2({"2", "3", ""});
    TableDataArray<IntDataArrayElement> threeGroups(3);
    threeGroups.MapData(row2.reader, 0, false);

    // Both the maximum and the elements add up: 2 + 3 groups, and one element followed by two.
    read.AddRangle(threeGroups);
    EXPECT_EQ(read.MaxCount(), 5);
    EXPECT_EQ(Params(read), (std::vector<int>{1, 2, 3}));
    // An index outside the elements gives null, at either end.
    EXPECT_EQ(read[-1], nullptr);
    EXPECT_EQ(read[read.Count()], nullptr);

    IntDataArrayElement four;
    four.Param = 4;
    TableDataArray<IntDataArrayElement> fromList(std::vector<IntDataArrayElement>{four});
    EXPECT_EQ(fromList.MaxCount(), 1);

    TableDataArray<IntDataArrayElement> clone = read.Clone();
    read.AddRangle(fromList);
    EXPECT_EQ(Params(clone), (std::vector<int>{1, 2, 3, 4}));  // the clone shares the element list
    // Adding an array to itself must take only the four elements present at the start, which gives
    // 8, and not chase its own growing list.
    read.AddRangle(read);
    EXPECT_EQ(read.Count(), 8);
    // The argument becomes the new maximum; it does not limit how many elements are removed.
    read.Clear(1);
    EXPECT_EQ(read.Count(), 0);
    EXPECT_EQ(read.MaxCount(), 1);
}

TEST_F(TableDataArrayTest, StringArraysCompareFromTheLastElement) {
    Row row({"a", "b", ""});
    StringDataArray texts(3);
    texts.MapData(row.reader, 0, true);
    ASSERT_EQ(texts.Count(), 2);
    std::vector<std::string> same = {"a", "b"}, other = {"a", "c"}, shorter = {"a"};
    EXPECT_TRUE(texts.IsEqual(&same));
    EXPECT_FALSE(texts.IsEqual(&other));
    EXPECT_FALSE(texts.IsEqual(&shorter));
    EXPECT_FALSE(texts.IsEqual(nullptr));
    StringDataArray empty(2);
    // An array without elements of its own compares equal to null and to a filled list alike.
    EXPECT_TRUE(empty.IsEqual(nullptr));
    EXPECT_TRUE(empty.IsEqual(&same));
}

}  // namespace
