/*
 * Checks a shell's flight along a quadratic curve from a first to a last point, bent by a middle
 * one. Play sets the points, the duration and a landing callback; Tick then advances the flight,
 * moves the given transform and runs the callback on arrival. The fixture counts those calls, so a
 * landing can be told from a flight that was reset.
 */
#include "game/presentation/actors/SPGBulletFlyInfo.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/SceneObject.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::Vector3;

namespace {

class SPGBulletFlyInfoTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        shell = engine::SceneObject::Create("shell")->GetTransform();
    }
    engine::Transform* shell = nullptr;
    SPGBulletFlyInfo fly;
    int calls = 0;
    void Play(Vector3 p0, Vector3 p1, Vector3 p2, float time) {
        fly.Play(p0, p1, p2, time, [this] { ++calls; });
    }
};

// The arc at fractions of its time, over steps of 0.25 s (exact in binary).
TEST_F(SPGBulletFlyInfoTest, TheShellFollowsTheQuadraticArcAndLandsOnce) {
    struct Row {
        float after;
        Vector3 at;
    };
    const std::vector<Row> rows = {
        {0.25f, {0, 2.1875f, 1.25f}},  // t 1/8: (0, 2 * 10 * 1/8 * 7/8, 2 * 5 * 1/8 * 7/8 + 10/64)
        {0.5f, {0, 3.75f, 2.5f}},
        {1.0f, {0, 5, 5}},
        {1.5f, {0, 3.75f, 7.5f}},
        {2.0f, {0, 0, 10}},
    };
    Play({0, 0, 0}, {0, 10, 5}, {0, 0, 10}, 2);
    float elapsed = 0;
    for (const Row& row : rows) {
        // The elapsed time runs on from row to row, so all rows sample a single flight. At 0.5 s
        // of 2, t is 1/4 and y is 2 * 10 * 1/4 * 3/4 = 3.75.
        while (elapsed < row.after) {
            fly.Tick(shell, 0.25f);
            elapsed += 0.25f;
        }
        EXPECT_TRUE(Near(shell->Position(), row.at)) << "after " << row.after << " s";
        EXPECT_EQ(calls, row.after < 2 ? 0 : 1) << "after " << row.after << " s";
    }
    EXPECT_FALSE(fly.IsNeedInvoke);
    fly.Tick(shell, 0.25f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SPGBulletFlyInfoTest, TheShellPointsAlongItsWay) {
    Play({0, 0, 0}, {0, 0, 5}, {0, 0, 10}, 2);
    shell->SetPosition({0, 0, 0});
    fly.Tick(shell, 0.5f);
    EXPECT_TRUE(Near(shell->Forward(), {0, 0, 1}));
}

TEST_F(SPGBulletFlyInfoTest, AZeroTimeLandsOnTheFirstStep) {
    Play({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 0);
    EXPECT_EQ(fly.Ratio, 0);
    fly.Tick(shell, 0.016f);
    EXPECT_TRUE(Near(shell->Position(), {7, 8, 9}));
    EXPECT_EQ(calls, 1);
}

TEST_F(SPGBulletFlyInfoTest, ResetEndsTheFlightWithoutLandingAndNoShellMeansNothing) {
    Play({0, 0, 0}, {0, 10, 5}, {0, 0, 10}, 2);
    // The tick without a shell must add no time: the next second then ends at t 1/2, which is (0,
    // 5, 5). Five more seconds would land a live flight, so an unmoved shell and no call show that
    // Reset ended it.
    fly.Tick(nullptr, 1);
    EXPECT_EQ(fly.ProcessedTimeInSeconds, 0);
    fly.Tick(shell, 1);
    fly.Reset();
    fly.Tick(shell, 5);
    EXPECT_TRUE(Near(shell->Position(), {0, 5, 5}));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Near(fly.P2, Vector3::zero()));
    // Reset clears the points but keeps the callback.
    EXPECT_TRUE(static_cast<bool>(fly.Call));
}

}  // namespace
