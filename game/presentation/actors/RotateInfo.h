#pragma once
// The turning state of one transform (an actor's body, a tank's turret): a timed turn, a look
// at a target, or a rotation held until a reset. Stepped once a frame by its owner; starting a
// rotation resets the record first, so one rotation of a record runs at a time. All rotations
// are world rotations.
#include "engine/Object.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"

class RotateInfo {
public:
    // With onlyYaw the end of a timed turn takes the target's yaw only (a turret).
    explicit RotateInfo(bool isOnlyYaw) : _isOnlyYaw(isOnlyYaw) {}

    bool IsOnlyYaw() const { return _isOnlyYaw; }
    bool IsNeedRotate() const { return _isNeedRotate; }
    // Setting it also takes the ratio from the current turning time (0 for a zero time).
    void SetIsNeedRotate(bool value);
    float TurningTimeInSeconds() const { return _turningTimeInSeconds; }
    // Also restarts the processed time.
    void SetTurningTimeInSeconds(float value);
    float ProcessedTimeInSeconds() const { return _processedTimeInSeconds; }

    bool IsKeepRotation = false;
    engine::Quaternion FromRotation = engine::Quaternion::identity();
    engine::Quaternion ToRotation = engine::Quaternion::identity();
    engine::Ref<engine::Transform> TargetTransform;
    engine::Quaternion TargetRotation = engine::Quaternion::identity();

    // Idle, identity rotations, no target; the ratio keeps its value.
    void Reset();
    void TickTurnRotation(engine::Transform* transform, float delta);

private:
    bool _isOnlyYaw;
    bool _isNeedRotate = false;
    float _turningTimeInSeconds = 0;
    float _processedTimeInSeconds = 0;
    float _ratio = 0;
};
