#include "engine/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/MathNear.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

float Length(Quaternion q) { return std::sqrt(Quaternion::Dot(q, q)); }

TEST(QuaternionLerpTest, BlendsNormalisedAndTakesTheShortWay) {
    const Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    struct Case {
        const char* name;
        Quaternion from, to;
        float t;
        float yaw;
    } cases[] = {
        {"half way", a, b, 0.5f, 45},
        {"start", a, b, 0, 0},
        {"end", a, b, 1, 90},
        {"t clamped above", a, b, 2, 90},
        {"t clamped below", a, b, -1, 0},
        // -b is the same rotation as b; the blend must not swing the long way round.
        {"negated end", a, Quaternion(-b.x, -b.y, -b.z, -b.w), 0.5f, 45},
    };
    for (const auto& c : cases) {
        Quaternion q = Quaternion::Lerp(c.from, c.to, c.t);
        EXPECT_NEAR(Length(q), 1, 1e-6f) << c.name;
        EXPECT_NEAR(q.eulerAngles().y, c.yaw, 1e-3f) << c.name;
    }
    // The middle of a blend is the middle of the turn; elsewhere a straight blend lags an even turn.
    EXPECT_TRUE(Quaternion::Lerp(a, b, 0.5f) == Quaternion::Slerp(a, b, 0.5f));
    EXPECT_GT(std::fabs((Quaternion::Lerp(a, Quaternion::Euler(0, 170, 0), 0.25f)).eulerAngles().y -
                        Quaternion::Slerp(a, Quaternion::Euler(0, 170, 0), 0.25f).eulerAngles().y),
              1.0f);
}

TEST(QuaternionCompareTest, ExactCompareSeesWhatTheApproximateOneForgives) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Quaternion nudged(q.x + 1e-5f, q.y, q.z, q.w);
    const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_TRUE(q == nudged);
    EXPECT_FALSE(q.Equals(nudged));
    EXPECT_TRUE(q.Equals(Quaternion(q.x, q.y, q.z, q.w)));
    EXPECT_FALSE(q.Equals(negated));
}

}  // namespace
