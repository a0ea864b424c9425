/*
 * Checks the three profiles that carry one camera value from a start to an end in a given time.
 * Init sets the range and the clock, and Tick splits its time into sub-steps, each of which
 * advances the clock first and then moves the value by the speed at that new time. Results
 * therefore depend on the number of sub-steps.
 */
#include "game/presentation/cameras/CameraMotionParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<AbsCameraMotionParam> Make(MotionType type) {
    switch (type) {
        case MotionType::Uniform: return std::make_unique<UniformMotion>();
        case MotionType::UniformRetarded: return std::make_unique<UniformRetardedMotion>();
        case MotionType::UniformAcceleration: return std::make_unique<UniformAccelerationMotion>();
    }
    // Reached only by a value outside the three enumerators.
    return nullptr;
}

TEST(CameraMotionParamTest, UniformRunsAtConstantSpeedAndEndsOneTickLate) {
    UniformMotion m;
    m.Init(0, 10, 1);
    const float expected[] = {2.5f, 5, 7.5f, 10};
    for (float v : expected) {
        EXPECT_FALSE(m.IsMoveEnd());
        m.Tick(0.25f, 1);
        EXPECT_FLOAT_EQ(m.CurrentValue(), v);
    }
    EXPECT_FALSE(m.IsMoveEnd());  // its time equals the move time
    m.Tick(0.25f, 1);
    // The end needs a time strictly greater than the move time: 1.0 is not past 1, 1.25 is. The
    // value stays clamped at 10 meanwhile.
    EXPECT_TRUE(m.IsMoveEnd());
    EXPECT_FLOAT_EQ(m.CurrentValue(), 10);
}

TEST(CameraMotionParamTest, ProfilesPerSubStep) {
    struct Case {
        const char* name;
        MotionType type;
        float start, end, time;
        float tick;
        int subSteps;
        float value;
    } cases[] = {
        {"retarded, one sub-step", MotionType::UniformRetarded, 0, 10, 1, 0.5f, 1, 5},
        {"retarded, two sub-steps", MotionType::UniformRetarded, 0, 10, 1, 0.5f, 2, 6.25f},
        {"accelerated, clamped at the end", MotionType::UniformAcceleration, 0, 10, 1, 1, 1, 10},
        {"accelerated, half way", MotionType::UniformAcceleration, 0, 10, 1, 0.5f, 1, 5},
        {"uniform, downwards", MotionType::Uniform, 10, 0, 2, 0.5f, 1, 7.5f},
        {"retarded, downwards", MotionType::UniformRetarded, 10, 0, 1, 0.5f, 1, 5},
        {"no sub-step advances nothing", MotionType::Uniform, 0, 10, 1, 0.5f, 0, 0},
    };
    // Retarded from 0 to 10 in 1 s starts at speed 20 and loses 20 a second. One sub-step of 0.5 s
    // uses speed 10 and gives 5; two of 0.25 s use 15 and 10 and give 3.75 + 2.5 = 6.25.
    // Accelerated, a full second in one sub-step would use speed 20 and reach 20, hence the clamp
    // to 10.
    for (const auto& c : cases) {
        auto m = Make(c.type);
        m->Init(c.start, c.end, c.time);
        m->Tick(c.tick, c.subSteps);
        EXPECT_FLOAT_EQ(m->CurrentValue(), c.value) << c.name;
        EXPECT_FLOAT_EQ(m->DoTime(), c.subSteps > 0 ? c.tick : 0) << c.name;
    }
}

// The direction of the move picks the side that is clamped. Going down from 10 to 0, -3 becomes 0
// but 12 stays, although it lies beyond the start.
TEST(CameraMotionParamTest, ValueIsClampedOnlyAtTheEndSide) {
    UniformMotion down;
    down.Init(10, 0, 1);
    down.SetCurrentValue(-3);
    EXPECT_EQ(down.CurrentValue(), 0);
    down.SetCurrentValue(12);
    EXPECT_EQ(down.CurrentValue(), 12);
    UniformMotion up;
    up.Init(0, 10, 1);
    up.SetCurrentValue(13);
    EXPECT_EQ(up.CurrentValue(), 10);
    up.SetCurrentValue(-2);
    EXPECT_EQ(up.CurrentValue(), -2);
}

// A move time of 0 (or less) comes from the callers' arrays: the value arrives at once
// instead of running at an infinite speed into NaN.
TEST(CameraMotionParamTest, NoMoveTimeArrivesOnTheFirstSubStep) {
    // 1e-30 is positive, but its square underflows a float to 0, so a test for zero alone would
    // not cover it. A distance of 0 adds the 0 / 0 case.
    for (MotionType type : {MotionType::Uniform, MotionType::UniformRetarded, MotionType::UniformAcceleration})
        for (float time : {0.0f, -1.0f, 1e-30f}) {
            for (float distance : {10.0f, 0.0f}) {
                auto m = Make(type);
                m->Init(0, distance, time);
                EXPECT_FALSE(m->IsMoveEnd());
                m->Tick(1.0f / 60, 1);
                EXPECT_TRUE(std::isfinite(m->CurrentValue())) << static_cast<int>(type) << " " << time;
                EXPECT_EQ(m->CurrentValue(), distance) << static_cast<int>(type) << " " << time;
                EXPECT_TRUE(m->IsMoveEnd()) << static_cast<int>(type) << " " << time;
            }
        }
}

TEST(CameraMotionParamTest, InitStartsAgainInPlace) {
    UniformRetardedMotion m;
    m.Init(0, 10, 1);
    m.Tick(0.5f, 1);
    m.Init(4, 2, 2);
    EXPECT_EQ(m.CurrentValue(), 4);
    EXPECT_EQ(m.DoTime(), 0);
    // The distance is signed, 2 - 4 = -2, and carries the direction of the move.
    EXPECT_EQ(m.Distance(), -2);
    EXPECT_FALSE(m.IsMoveEnd());
}

}  // namespace
