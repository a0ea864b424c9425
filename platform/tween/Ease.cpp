/*
 * Turns the elapsed part of a tween into its eased part, one formula per curve. Evaluate picks the
 * formula by ease code, while helpers hold the bounce, elastic and flash shapes. Many in-out
 * curves treat the two halves of t separately and meet at 0.5. The functions keep no state, so
 * equal arguments give equal results.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace tween {
namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float HalfPi = Pi / 2;
constexpr float TwoPi = Pi * 2;

float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InBounce(float t) { return 1 - OutBounce(1 - t); }

// Penner's elastic curves with the amplitude of the change itself (a = 1, so s = p / 4).
float Elastic(float t, float p) { return std::pow(2.0f, 10 * t) * std::sin((t - p / 4) * TwoPi / p); }

// A triangle wave through `flashes` half-waves over 0..1: 0 at the ends of each half-wave,
// 1 in its middle; the sign alternates so the flashes swing about the eased curve.
float Flashes(float t, float flashes, float decay) {
    // Fewer than one half-wave would leave the wave unfinished at t = 1, so one is the least.
    if (flashes < 1) flashes = 1;
    // With 4 flashes and t = 0.375, s is 1.5: half-wave 1, at its middle, so the wave is 1 and
    // turns to -1 as 1 is odd. Linear fade makes it -0.625.
    float s = t * flashes;
    float k = std::floor(s);
    float f = s - k;
    float wave = 1 - std::fabs(2 * f - 1);
    if (static_cast<long long>(k) % 2 == 1) wave = -wave;
    float fade = decay > 0 ? std::pow(1 - t, decay) : (1 - t);
    return wave * fade;
}

}  // namespace

// Relies on InOutFlash being the last enumerator and on the codes having no gaps; a curve added
// after it would read as Unset until this bound moves.
Ease EaseFromCode(int code) {
    if (code < 0 || code > static_cast<int>(Ease::InOutFlash)) return Ease::Unset;
    return static_cast<Ease>(code);
}

float Evaluate(Ease ease, float t, float overshoot, float period) {
    // With OutQuad as the default, an unset ease at t = 0.5 gives 0.75.
    if (ease == Ease::Unset) ease = DefaultEase;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * HalfPi);
        case Ease::OutSine: return std::sin(t * HalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(Pi * t) - 1);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2);
        case Ease::InOutQuad:
            if (t < 0.5f) return 2 * t * t;
            // Rescales the second half to 0..1. For t = 0.75 it becomes 0.5 and the result is
            // 0.875; at t = 0.5 it gives 0.5, where the first half ends.
            t = 2 * t - 1;
            return -0.5f * (t * (t - 2) - 1);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: t -= 1; return t * t * t + 1;
        case Ease::InOutCubic:
            if (t < 0.5f) return 4 * t * t * t;
            // Here the second half runs from -1 to 0, so the power term fades out at the end: t =
            // 0.75 becomes -0.5 and gives 0.9375.
            t = 2 * t - 2;
            return 0.5f * (t * t * t + 2);
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: t -= 1; return -(t * t * t * t - 1);
        case Ease::InOutQuart:
            if (t < 0.5f) return 8 * t * t * t * t;
            t = 2 * t - 2;
            return -0.5f * (t * t * t * t - 2);
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: t -= 1; return t * t * t * t * t + 1;
        case Ease::InOutQuint:
            if (t < 0.5f) return 16 * t * t * t * t * t;
            t = 2 * t - 2;
            return 0.5f * (t * t * t * t * t + 2);
        // The power is still about 0.001 at t = 0, so the start is returned as an exact 0; OutExpo
        // does the same for its end.
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0) return 0;
            if (t == 1) return 1;
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 10 * (2 * t - 1));
            return 0.5f * (2 - std::pow(2.0f, -10 * (2 * t - 1)));
        // The circle curves need t within 0..1: beyond it the root can be of a negative number and
        // yield NaN.
        case Ease::InCirc: return -(std::sqrt(1 - t * t) - 1);
        case Ease::OutCirc: t -= 1; return std::sqrt(1 - t * t);
        case Ease::InOutCirc:
            if (t < 0.5f) { t *= 2; return -0.5f * (std::sqrt(1 - t * t) - 1); }
            t = 2 * t - 2;
            return 0.5f * (std::sqrt(1 - t * t) + 1);
        case Ease::InElastic: {
            // Exact ends matter: at t = 0 the formula with the default period would give about
            // -0.0005 instead of 0.
            if (t == 0 || t == 1) return t;
            return -Elastic(t - 1, period > 0 ? period : 0.3f);
        }
        case Ease::OutElastic: {
            if (t == 0 || t == 1) return t;
            float p = period > 0 ? period : 0.3f;
            // Written out because the swing must die away as t grows, while Elastic makes it grow.
            return std::pow(2.0f, -10 * t) * std::sin((t - p / 4) * TwoPi / p) + 1;
        }
        case Ease::InOutElastic: {
            if (t == 0 || t == 1) return t;
            float p = period > 0 ? period : 0.45f;
            // Now -1..1, with both branches meeting at 0.5 when t is 0.
            t = 2 * t - 1;
            if (t < 0) return -0.5f * Elastic(t, p);
            return std::pow(2.0f, -10 * t) * std::sin((t - p / 4) * TwoPi / p) * 0.5f + 1;
        }
        // Dips below 0 before rising: the default overshoot gives about -0.088 at t = 0.5, and an
        // overshoot of 0 leaves a plain cubic.
        case Ease::InBack: return t * t * ((overshoot + 1) * t - overshoot);
        case Ease::OutBack: t -= 1; return t * t * ((overshoot + 1) * t + overshoot) + 1;
        case Ease::InOutBack: {
            float s = overshoot * 1.525f;
            if (t < 0.5f) { t *= 2; return 0.5f * (t * t * ((s + 1) * t - s)); }
            t = 2 * t - 2;
            return 0.5f * (t * t * ((s + 1) * t + s) + 2);
        }
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? InBounce(2 * t) * 0.5f : OutBounce(2 * t - 1) * 0.5f + 0.5f;
        // The flashes ride on a linear, quadratic-in, quadratic-out or quadratic-in-out base and
        // vanish at both ends, so the tween still starts and ends on its values.
        case Ease::Flash: return t + Flashes(t, overshoot, period) * t;
        case Ease::InFlash: return t * t + Flashes(t, overshoot, period) * t;
        case Ease::OutFlash: return -t * (t - 2) + Flashes(t, overshoot, period) * t;
        case Ease::InOutFlash: {
            // The InOutQuad curve written in terms of the original t, because Flashes needs t
            // unscaled afterwards.
            float base = t < 0.5f ? 2 * t * t : -0.5f * ((2 * t - 1) * (2 * t - 3) - 1);
            return base + Flashes(t, overshoot, period) * t;
        }
    }
    // Reached only by a value that is no enumerator, which then eases linearly.
    return t;
}

}  // namespace tween
