#include "engine/PolygonCollider2D.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/SceneObject.h"
#include "tests/support/TestWorld.h"

using engine::PolygonCollider2D;
using engine::Vector2;

namespace {

// An arrow-head "V" opening upwards: concave at (0, 40).
const std::vector<Vector2> Chevron{{-100, 100}, {0, 40}, {100, 100}, {0, -100}};

TEST(PolygonCollider2DTest, EvenOddRuleOverAConcaveOutline) {
    struct Case {
        Vector2 point;
        bool inside;
    } cases[] = {
        {{0, 0}, true},      // the body
        {{-60, 70}, true},   // the left wing
        {{60, 70}, true},    // the right wing
        {{0, 70}, false},    // inside the notch, between the wings
        {{0, 120}, false},   // above everything
        {{150, 0}, false},   // beside it
        {{0, -99}, true},    // just above the tip
    };
    for (const Case& c : cases)
        EXPECT_EQ(PolygonCollider2D::Contains(Chevron, c.point), c.inside) << c.point.x << ", " << c.point.y;
}

TEST(PolygonCollider2DTest, HorizontalEdgesAndEmptyOutlines) {
    const std::vector<Vector2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The bottom edge is half-open: its own line belongs to the inside, the top line does not,
    // and neither horizontal edge is ever counted as a crossing.
    EXPECT_TRUE(PolygonCollider2D::Contains(square, {5, 0}));
    EXPECT_FALSE(PolygonCollider2D::Contains(square, {5, 10}));
    EXPECT_FALSE(PolygonCollider2D::Contains(square, {-5, 0}));
    EXPECT_FALSE(PolygonCollider2D::Contains({}, {0, 0}));
    EXPECT_FALSE(PolygonCollider2D::Contains({{0, 0}, {10, 0}}, {5, 0}));
}

class PolygonCollider2DObjectTest : public WorldTest {};

TEST_F(PolygonCollider2DObjectTest, TheOffsetShiftsTheOutline) {
    auto* go = engine::SceneObject::Create("Shape");
    auto* collider = go->AddComponent<PolygonCollider2D>();
    collider->points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    collider->offset = {100, 0};
    EXPECT_TRUE(collider->OverlapLocalPoint({105, 5}));
    EXPECT_FALSE(collider->OverlapLocalPoint({5, 5}));
}

}  // namespace
