#pragma once
// The authored settings of a tween component.
#include <cstdint>

#include "engine/Vector.h"

struct TweenData {
    bool IsShieldTimeScale = false;  // runs on unscaled time
    bool IsActing = false;           // a play runs
    bool IsActive = false;           // plays are ignored unless set
    float Time = 0;
    float DelayTime = 0;
    float TimeRate = 1;              // the play takes Time / TimeRate after DelayTime / TimeRate
    bool IsDelayValue = false;       // keep the present state until the delay has passed
    bool IsAutoPlay = false;
    bool IsOnce = false;
    bool IsLoop = false;
    std::int32_t TweenCount = 0;     // loops when neither flag is set (-1 endless)
    std::int32_t EaseType = 0;       // tween::Ease code
    std::int32_t LoopType = 0;       // tween::LoopType
    engine::Vector4 From;
    engine::Vector4 To;

    TweenData ShallowCopy() const { return *this; }
};
