/*
 * Checks spherical interpolation of float vectors with a table of arcs and one antiparallel pair,
 * then the double-precision vector's arithmetic, equality and conversion back to float.
 */
#include "engine/Vector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/MathNear.h"

using engine::Vector3;
using engine::Vector3d;

namespace {

struct SlerpCase {
    const char* name;
    Vector3 a, b;
    float t;
    Vector3 expected;
};

TEST(Vector3SlerpTest, TurnsAlongTheArcAndBlendsTheLength) {
    // The sine and cosine of 45 degrees, half of a quarter turn. From length 2 to 4 the middle
    // length is 3, so each component is 3h, about 2.121.
    const float h = std::sqrt(0.5f);
    const SlerpCase cases[] = {
        {"quarter turn, half way", {1, 0, 0}, {0, 0, 1}, 0.5f, {h, 0, h}},
        {"quarter turn, length 2 to 4", {2, 0, 0}, {0, 4, 0}, 0.5f, {3 * h, 3 * h, 0}},
        {"start", {1, 0, 0}, {0, 1, 0}, 0, {1, 0, 0}},
        {"end", {1, 0, 0}, {0, 1, 0}, 1, {0, 1, 0}},
        {"t above 1 is the end", {1, 0, 0}, {0, 1, 0}, 3, {0, 1, 0}},
        {"t below 0 is the start", {1, 0, 0}, {0, 1, 0}, -1, {1, 0, 0}},
        {"same direction: length only", {1, 0, 0}, {3, 0, 0}, 0.5f, {2, 0, 0}},
        {"zero vector: straight blend", {0, 0, 0}, {0, 2, 0}, 0.25f, {0, 0.5f, 0}},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(Vector3::Slerp(c.a, c.b, c.t), c.expected, 1e-4f)) << c.name;
}

TEST(Vector3SlerpTest, OppositeDirectionsTurnSquareToTheStart) {
    // Opposite vectors fix no single plane to turn in, so only the length 2 and the right angle to
    // the start are checked, not which perpendicular comes out.
    Vector3 mid = Vector3::Slerp({0, 0, 2}, {0, 0, -2}, 0.5f);
    EXPECT_NEAR(mid.magnitude(), 2, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(mid, {0, 0, 1}), 0, 1e-4f);
    EXPECT_TRUE(std::isfinite(mid.x) && std::isfinite(mid.y) && std::isfinite(mid.z));
    EXPECT_TRUE(Near(Vector3::Slerp({0, 0, 2}, {0, 0, -2}, 1), {0, 0, -2}, 1e-4f));
}

// In single precision the cubic's terms cancel to the wrong last digits; doubles keep them.
TEST(Vector3dTest, KeepsWhatSinglePrecisionLosesAndConvertsBack) {
    const Vector3 big(16777216.0f, 0, 0);  // 2^24: adding 1 in float is lost
    Vector3d d = Vector3d(big) + Vector3d(1, 0.5, -0.25) - Vector3d(big);
    EXPECT_EQ(d, Vector3d(1, 0.5, -0.25));
    // 2^24 + 1 lies halfway between two floats and rounds to the even one, 2^24, so the difference
    // is 0.
    EXPECT_EQ((big + Vector3(1, 0, 0) - big).x, 0.0f);
    EXPECT_EQ((2.0 * Vector3d(1, 2, 3)).ToVector3(), Vector3(2, 4, 6));
    EXPECT_DOUBLE_EQ(Vector3d(3, 4, 12).magnitude(), 13.0);
    EXPECT_DOUBLE_EQ(Vector3d::Dot({1, 2, 3}, {4, -5, 6}), 12.0);
    EXPECT_FALSE(Vector3d(1, 0, 0) == Vector3d(1, 0, 1e-12));
}

}  // namespace
