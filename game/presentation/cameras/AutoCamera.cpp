/*
 * Carries a camera rig toward a target after the frame's other updates. Each step moves and turns
 * the root, then turns the camera itself to the look-at target. With a total move time the rig
 * blends from a stored start pose by a process running from 0 to 1; without one it blends from its
 * present pose each frame. SetTarget stores the offsets and the start pose, so it has to run while
 * the rig stands where the move should begin.
 */
#include "game/presentation/cameras/AutoCamera.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/core/MathUtils.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/TransformHelper.h"
#include "game/presentation/cameras/CameraPostEffects.h"

void AutoCamera::Awake() {
    _pivot = GetTransform()->Find(PivotName);
    if (_pivot) _camera = _pivot->GetSceneObject()->GetComponentInChildren<engine::Camera>(true);
    SetTarget(_target.Get());
    // A total time of zero leaves the profile alone, and FollowTarget then chases the target with
    // the speed fields.
    if (_totalMoveTimeInSeconds > 0) SetProfile(_totalMoveTimeInSeconds, true);
}

// The process and the start pose belong together: a process kept from an earlier move would make
// the first blend jump away from the new start.
void AutoCamera::TakeStartPose() {
    _process = 0;
    _fromPosition = GetTransform()->Position();
    _fromRotation = GetTransform()->Rotation();
}

// Sets how fast the process grows; the time must be above zero, which both callers check. A
// uniform 2 s gives a speed of 0.5 per second. An accelerated 4 s gives a half of 2 and an
// acceleration of 0.25: the speed climbs to 0.5 by 2 s, where the process is 0.5, and falls back
// to 0 at 4 s, where it is 1.
void AutoCamera::SetProfile(float totalTime, bool isUniform) {
    if (isUniform) {
        _processAcceleration = 0;
        _currentProcessSpeed = 1 / totalTime;
    } else {
        const float half = totalTime * 0.5f;
        _processAcceleration = 1 / half / half;
        _currentProcessSpeed = 0;
    }
}

void AutoCamera::SetTarget(engine::Transform* target) {
    _target = target;
    if (!target) {
        // With no target there is nothing to be offset from; the start pose and process stay as
        // they were.
        _originalPositionOffset = engine::Vector3::zero();
        _originalEulerAngleOffset = engine::Vector3::zero();
        return;
    }
    _originalPositionOffset = GetTransform()->Position() - target->Position();
    _originalEulerAngleOffset = GetTransform()->EulerAngles() - target->EulerAngles();
    TakeStartPose();
}

void AutoCamera::ReplaceCamera(engine::Camera* newCamera, engine::Transform* target, engine::Transform* lookAtTarget,
                               bool isFollowTargetImmediately, float moveTimeInSeconds, bool isMoveUniform,
                               float followTimeInSeconds) {
    // Passing the camera already held changes nothing, the target and the times included.
    if (newCamera == _camera.Get()) return;
    if (engine::Camera* old = _camera.Get()) {
        // The blur settings are copied first because the old camera's object is destroyed right
        // after.
        if (auto* blur = old->GetComponent<MotionBlurEffects>(); blur && newCamera)
            SceneObjectHelper::TouchComponent<MotionBlurEffects>(newCamera->GetSceneObject())->Copy(blur);
        SceneObjectHelper::DestroyImmediate(old->GetSceneObject());
        _camera = nullptr;
    }
    if (!newCamera) return;
    engine::Transform* cameraTransform = newCamera->GetTransform();
    if (engine::Transform* pivot = _pivot.Get()) {
        TransformHelper::AlignChildByMoveParent(pivot, cameraTransform);
        newCamera->GetSceneObject()->SetActive(true);
        cameraTransform->SetParent(pivot, true);
        cameraTransform->SetLocalPosition(engine::Vector3::zero());
        cameraTransform->SetLocalEulerAngles(engine::Vector3::zero());
    }
    _camera = newCamera;
    _totalMoveTimeInSeconds = moveTimeInSeconds;
    if (_totalMoveTimeInSeconds > 0) SetProfile(_totalMoveTimeInSeconds, isMoveUniform);
    if (target) SetTarget(target);
    _lookAtTarget = lookAtTarget;
    // Recharges the look-at countdown, so the camera turns to the new target gradually again.
    _lookAtTimeInSeconds = _totalLookAtTimeInSeconds;
    if (isFollowTargetImmediately && _target) {
        GetTransform()->SetPositionAndRotation(_target->Position(), _target->Rotation());
        // Called again after the jump, so both offsets become zero and the timed move starts from
        // the target's own pose.
        SetTarget(_target.Get());
    }
    _followTimeInSeconds = followTimeInSeconds;
}

void AutoCamera::StartToBack() {
    _isBackToOriginal = true;
    _currentProcessSpeed = 0;
    TakeStartPose();
}

// Jumps back without blending. The offset is added along world axes, so it does not swing round
// when the target turns.
void AutoCamera::ResetCameraToOriginal() {
    engine::Transform* target = _target.Get();
    if (!target) return;
    GetTransform()->SetPosition(target->Position() + _originalPositionOffset);
    GetTransform()->SetRotation(engine::Quaternion::Euler(target->EulerAngles() + _originalEulerAngleOffset));
}

