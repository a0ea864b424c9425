/*
 * Checks the arithmetic of two lists whose cells come in kinds of different size: a map that
 * scrolls both ways and a list whose lines vary in height. Some tests set the fields and call the
 * layout functions directly, others run Init and frames and compare the live elements with the
 * calculated window.
 */
#include "game/ui/scroll/UIMapScrollViewContent.h"

#include <gtest/gtest.h>

#include <set>

#include "game/ui/scroll/UIMultiSmartScrollViewContent.h"
#include "tests/game/ui/scroll/ScrollTestSupport.h"

namespace {

class UIMapScrollViewContentTest : public ScrollTest {};

TEST_F(UIMapScrollViewContentTest, LaysOutCellsByKindAndKeepsARectangleOfRowsAndColumns) {
    auto* map = MakeList<UIMapScrollViewContent>();
    map->_maxPerLine = 3;
    map->_cellMultiSize = {{100, 50}};
    map->_cellWidthSpace = map->_cellHeightSpace = 10;
    map->_cellSideWidthSpace = map->_cellSideHeightSpace = 5;
    // Seven cells at three per line make three rows. Width is 2 x 5 + 3 x 100 + 2 x 10 = 330,
    // height 2 x 5 + 3 x 50 + 2 x 10 = 180.
    map->CalcTotalSize(7);
    EXPECT_EQ(map->TotalSize(), engine::Vector2(330, 180));
    // Index 4 is row 1, column 1: x = 5 + 110 and y = -(5 + 60).
    EXPECT_EQ(map->GetLocalPositionByDataIndex(4), engine::Vector3(115, -65, 0));

    map->_viewRowCount = map->_viewColumnCount = 2;
    map->_cacheViewCount = 1;
    // Two visible rows and one cached give rows 1 to 3. The columns would also be three but stop
    // at the line's end, leaving 1 and 2. The 7 passed to CalcTotalSize does not limit the set.
    EXPECT_EQ(map->CalcActiveDataIndexSet(4), (std::set<int>{4, 5, 7, 8, 10, 11}));
}

TEST_F(UIMapScrollViewContentTest, ScrollingBothWaysMovesTheWindowAndRefillsIt) {
    // 40 x 40 cells of 100 x 100 in a 300 x 300 view.
    auto* map = MakeList<UIMapScrollViewContent>({300, 300});
    map->_maxPerLine = 40;
    map->_cellMultiSize = {{100, 100}, {100, 100}};
    map->_viewRowCount = map->_viewColumnCount = 3;
    map->_cacheViewCount = 1;
    map->Init(ScrollCellPath, 1600, OnInit(), OnDestroy(), {}, [](int d) { return d % 2; }, false);
    Frames(3);
    EXPECT_EQ(map->Content->SizeDelta(), engine::Vector2(4000, 4000));
    // Three visible and one cached each way: 4 x 4.
    EXPECT_EQ(map->ActiveElements.size(), 16u);
    EXPECT_EQ(map->GetScrollbarValue(), engine::Vector2(0, 1));  // the top left

    map->SetScrollbarValue(engine::Vector2(0.5f, 0.5f));
    Frames(3);
    // (0.5 x 3700 = 1850) scrolled off each way: first cell row 18, column 18.
    EXPECT_EQ(map->CalcStartDataIndex(), 18 * 40 + 18);
    std::set<int> alive;
    for (const auto& e : map->ActiveElements) {
        alive.insert(e->DataIndex());
        EXPECT_EQ(filled[e->GetSceneObject()], e->DataIndex());
    }
    EXPECT_EQ(alive, map->CalcActiveDataIndexSet(18 * 40 + 18));
    EXPECT_NEAR(map->GetScrollbarValue().x, 0.5f, 1e-4);
    EXPECT_NEAR(map->GetScrollbarValue().y, 0.5f, 1e-4);

    // The map needs a value for each axis, so the overload with a single value logs wrong
    // parameters.
    map->SetScrollbarValue(0.3f, 0);
    EXPECT_TRUE(log.Contains("方法参数有问题"));
}

// The first layout is valid, so the comparison shows that the failed one kept the old size instead
// of writing a partial one.
TEST_F(UIMapScrollViewContentTest, AKindWithoutASizeStopsTheLayout) {
    auto* map = MakeList<UIMapScrollViewContent>();
    map->_maxPerLine = 2;
    map->_cellMultiSize = {{100, 50}};
    map->CalcTotalSize(2);
    engine::Vector2 before = map->TotalSize();
    map->_cellMultiSize.clear();
    map->CalcTotalSize(4);
    EXPECT_TRUE(log.Contains("没有设置第0的高度或者宽度"));
    EXPECT_EQ(map->TotalSize(), before);
}

TEST_F(UIMapScrollViewContentTest, MultiListLinesTakeTheExtentOfTheirKind) {
    auto* list = MakeList<UIMultiSmartScrollViewContent>();
    list->_cellMultiHeightOrWidth = {100, 300};
    list->_cellSideHeightSpace = 7;
    list->Init(ScrollCellPath, 100, OnInit(), OnDestroy(), {}, [](int d) { return d % 2; }, false);
    ASSERT_GE(list->TotalHeightOrWidth().size(), 4u);
    // Kinds alternate between 100 and 300, and the list stores where each line ends: 100, 400,
    // 500, 800.
    EXPECT_EQ(std::vector<float>(list->TotalHeightOrWidth().begin(), list->TotalHeightOrWidth().begin() + 4),
              (std::vector<float>{100, 400, 500, 800}));
    EXPECT_EQ(list->GetLocalPositionByDataIndex(2), engine::Vector3(0, -(7 + 400), 0));
    // 100 lines are 50 pairs of 400, plus 7 at both ends: 20014.
    EXPECT_EQ(list->GetContentSize().y, 50 * 400 + 14.0f);

    // Scrolled to 1000: line 3 ends at 800, line 4 at 900 and line 5 at 1200.
    list->SetScrollbarValue(1007.0f / (20014 - 1000), 0);
    Frames(2);
    EXPECT_EQ(list->GetCurrentScrollDataIndex(), 5);
    for (const auto& e : list->ActiveElements) EXPECT_EQ(filled[e->GetSceneObject()], e->DataIndex());
    EXPECT_NE(list->GetByDataIndex(5), nullptr);
}

// A count of 0 would divide by zero when lines are worked out; it is logged and taken as 1, so
// three cells of 50 end at 50, 100 and 150.
TEST_F(UIMapScrollViewContentTest, MultiListWithoutAPositiveCountLaysOutOnePerLine) {
    auto* list = MakeList<UIMultiSmartScrollViewContent>();
    list->_maxPerLine = 0;
    list->_cellMultiHeightOrWidth = {50};
    list->CalcTotalHeightOrWidth(3);
    EXPECT_TRUE(log.Contains("配置的每行个数错误"));
    EXPECT_EQ(list->TotalHeightOrWidth(), (std::vector<float>{50, 100, 150}));
}

}  // namespace
