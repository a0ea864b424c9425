#pragma once
// Ease curves: the standard Penner curves plus the flash family. The numbers are the codes that
// authored tween settings store, so they never change.
#include <cstdint>

namespace tween {

enum class Ease : std::int32_t {
    Unset = 0,
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

// What Unset stands for.
constexpr Ease DefaultEase = Ease::OutQuad;
constexpr float DefaultOvershoot = 1.70158f;
// 0 picks the curve's own period (0.3, or 0.45 for InOutElastic).
constexpr float DefaultPeriod = 0;

// Maps the elapsed part t (0 at the start, 1 at the end) to the eased part. The overshoot is the
// Back overshoot and the number of flashes; the period is the Elastic period and, for the flash
// family, how the flashes decay (0: linearly).
float Evaluate(Ease ease, float t, float overshoot = DefaultOvershoot, float period = DefaultPeriod);

// An ease code from authored data; codes outside the table read as Unset.
Ease EaseFromCode(int code);

}  // namespace tween
