/*
 * Parses small curves from JSON text, or builds them key by key, and compares sampled values with
 * hand-computed ones. A key is time and value, optionally followed by its in- and out-tangent.
 * Parsing goes through one helper that reports a failure, except where refusal itself is under
 * test.
 */
#include "engine/AnimationCurve.h"

#include <gtest/gtest.h>


namespace {

engine::AnimationCurve Read(const char* text) {
    engine::AnimationCurve curve;
    std::string error;
    EXPECT_TRUE(engine::AnimationCurve::FromJson(nlohmann::json::parse(text), curve, &error)) << error;
    return curve;
}

TEST(AnimationCurveTest, KeysWithoutTangentsAreSampledLinearlyAndTangentsBendTheSpan) {
    const engine::AnimationCurve linear = Read("[[0, 0], [1, 2], [3, 0]]");
    const engine::AnimationCurve eased = Read("[[0, 0, 0, 0], [1, 1, 0, 0]]");
    // The tangent 4 leaves the first key and enters the second. At t = 0.25 the cubic gives 4 *
    // 0.140625 + 0.15625 - 4 * 0.046875 = 0.53125.
    const engine::AnimationCurve steep = Read("[[0, 0, 0, 4], [1, 1, 4, 0]]");
    struct Case {
        const engine::AnimationCurve* curve;
        float time, value;
    } cases[] = {
        {&linear, 0.5f, 1}, {&linear, 1, 2},    {&linear, 2, 1},     {&linear, 2.5f, 0.5f},
        // Flat ends: smooth step, 0.5 in the middle, slower than linear near the keys.
        {&eased, 0.5f, 0.5f}, {&eased, 0.25f, 0.15625f},
        // Out-tangent 4: overshoots the straight line early on.
        {&steep, 0.25f, 0.53125f}, {&steep, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f) << "t=" << c.time;
    EXPECT_EQ(engine::AnimationCurve().Evaluate(3), 0);
}

// The ramp's value equals its time, so each expected value is also the wrapped time: PingPong
// takes 3.5 back to 0.5 and, on the next way up, 4.5 to 0.5 again.
TEST(AnimationCurveTest, WrapModesDecideBeforeTheFirstAndAfterTheLastKey) {
    struct Case {
        const char* pre;
        const char* post;
        float time, value;
    } cases[] = {
        {"Clamp", "Clamp", -1, 0},      {"Clamp", "Clamp", 5, 2},
        {"Clamp", "Loop", 2.5f, 0.5f},     {"Clamp", "Loop", 4.25f, 0.25f},
        {"Clamp", "PingPong", 2.5f, 1.5f}, {"Clamp", "PingPong", 3.5f, 0.5f}, {"Clamp", "PingPong", 4.5f, 0.5f},
        {"Loop", "Clamp", -0.5f, 1.5f},    {"PingPong", "Clamp", -0.5f, 0.5f}, {"PingPong", "Clamp", -1.5f, 1.5f},
        {"Loop", "Loop", 1, 1},
    };
    for (const Case& c : cases) {
        // A ramp from 0 at t=0 to 2 at t=2.
        const std::string text = std::string(R"({"keys": [[0, 0], [2, 2]], "preWrapMode": ")") + c.pre +
                                 R"(", "postWrapMode": ")" + c.post + R"("})";
        engine::AnimationCurve curve = Read(text.c_str());
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << c.pre << "/" << c.post << " t=" << c.time;
    }
}

TEST(AnimationCurveTest, BadCurvesAreRefusedAndLeaveTheCurveAlone) {
    // The single key of value 7 is a marker: a refused parse that had already cleared or partly
    // filled the curve would no longer evaluate to 7.
    engine::AnimationCurve curve = Read("[[0, 7]]");
    for (const char* bad : {R"({"keys": [[0, 1, 2]]})", R"({"keys": [[0, "a"]]})", R"({"preWrapMode": "Loop"})",
                            R"({"keys": [], "postWrapMode": "Bounce"})", "3"}) {
        std::string error;
        EXPECT_FALSE(engine::AnimationCurve::FromJson(nlohmann::json::parse(bad), curve, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(curve.Evaluate(0), 7) << bad;
    }
}

TEST(AnimationCurveTest, KeysAddedOutOfOrderAreKeptInTimeOrder) {
    engine::AnimationCurve curve;
    curve.AddKey({2, 4, 2, 2});
    curve.AddKey({0, 0, 2, 2});
    curve.AddKey({1, 2, 2, 2});
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.Keys()[1].time, 1);
    EXPECT_NEAR(curve.Evaluate(1.5f), 3, 1e-5f);
}

}  // namespace
