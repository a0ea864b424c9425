/*
 * Steps one transform through its current rotation. A starter calls Reset, sets the turning time,
 * raises the need flag and fills in the rotations; TickTurnRotation then follows a target, holds a
 * rotation or blends a timed turn, in that order of precedence. The need flag drops when a timed
 * turn ends or the target is inactive.
 */
#include "game/presentation/actors/RotateInfo.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "game/core/MathUtils.h"

void RotateInfo::SetIsNeedRotate(bool value) {
    _isNeedRotate = value;
    // The turning time must be set before this call: 2 seconds give a ratio of 0.5, and a time set
    // later would leave the old ratio in use.
    if (value) _ratio = MathUtils::SafeDivideFloat(1.0f, _turningTimeInSeconds);
}

void RotateInfo::SetTurningTimeInSeconds(float value) {
    _turningTimeInSeconds = value;
    _processedTimeInSeconds = 0;
}

void RotateInfo::Reset() {
    _isNeedRotate = false;
    IsKeepRotation = false;
    _turningTimeInSeconds = 0;
    _processedTimeInSeconds = 0;
    FromRotation = engine::Quaternion::identity();
    ToRotation = engine::Quaternion::identity();
    TargetRotation = engine::Quaternion::identity();
    TargetTransform = nullptr;
}

void RotateInfo::TickTurnRotation(engine::Transform* transform, float delta) {
    if (!engine::IsLive(transform) || !_isNeedRotate) return;
    if (TargetTransform) {
        engine::Transform* target = TargetTransform.Get();
        if (target->GetSceneObject()->ActiveSelf()) {
            transform->LookAt(target->Position(), engine::Vector3::up());
        } else {
            transform->SetRotation(FromRotation);
            _isNeedRotate = false;
        }
        return;
    }
    // The need flag stays up here, so the rotation is written again on each tick.
    if (IsKeepRotation) {
        transform->SetRotation(TargetRotation);
        return;
    }
    _processedTimeInSeconds += delta;
    // With a ratio of 0.5, 0.5 seconds processed give t = 0.25; the cap at 1 stops a long frame
    // from overshooting.
    const float t = std::min(_processedTimeInSeconds * _ratio, 1.0f);
    if (_turningTimeInSeconds <= 0 || t >= 1) {
        const engine::Vector3 before = transform->EulerAngles();
        transform->SetRotation(ToRotation);
        // Pitch and roll are put back from before the final step.
        if (_isOnlyYaw) transform->SetEulerAngles({before.x, transform->EulerAngles().y, before.z});
        _isNeedRotate = false;
        return;
    }
    transform->SetRotation(engine::Quaternion::Lerp(FromRotation, ToRotation, t));
    if (transform->Rotation().Equals(ToRotation)) _isNeedRotate = false;
}
