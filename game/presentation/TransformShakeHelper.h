#pragma once
// Shakes its transform along a direction by a curve over time: each late step the offset is
// direction x curve(time x speed), added to where the object would be without it, so moves
// made by others during the frame survive. The shake never ends by itself; the owner stops it.
// The camera adds one to the scene camera for the camera shake of effects.
#include <optional>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/RecordFields.h"
#include "engine/Vector.h"

class TransformShakeHelper : public engine::Script {
public:
    bool IsShake = false;
    float _processTime = 0;
    engine::Vector3 _directionStrength;
    float _speed = 1;
    std::optional<engine::AnimationCurve> _curve;
    engine::Vector3 _shakeOffsetPosition;
    engine::Vector3 _positionWithoutShakeOffset;

    void StartShake();
    // Back to the position without the offset; nothing without a curve or when not shaking.
    void Stop();
    // The settings of a shake template: direction, speed and a copy of its curve (or none).
    void Load(const TransformShakeHelper& other);

    void CopyFrom(const TransformShakeHelper& original, const engine::CloneMap&) { Load(original); }
    static void Fields(engine::FieldTable<TransformShakeHelper>& t) {
        t.Field("DirectionStrength", &TransformShakeHelper::_directionStrength)
            .Field("Speed", &TransformShakeHelper::_speed)
            .Field("Curve", &TransformShakeHelper::_curve);
    }

protected:
    void Awake() override;
    void Start() override { StartShake(); }
    void LateUpdate() override;
};
ENGINE_COMPONENT(TransformShakeHelper);
