/*
 * Covers the flat storage behind two-dimensional lists and fixed-size grids, largely by comparing
 * the JSON form, which shows the stored lists directly. In the row arrays a row is a slice that
 * starts at the sum of the lengths before it, so a change in one row shifts the rows after it. Row
 * arrays answer bad indices with defaults or do nothing, while the multi-dimensional arrays also
 * log errors. A clone shares its storage with the source.
 */
#include "game/core/Serializable2DArray.h"

#include "tests/support/TestWorld.h"

namespace {

using Strings = std::vector<std::string>;

class Serializable2DArrayTest : public WorldTest {};

TEST_F(Serializable2DArrayTest, RowsLiveInOneFlatList) {
    StringSerializable2DArray arr;
    EXPECT_EQ(arr.OneDCount(), 0);
    EXPECT_EQ(arr.SingleDCount(), 0);
    EXPECT_EQ(arr.Get2DValue(0, 0), "");
    EXPECT_TRUE(arr.Get1DValue(0).empty());

    arr.Resize1D(2);
    arr.Push2D(0, "a");
    arr.Push2D(1, "b");
    // Pushing to row 0 inserts in front of row 1: a, b becomes a, c, b with lengths 2 and 1.
    arr.Push2D(0, "c");
    EXPECT_EQ(engine::JsonRecord::ToJson(arr), R"({"_values":["a","c","b"],"_counts":[2,1]})");
    EXPECT_EQ(arr.Get2DValue(1, 0), "b");
    EXPECT_EQ(arr.Get1DValue(0), (Strings{"a", "c"}));

    arr.Pop1D();  // the row length goes, its value stays behind
    EXPECT_EQ(arr.OneDCount(), 1);
    EXPECT_EQ(arr.SingleDCount(), 3);
    EXPECT_EQ(arr.Get2DValue(0, 1), "c");
    EXPECT_EQ(arr.GetSingleD(2), "b");
    // The row count is already 1, yet the call still trims the values to the sum of the lengths,
    // 2, which drops the leftover b.
    arr.Resize1D(1);
    EXPECT_EQ(engine::JsonRecord::ToJson(arr), R"({"_values":["a","c"],"_counts":[2]})");
    // A negative count acts as zero.
    arr.Resize1D(-1);
    EXPECT_EQ(arr.OneDCount(), 0);
    EXPECT_EQ(arr.SingleDCount(), 0);
}

TEST_F(Serializable2DArrayTest, RowResizeRemoveAndBadIndices) {
    IntSerializable2DArray arr;
    arr.Resize1D(2);
    arr.Push2D(0, 1);
    arr.Push2D(0, 2);
    arr.Push2D(1, 9);
    // Growing row 0 from 2 to 4 inserts two zeros before the 9, so row 1 now starts at index 4 and
    // still reads 9.
    arr.Resize2D(0, 4);
    EXPECT_EQ(arr.Get1DValue(0), (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(arr.Get2DValue(1, 0), 9);
    arr.Resize2D(0, 1);
    EXPECT_EQ(arr.Get1DValue(0), (std::vector<int>{1}));
    arr.Resize2D(0, -3);
    EXPECT_EQ(arr.Get2DCount(0), 0);
    arr.Resize2D(5, 2);  // no such row

    arr.Push2D(0, 4);
    arr.Push2D(0, 5);
    // Row 0 holds 4 and 5 here. Both positions, row 3, flat index 99 and row -1 are out of range,
    // so none of these calls may change the stored lists.
    arr.RemoveAt(0, 5);
    arr.RemoveAt(0, -1);
    arr.Set2DValue(3, 0, 7);
    arr.SetSingleD(99, 7);
    arr.Push2D(-1, 7);
    EXPECT_EQ(engine::JsonRecord::ToJson(arr), R"({"_values":[4,5,9],"_counts":[2,1]})");
    arr.RemoveAt(0, 0);
    arr.Pop2D(1);
    // The first pop took the 9; this one finds the row empty and must not push its length below
    // zero.
    arr.Pop2D(1);
    EXPECT_EQ(engine::JsonRecord::ToJson(arr), R"({"_values":[5],"_counts":[1,0]})");
    EXPECT_EQ(arr.GetSingleD(-1), 0);
}

TEST_F(Serializable2DArrayTest, StoredFormReadsBackAndInconsistentDataIsHarmless) {
    Vector2Serializable2DArray arr;
    ASSERT_TRUE(engine::JsonRecord::FromJson(
        R"({"_values":[{"x":1,"y":2},{"x":3,"y":4},{"x":5,"y":6}],"_counts":[1,2]})", arr));
    EXPECT_EQ(arr.OneDCount(), 2);
    // Row 1 starts at index 1, after the single value of row 0, so (1, 1) is flat index 2.
    EXPECT_EQ(arr.Get2DValue(1, 1).x, 5);
    EXPECT_EQ(engine::JsonRecord::ToJson(arr),
              R"({"_values":[{"x":1,"y":2},{"x":3,"y":4},{"x":5,"y":6}],"_counts":[1,2]})");

    // Rows that reach beyond the stored values: readers give defaults, writers do nothing,
    // except a push at the very end of the values, which lands at the row's start.
    IntSerializable2DArray bad;
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"_values":[1],"_counts":[1,5]})", bad));
    EXPECT_EQ(bad.Get2DValue(1, 3), 0);
    bad.Set2DValue(1, 3, 8);
    bad.Pop2D(1);
    EXPECT_EQ(bad.SingleDCount(), 1);
    bad.Push2D(1, 8);
    bad.Resize2D(1, 9);
    EXPECT_EQ(bad.SingleDCount(), 2);
    // The push raised the row's length from 5 to 6 and stored the 8 at index 1. The resize to 9
    // did nothing, so six entries come back, and the five that are not stored read as 0.
    EXPECT_EQ(bad.Get1DValue(1), (std::vector<int>{8, 0, 0, 0, 0, 0}));
}

TEST_F(Serializable2DArrayTest, CloneSharesTheStorage) {
    IntSerializable2DArray arr;
    arr.Resize1D(1);
    arr.Push2D(0, 1);
    IntSerializable2DArray copy = arr.Clone();
    // Writing through the clone changes the source as well, since both refer to the same lists.
    copy.Set2DValue(0, 0, 42);
    EXPECT_EQ(arr.Get2DValue(0, 0), 42);
    // Reading into the clone gives it storage of its own.
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"_values":[7],"_counts":[1]})", copy));
    EXPECT_EQ(arr.Get2DValue(0, 0), 42);
    EXPECT_EQ(copy.Get2DValue(0, 0), 7);
}

