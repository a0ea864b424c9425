/*
 * Checks the easing functions as pure numbers, with no runtime behind them. A table of hand-worked
 * samples fixes the shape of the curves, a sweep over the enum's codes fixes both ends of each
 * curve, and the last test covers the flash curves and the mapping from integer codes. Tweens rely
 * on those ends, since a curve that missed 1 would stop short of its target.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

using tween::Ease;
using tween::Evaluate;

namespace {

// One sample: the curve, the elapsed fraction of the run from 0 to 1, and the eased fraction
// expected there. The result may leave that range, as InBack does at 0.5.
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// Values worked out from the Penner formulas by hand.
const EasePoint kPoints[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.2928932f},       {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},   {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},           {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},       {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},         {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},         {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.75f, 0.96875f},    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},       {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},         {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},      {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InElastic, 0.5f, -0.015625f},    {Ease::OutElastic, 0.25f, 0.9116117f},
    {Ease::InOutElastic, 0.75f, 0.9880306f}, {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},      {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InBounce, 0.5f, 0.234375f},      {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InOutBounce, 0.25f, 0.1171875f}, {Ease::OutBounce, 0.9f, 0.988125f},
    // Unset is the library's default, OutQuad.
    {Ease::Unset, 0.5f, 0.75f},
};

// For example, InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. The message prints the enum's number
// to identify a failing row.
TEST(EaseTest, PointsMatchTheFormulas) {
    for (const EasePoint& p : kPoints)
        EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5f) << "ease " << static_cast<int>(p.ease) << " at " << p.t;
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the codes from 0 to the last enumerator, so a curve added in between is tested without
    // a change here.
    for (int code = 0; code <= static_cast<int>(Ease::InOutFlash); ++code) {
        Ease e = tween::EaseFromCode(code);
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5f) << code;
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5f) << code;
    }
}

TEST(EaseTest, FlashesSwingAboutTheBaseAndCodesOutsideTheTableAreUnset) {
    // Four flashes: the first half-wave lifts the curve above the line, the second pulls it below.
    EXPECT_GT(Evaluate(Ease::Flash, 0.125f, 4), 0.125f);
    // Four flashes split the run into quarters, and the samples sit in the middle of the first and
    // second.
    EXPECT_LT(Evaluate(Ease::Flash, 0.375f, 4), 0.375f);
    // The codes just outside either end fall back to Unset, while 29 pins the numbering inside the
    // table.
    EXPECT_EQ(tween::EaseFromCode(36), Ease::Unset);
    EXPECT_EQ(tween::EaseFromCode(-1), Ease::Unset);
    EXPECT_EQ(tween::EaseFromCode(29), Ease::InBounce);
}

}  // namespace
