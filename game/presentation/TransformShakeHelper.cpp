/*
 * Keeps the offset it applied last, so each late step can take that offset off before adding a new
 * one and the offsets do not pile up.
 */
#include "game/presentation/TransformShakeHelper.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/frame/context/ContextEntranceUtils.h"

void TransformShakeHelper::Awake() {
    if (ContextEntranceUtils::GetEntrance() == Entrance::EditorBuilder) StartShake();
}

void TransformShakeHelper::StartShake() {
    _processTime = 0;
    IsShake = true;
    _shakeOffsetPosition = engine::Vector3::zero();
    _positionWithoutShakeOffset = GetTransform()->LocalPosition();
}

void TransformShakeHelper::LateUpdate() {
    // Without a curve nothing moves, even while IsShake is set.
    if (!IsShake || !_curve) return;
    engine::Transform* t = GetTransform();
    // If the last offset was 2 and another script moved x from 12 to 15, the base becomes 13; a
    // new offset of 3 then gives 16.
    _positionWithoutShakeOffset = t->LocalPosition() - _shakeOffsetPosition;
    _processTime += engine::Time::DeltaTime();
    const float v = _curve->Evaluate(_processTime * _speed);
    _shakeOffsetPosition = _directionStrength * v;
    t->SetLocalPosition(_positionWithoutShakeOffset + _shakeOffsetPosition);
}

void TransformShakeHelper::Stop() {
    if (!IsShake || !_curve) return;
    IsShake = false;
    GetTransform()->SetLocalPosition(_positionWithoutShakeOffset);
}

void TransformShakeHelper::Load(const TransformShakeHelper& other) {
    _directionStrength = other._directionStrength;
    _speed = other._speed;
    _curve = other._curve;
}