void AutoCamera::FollowTargetImmediately() {
    if (engine::Transform* target = _target.Get()) GetTransform()->SetPositionAndRotation(target->Position(), target->Rotation());
}

void AutoCamera::LateUpdate() {
    if (!engine::Application::IsPlaying()) return;
    const float dt = engine::Time::DeltaTime();
    FollowTarget(dt);
    // When the follow time has just run out, the camera has left the rig and must not be turned by
    // it any more.
    if (IsPendingDestroy()) return;
    LookAtTarget(dt);
}

void AutoCamera::FollowTarget(float dt) {
    engine::Transform* target = _target.Get();
    if (!target) return;
    // Exactly -1 means following without end; other values count down.
    if (_followTimeInSeconds != -1) {
        _followTimeInSeconds -= dt;
        if (_followTimeInSeconds <= 0) {
            // The camera stays in the scene; the rig goes.
            if (engine::Camera* camera = _camera.Get()) camera->GetTransform()->SetParent(nullptr, true);
            SceneObjectHelper::Destroy(GetSceneObject());
            return;
        }
    }
    engine::Transform* self = GetTransform();
    const bool timed = _totalMoveTimeInSeconds > 0;
    // A timed move keeps its fixed start, so the process alone decides the place. A chase starts
    // from the present pose, covering a share of what is left each frame.
    const engine::Vector3 fromPosition = timed ? _fromPosition : self->Position();
    const engine::Quaternion fromRotation = timed ? _fromRotation : self->Rotation();
    engine::Vector3 aimPosition = target->Position(), aimForward = target->Forward(), aimUp = target->Up();
    if (_isBackToOriginal) {
        aimPosition = target->Position() + _originalPositionOffset;
        // The angle offset is added per Euler axis and turned back into forward and up, so the
        // code below serves both kinds of aim.
        const engine::Quaternion back =
            engine::Quaternion::Euler(engine::Quaternion::LookRotation(target->Forward(), target->Up()).eulerAngles() +
                                      _originalEulerAngleOffset);
        aimForward = back * engine::Vector3::forward();
        aimUp = back * engine::Vector3::up();
    }
    if (timed && _process >= 0 && _process < 1) {
        // A uniform profile has zero acceleration, so both branches leave its speed unchanged.
        if (_process < 0.5f) _currentProcessSpeed += dt * _processAcceleration;
        else _currentProcessSpeed -= dt * _processAcceleration;
        // Frame steps can brake the speed below zero just before the process reaches 1; the move
        // then ends here instead of running backwards.
        if (_currentProcessSpeed < 0) {
            _process = 1;
            _currentProcessSpeed = 0;
        } else {
            _process += dt * _currentProcessSpeed;
            if (_process >= 1) {
                _process = 1;
                _currentProcessSpeed = 0;
            }
        }
    }
    // Chasing at speed 3 with a 0.02 s frame covers 0.06 of the remaining way; a 0.5 s frame would
    // give 1.5 and is held to 1, so the rig does not overshoot.
    const float blend = std::clamp(timed ? _process : dt * _moveSpeed, 0.0f, 1.0f);
    self->SetPosition(engine::Vector3::Lerp(fromPosition, aimPosition, blend));
    if (!_followTilt) {
        aimForward.y = 0;
        // Straight down (or up) flattens to nothing but rounding.
        if (aimForward.magnitude() <= 1e-5f) aimForward = self->Forward();
    }
    // Uses the up vector left by the previous frame; the roll blended below shows one frame later.
    const engine::Quaternion aimRotation = engine::Quaternion::LookRotation(aimForward, _rollUp);
    if (_rollSpeed > 0) _rollUp = engine::Vector3::Slerp(_rollUp, aimUp, timed ? _process : dt * _rollSpeed);
    else _rollUp = engine::Vector3::up();
    self->SetRotation(engine::Quaternion::Lerp(fromRotation, aimRotation, timed ? _process : dt * _turnSpeed));
}

void AutoCamera::LookAtTarget(float dt) {
    engine::Transform* lookAt = _lookAtTarget.Get();
    engine::Camera* camera = _camera.Get();
    if (!lookAt || !camera) return;
    engine::Transform* ct = camera->GetTransform();
    // The share of the turn left that this frame takes: the turn ends as the time runs out.
    const float left = _lookAtTimeInSeconds;
    _lookAtTimeInSeconds -= dt;
    const engine::Quaternion look = engine::Quaternion::LookRotation(lookAt->Position() - ct->Position());
    // The countdown stays at or below zero from here on, so the camera then faces its target
    // directly each frame.
    if (_lookAtTimeInSeconds <= 0) {
        ct->SetRotation(look);
        return;
    }
    // With 0.5 s left and 0.1 s frames the shares are 0.2, 0.25, 0.33 and 0.5, and the fifth frame
    // takes the direct turn above.
    ct->SetRotation(engine::Quaternion::Slerp(ct->Rotation(), look, MathUtils::SafeDivideFloat(dt, left)));
}
