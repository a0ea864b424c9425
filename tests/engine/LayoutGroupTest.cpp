/*
 * Checks the positions and sizes that vertical, horizontal and grid layout groups give their
 * children, and the size a fitter gives the group itself. Each test builds a small tree of
 * rectangles, sets the group's fields and calls Step, which runs the layout; results are read only
 * after that. Positions are compared from the top-left corner with y downwards, so the expected
 * numbers can be added up from padding, sizes and spacing.
 */
#include "engine/LayoutGroup.h"

#include <gtest/gtest.h>

#include "engine/ContentSizeFitter.h"
#include "engine/LayoutElement.h"
#include "tests/support/UIFixture.h"

using engine::LayoutElement;
using engine::RectTransform;
using engine::Vector2;

namespace {

class LayoutGroupTest : public UITest {
protected:
    // The child starts at 10 by 10, a size no test expects, so a right result must come from the
    // layout. The default flexW of -1 stands for no flexible width.
    RectTransform* Child(RectTransform* parent, const std::string& name, float prefW, float prefH, float flexW = -1) {
        RectTransform* r = MakeRect(name, {0, 0}, {10, 10}, parent);
        auto* e = r->GetSceneObject()->AddComponent<LayoutElement>();
        e->preferredWidth = prefW;
        e->preferredHeight = prefH;
        e->flexibleWidth = flexW;
        return r;
    }
    // Top-left corner of a child relative to its parent's top-left, y downwards.
    static Vector2 TopLeft(const RectTransform* child) {
        // The cast is unchecked: the child must have a parent, and that parent must be a
        // RectTransform.
        auto* parent = static_cast<const RectTransform*>(child->Parent());
        engine::Rect p = parent->GetRect();
        engine::Rect c = child->GetRect();
        Vector3 local = child->LocalPosition();
        // Rects are relative to their own pivot with y upwards, so the child's top edge is
        // subtracted from the parent's. With centred pivots and local y 0, a child 20 high in a
        // row 100 high gives 50 - (0 - 10 + 20) = 40.
        return {local.x + c.x - p.x, (p.y + p.height) - (local.y + c.y + c.height)};
    }
    using Vector3 = engine::Vector3;
};

TEST_F(LayoutGroupTest, AVerticalGroupWithASizeFitterStacksAndFitsItsChildren) {
    RectTransform* panel = MakeRect("Panel", {360, 640}, {300, 50});
    auto* group = panel->GetSceneObject()->AddComponent<engine::VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the first child lands at (10, 5), and the inner width
    // is 300 - 10 - 10 = 280.
    group->padding = {10, 10, 5, 15};
    group->spacing = 4;
    group->childForceExpandHeight = false;
    group->childForceExpandWidth = true;
    auto* fitter = panel->GetSceneObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* a = Child(panel, "A", 100, 40);
    RectTransform* hidden = Child(panel, "Hidden", 100, 500);
    // An inactive child takes neither room nor spacing; its 500 would stand out in the panel's
    // height.
    hidden->GetSceneObject()->SetActive(false);
    RectTransform* b = Child(panel, "B", 120, 60);
    RectTransform* ignored = Child(panel, "Ignored", 100, 500);
    ignored->GetSceneObject()->GetComponent<LayoutElement>()->ignoreLayout = true;
    Step();

    // Comes to 124 and replaces the initial height of 50; Hidden and Ignored add nothing.
    EXPECT_NEAR(panel->GetRect().height, 5 + 40 + 4 + 60 + 15, 1e-3f);
    EXPECT_NEAR(panel->GetRect().width, 300, 1e-3f);  // unconstrained across
    EXPECT_TRUE(TopLeft(a) == Vector2(10, 5));
    // B starts below the top padding, A and one gap: 5 + 40 + 4 = 49.
    EXPECT_TRUE(TopLeft(b) == Vector2(10, 49));
    // Expanded across the inner width.
    EXPECT_NEAR(a->GetRect().width, 280, 1e-3f);
    EXPECT_NEAR(b->GetRect().height, 60, 1e-3f);

    // Showing a child is seen by the next rebuild.
    hidden->GetSceneObject()->SetActive(true);
    Step();
    EXPECT_NEAR(panel->GetRect().height, 5 + 40 + 4 + 500 + 4 + 60 + 15, 1e-3f);
}

TEST_F(LayoutGroupTest, AHorizontalGroupSharesRoomByFlexibleSizeAndAligns) {
    RectTransform* row = MakeRect("Row", {360, 640}, {400, 100});
    auto* group = row->GetSceneObject()->AddComponent<engine::HorizontalLayoutGroup>();
    group->spacing = 10;
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    group->childAlignment = engine::TextAnchor::MiddleRight;
    RectTransform* a = Child(row, "A", 50, 20);
    RectTransform* b = Child(row, "B", 70, 40);
    // The content is 50 + 10 + 70 = 130 wide, which leaves 270 on the left. Vertically A sits at
    // (100 - 20) / 2 = 40 and B at (100 - 40) / 2 = 30.
    Step();
    // No flexible children: packed to the right, centred vertically.
    EXPECT_TRUE(TopLeft(a) == Vector2(400 - 130, 40)) << TopLeft(a).x << "," << TopLeft(a).y;
    EXPECT_TRUE(TopLeft(b) == Vector2(400 - 70, 30));

    // One flexible child takes all that is left.
    b->GetSceneObject()->GetComponent<LayoutElement>()->flexibleWidth = 1;
    // The group is marked by hand so that the next Step lays the row out again with the changed
    // field.
    group->SetDirty();
    Step();
    EXPECT_NEAR(a->GetRect().width, 50, 1e-3f);
    // B gets its preferred 70 plus the spare 270, which is 340.
    EXPECT_NEAR(b->GetRect().width, 400 - 50 - 10, 1e-3f);
    // With no room left over, the right alignment no longer shifts anything and A starts at 0.
    EXPECT_TRUE(TopLeft(a) == Vector2(0, 40));
}

TEST_F(LayoutGroupTest, AGridFillsRowsOfFixedColumnsAndItsFitterSizesIt) {
    RectTransform* grid = MakeRect("Grid", {360, 640}, {0, 0});
    auto* g = grid->GetSceneObject()->AddComponent<engine::GridLayoutGroup>();
    g->cellSize = {50, 30};
    g->spacing = {5, 6};
    g->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    // Five cells in three columns need two rows, the second only partly filled.
    g->constraintCount = 3;
    auto* fitter = grid->GetSceneObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->horizontalFit = fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("Cell" + std::to_string(i), {0, 0}, {1, 1}, grid));
    Step();
    EXPECT_NEAR(grid->GetRect().width, 3 * 50 + 2 * 5, 1e-3f);
    EXPECT_NEAR(grid->GetRect().height, 2 * 30 + 6, 1e-3f);
    // Index 4 is row 1, column 1, counted from zero: x = 50 + 5 and y = 30 + 6.
    EXPECT_TRUE(TopLeft(cells[4]) == Vector2(55, 36));
    EXPECT_TRUE(cells[4]->GetRect().width == 50);
}

}  // namespace