// CloneAs returns the derived type, so a clone is again an IntGrid and not the base array.
class IntGrid : public SerializableMultiDConstantSizeArray<int> {
public:
    IntGrid() = default;
    explicit IntGrid(const std::vector<int>& sizes) : SerializableMultiDConstantSizeArray(sizes) {}
    IntGrid Clone() const { return CloneAs<IntGrid>(); }
};

TEST_F(Serializable2DArrayTest, MultiDIndexingInRowMajorOrder) {
    IntGrid grid({2, 3});
    // The value comes first, then the indices. With sizes {2, 3}, (1, 2) is flat index 1 * 3 + 2 =
    // 5.
    grid.SetValue(5, 1, 2);
    grid.SetValue(1, 0, 1);
    EXPECT_EQ(engine::JsonRecord::ToJson(grid), R"({"_multiDCount":[2,3],"_values":[0,1,0,0,0,5]})");
    EXPECT_EQ(grid.GetValue(1, 2), 5);
    IntGrid copy = grid.Clone();
    // Clear sets the values to zero but keeps the sizes, so the source still accepts (1, 2) and
    // reads 0.
    copy.Clear();
    EXPECT_EQ(grid.GetValue(1, 2), 0);

    IntGrid back;
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"_multiDCount":[2,3],"_values":[0,1,0,0,0,5]})", back));
    EXPECT_EQ(back.GetValue(1, 2), 5);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(Serializable2DArrayTest, MultiDBadIndicesAreLoggedTwice) {
    IntGrid grid({2, 3});
    // Index 2 is outside a first dimension of size 2, so the default comes back and the same
    // message is logged twice.
    EXPECT_EQ(grid.GetValue(2, 0), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Invalid param [2,0]"), 2);
    log.Clear();
    // Sets the value 9 with the single index 1. Too few indices give two different messages, one
    // for the count and one for the index.
    grid.SetValue(9, 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Mismatch d count param count 1 while d count 2"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Invalid param [1]"), 1);
    log.Clear();
    IntGrid none(std::vector<int>{});
    EXPECT_EQ(none.GetValue(0), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Mismatch d count param count 1 while d count 0"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Invalid param [0]"), 1);
    // The stored values may be shorter than the sizes say.
    IntGrid shortValues;
    ASSERT_TRUE(engine::JsonRecord::FromJson(R"({"_multiDCount":[2,3],"_values":[1]})", shortValues));
    log.Clear();
    // Flat index 5 fits the sizes but not the single stored value, so this case is logged once,
    // not twice.
    EXPECT_EQ(shortValues.GetValue(1, 2), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Invalid param [1,2]"), 1);
}

}  // namespace
