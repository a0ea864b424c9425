#pragma once
// A camera rig: a root with a child "Pivot" holding the camera. Each late step it carries the
// rig from where it is to a target's pose, over a fixed time (uniform, or accelerating to the
// half and braking to a stop at the end) or by chasing it with exponential smoothing, turns the
// camera to a look-at target, goes back to its first offset from the target when asked, and
// ends itself after a follow time.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

class AutoCamera : public engine::Script {
public:
    static constexpr const char* PivotName = "Pivot";

    float _moveSpeed = 3;
    float _turnSpeed = 1;
    float _rollSpeed = 0.2f;
    bool _followTilt = true;
    float _totalMoveTimeInSeconds = 0;
    float _totalLookAtTimeInSeconds = 0.5f;

    void SetTarget(engine::Transform* target);
    void ReplaceCamera(engine::Camera* newCamera, engine::Transform* target, engine::Transform* lookAtTarget,
                       bool isFollowTargetImmediately, float moveTimeInSeconds, bool isMoveUniform, float followTimeInSeconds);
    void StartToBack();
    void ResetCameraToOriginal();
    void FollowTargetImmediately();

    engine::Camera* GetCamera() const { return _camera.Get(); }
    engine::Transform* Pivot() const { return _pivot.Get(); }
    float Process() const { return _process; }
    float CurrentProcessSpeed() const { return _currentProcessSpeed; }
    float ProcessAcceleration() const { return _processAcceleration; }
    float FollowTimeInSeconds() const { return _followTimeInSeconds; }
    bool IsBackToOriginal() const { return _isBackToOriginal; }

    static void Fields(engine::FieldTable<AutoCamera>& t) {
        t.Field("_moveSpeed", &AutoCamera::_moveSpeed)
            .Field("_turnSpeed", &AutoCamera::_turnSpeed)
            .Field("_rollSpeed", &AutoCamera::_rollSpeed)
            .Field("_followTilt", &AutoCamera::_followTilt)
            .Field("_totalMoveTimeInSeconds", &AutoCamera::_totalMoveTimeInSeconds)
            .Field("_totalLookAtTimeInSeconds", &AutoCamera::_totalLookAtTimeInSeconds)
            .Field("_target", &AutoCamera::_target)
            .Field("_lookAtTarget", &AutoCamera::_lookAtTarget);
    }

    engine::Ref<engine::Transform> _target;
    engine::Ref<engine::Transform> _lookAtTarget;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void TakeStartPose();
    void SetProfile(float totalTime, bool isUniform);
    void FollowTarget(float deltaTime);
    void LookAtTarget(float deltaTime);

    engine::Ref<engine::Transform> _pivot;
    engine::Ref<engine::Camera> _camera;
    engine::Vector3 _rollUp = engine::Vector3::up();
    engine::Vector3 _originalPositionOffset, _originalEulerAngleOffset;
    bool _isBackToOriginal = false;
    float _processAcceleration = 0, _currentProcessSpeed = 0, _process = 0;
    engine::Vector3 _fromPosition;
    engine::Quaternion _fromRotation = engine::Quaternion::identity();
    float _followTimeInSeconds = -1;
    float _lookAtTimeInSeconds = -1;
};
ENGINE_COMPONENT(AutoCamera);
