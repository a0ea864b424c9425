#pragma once
// One scalar of a scripted camera move (a height, a yaw, a radius, a blend, a field of view)
// running from a start value to an end value over its own time, with a velocity profile.
// Everything is single precision, in the order the profiles write it.

// The slot of one value in a camera motion controller.
enum class MotionId { PositionY = 0, EulerAngleY = 1, Radius = 2, LookAtPoint = 3, FieldOfView = 4 };
// The velocity profile.
enum class MotionType { Uniform = 0, UniformRetarded = 1, UniformAcceleration = 2 };

class AbsCameraMotionParam {
public:
    virtual ~AbsCameraMotionParam() = default;

    float StartValue = 0;
    float EndValue = 0;

    float CurrentValue() const { return _currentValue; }
    // Stored clamped at the end value in the direction of travel; the start side is not clamped.
    void SetCurrentValue(float value);
    float Distance() const { return EndValue - StartValue; }
    // Strictly past the move time: a value whose time equals its move time gets one more tick.
    bool IsMoveEnd() const { return _doTime > _moveTime; }
    float MoveTime() const { return _moveTime; }
    float DoTime() const { return _doTime; }

    // A move time of 0 or less (or not a number) counts as 0: the value then reaches its end on
    // the first sub-step instead of running at an infinite speed.
    virtual void Init(float startValue, float endValue, float moveTime);
    virtual void Tick(float deltaTime, int excuteCountPerFrame);

protected:
    // Runs the profile's sub-step `count` times with the frame split evenly between them.
    template <class Step>
    void RunSubSteps(float deltaTime, int count, Step step);
    // For a move time of 0: advances the time and puts the value at its end.
    bool StepToEndWhenInstant(float h);

    float _currentValue = 0;
    float _moveTime = 0;
    float _doTime = 0;
};

class UniformMotion : public AbsCameraMotionParam {
public:
    void Init(float startValue, float endValue, float moveTime) override;
    void Tick(float deltaTime, int excuteCountPerFrame) override;

private:
    float _speed = 0;
};

// Starts at twice the mean speed and slows down linearly to rest at the move time.
class UniformRetardedMotion : public AbsCameraMotionParam {
public:
    void Init(float startValue, float endValue, float moveTime) override;
    void Tick(float deltaTime, int excuteCountPerFrame) override;

private:
    float _initialSpeed = 0;
    float _acceleratedSpeed = 0;
};

// Starts at rest and speeds up linearly.
class UniformAccelerationMotion : public AbsCameraMotionParam {
public:
    void Init(float startValue, float endValue, float moveTime) override;
    void Tick(float deltaTime, int excuteCountPerFrame) override;

private:
    float _initialSpeed = 0;
    float _acceleratedSpeed = 0;
};
