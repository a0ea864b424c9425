/*
 * Checks the axis masking, line geometry, rounding and exact comparison of VectorHelper. Most
 * results go through its own exact IsEqual, while the geometry is compared with a tolerance.
 */
#include "game/core/VectorHelper.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/MathNear.h"

using engine::Vector2;
using engine::Vector3;

namespace {

TEST(VectorHelperTest, FreezingKeepsOrReplacesMaskedAxes) {
    // A 1 in the mask freezes that axis, to zero or to the third argument's value; UnFrozen zeroes
    // the axes marked 0 instead.
    EXPECT_TRUE(VectorHelper::IsEqual(VectorHelper::Frozen({3, 4, 5}, {1, 0, 1}), Vector3(0, 4, 0)));
    EXPECT_TRUE(VectorHelper::IsEqual(VectorHelper::Frozen({3, 4, 5}, {1, 0, 1}, {7, 8, 9}), Vector3(7, 4, 9)));
    EXPECT_TRUE(VectorHelper::IsEqual(VectorHelper::UnFrozen({3, 4, 5}, {1, 0, 1}), Vector3(3, 0, 5)));
    EXPECT_TRUE(VectorHelper::IsEqual(VectorHelper::LostAxisZ({3, 4, 5}), Vector2(3, 4)));
    // Dropping x puts z first: (3, 4, 5) gives (5, 4).
    EXPECT_TRUE(VectorHelper::IsEqual(VectorHelper::LostAxisX({3, 4, 5}), Vector2(5, 4)));
}

TEST(VectorHelperTest, LinesCrossOrMeetTheUpperHeight) {
    EXPECT_TRUE(Near(VectorHelper::CalcuCrossPoint2D({0, 0}, {2, 2}, {1, 5}, {1, -5}), {1, 1}));
    // The second line now tops out at 0.5, below the crossing at height 1, so the result is the
    // first line's point at height 0.5.
    EXPECT_TRUE(Near(VectorHelper::CalcuCrossPoint2D({0, 0}, {2, 2}, {1, 0.5f}, {1, -5}), {0.5f, 0.5f}));
    // Parallel lines are not guarded.
    Vector2 parallel = VectorHelper::CalcuCrossPoint2D({0, 0}, {0, 2}, {1, 5}, {1, -5});
    EXPECT_FALSE(std::isfinite(parallel.x) && std::isfinite(parallel.y));
    EXPECT_TRUE(Near(VectorHelper::CalcuTargetPointOnLine({1, 1}, 45, 3), {3, 3}));
}

TEST(VectorHelperTest, TwoDecimalsAndExactEquality) {
    EXPECT_TRUE(VectorHelper::IsEqual(VectorHelper::ToLimitedPrecisionDecimal(Vector2(1.234f, 2)), Vector2(1.23f, 2)));
    // Values are rounded, not cut off: -0.006 becomes -0.01 and 9.999 becomes 10.
    EXPECT_TRUE(VectorHelper::IsEqual(VectorHelper::ToLimitedPrecisionDecimal(Vector3(-0.006f, 9.999f, 3.14159f)),
                                      Vector3(-0.01f, 10, 3.14f)));
    // The engine's == tolerates 1e-5; this one does not.
    EXPECT_TRUE(Vector2(1, 1) == Vector2(1.000001f, 1));
    EXPECT_FALSE(VectorHelper::IsEqual(Vector2(1, 1), Vector2(1.000001f, 1)));
    EXPECT_FALSE(VectorHelper::IsEqual(engine::Vector4(1, 2, 3, 4), engine::Vector4(1, 2, 3, 4.5f)));
    EXPECT_TRUE(VectorHelper::IsEqual(engine::Vector4(1, 2, 3, 4), engine::Vector4(1, 2, 3, 4)));
}

}  // namespace
