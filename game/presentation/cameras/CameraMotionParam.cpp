/*
 * Computes the velocity profiles by stepping a value from start to end. Init derives the speeds
 * from distance and time, and must run before Tick, which splits the frame into sub-steps that
 * advance the time and then the value. Every write of the current value goes through
 * SetCurrentValue, so a step cannot carry it past the end.
 */
#include "game/presentation/cameras/CameraMotionParam.h"

#include <algorithm>
#include <cmath>

#include "game/core/MathUtils.h"

void AbsCameraMotionParam::SetCurrentValue(float value) {
    // Falling from 10 to 4, a computed 3 is stored as 4; rising from 0 to 5, a 6 is stored as 5.
    _currentValue = EndValue - StartValue < 0 ? std::max(value, EndValue) : std::min(value, EndValue);
}

void AbsCameraMotionParam::Init(float startValue, float endValue, float moveTime) {
    StartValue = startValue;
    EndValue = endValue;
    SetCurrentValue(startValue);
    _moveTime = moveTime > 0 ? moveTime : 0;
    _doTime = 0;
}

void AbsCameraMotionParam::Tick(float, int) {}

template <class Step>
void AbsCameraMotionParam::RunSubSteps(float deltaTime, int count, Step step) {
    // With a count of 0 or less no step runs, so the time stands still and the move does not end.
    const float h = MathUtils::SafeDivideFloat(deltaTime, static_cast<float>(count));
    for (int i = 0; i < count; ++i) step(h);
}

bool AbsCameraMotionParam::StepToEndWhenInstant(float h) {
    if (_moveTime > 0) return false;
    // The time must still grow: IsMoveEnd needs it strictly above the move time of 0.
    _doTime += h;
    SetCurrentValue(EndValue);
    return true;
}

void UniformMotion::Init(float startValue, float endValue, float moveTime) {
    AbsCameraMotionParam::Init(startValue, endValue, moveTime);
    _speed = _moveTime > 0 ? Distance() / _moveTime : 0;
    // A time so short that the speed overflows is as good as none.
    if (!std::isfinite(_speed)) _moveTime = _speed = 0;
}

void UniformMotion::Tick(float deltaTime, int excuteCountPerFrame) {
    RunSubSteps(deltaTime, excuteCountPerFrame, [this](float h) {
        if (StepToEndWhenInstant(h)) return;
        _doTime += h;
        SetCurrentValue(_currentValue + h * _speed);
    });
}

void UniformRetardedMotion::Init(float startValue, float endValue, float moveTime) {
    AbsCameraMotionParam::Init(startValue, endValue, moveTime);
    const float d = Distance(), t = _moveTime;
    // A distance of 10 in 2 seconds gives a speed of 10, falling by 5 per second to 0.
    _initialSpeed = t > 0 ? 2 * d / t : 0;
    _acceleratedSpeed = t > 0 ? 2 * d / t / t : 0;
    if (!std::isfinite(_initialSpeed) || !std::isfinite(_acceleratedSpeed)) _moveTime = _initialSpeed = _acceleratedSpeed = 0;
}

void UniformRetardedMotion::Tick(float deltaTime, int excuteCountPerFrame) {
    RunSubSteps(deltaTime, excuteCountPerFrame, [this](float h) {
        if (StepToEndWhenInstant(h)) return;
        _doTime += h;
        // The time is already advanced, so the speed is the one at the end of the sub-step: in
        // that example a first step of 0.5 moves 0.5 * (10 - 2.5) = 3.75.
        SetCurrentValue(_currentValue + h * (_initialSpeed - _doTime * _acceleratedSpeed));
    });
}

void UniformAccelerationMotion::Init(float startValue, float endValue, float moveTime) {
    AbsCameraMotionParam::Init(startValue, endValue, moveTime);
    const float d = Distance(), t = _moveTime;
    // Tick uses this field as the running speed, so a restart has to clear it.
    _initialSpeed = 0;
    _acceleratedSpeed = t > 0 ? 2 * d / (t * t) : 0;
    if (!std::isfinite(_acceleratedSpeed)) _moveTime = _acceleratedSpeed = 0;
}

void UniformAccelerationMotion::Tick(float deltaTime, int excuteCountPerFrame) {
    RunSubSteps(deltaTime, excuteCountPerFrame, [this](float h) {
        if (StepToEndWhenInstant(h)) return;
        _doTime += h;
        _initialSpeed += h * _acceleratedSpeed;
        // For 10 in 2 seconds the acceleration is 5; four steps of 0.5 would add up to 12.5, and
        // the clamp holds the value at 10.
        SetCurrentValue(_currentValue + h * _initialSpeed);
    });
}
