#pragma once
// Moves the object it sits on along a spline on game time, in tf or in world units per second,
// turns it with the path (or towards a target) and calls its end action once at the end.
#include <functional>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "game/presentation/components/SprelleSpline.h"

enum class MoveSpeedType { Speed = 0, FixedTime = 1 };

class SplineWalker : public engine::Script {
public:
    engine::Ref<SprelleSpline> Spline;
    SprelleClamping Clamping = SprelleClamping::Clamp;
    bool SetOrientation = true;
    bool ReverseOrientation = false;
    bool FastInterpolation = true;
    bool MoveUniform = false;
    float Speed = 0;     // per second, in tf or in world units
    float WalkTime = 0;  // seconds for the whole path, with FixedTime
    ::MoveSpeedType MoveSpeedType = ::MoveSpeedType::Speed;
    std::function<void()> EndAction;
    // When set, they receive the new position or rotation instead of the transform.
    std::function<void(engine::Vector3)> PositionChangeAction;
    std::function<void(engine::Quaternion)> RotationChangeAction;
    engine::Ref<engine::Transform> LookAtTarget;
    bool IsEnd = false;

    void ReCalcSpeed();
    // Back to the start, walking forwards.
    void Reset();
    void SetRotation();
    float TF() const { return _tf; }
    int Direction() const { return _direction; }

    static void Fields(engine::FieldTable<SplineWalker>& t) {
        t.Field("Spline", &SplineWalker::Spline)
            .Field("Clamping", &SplineWalker::Clamping)
            .Field("SetOrientation", &SplineWalker::SetOrientation)
            .Field("ReverseOrientation", &SplineWalker::ReverseOrientation)
            .Field("FastInterpolation", &SplineWalker::FastInterpolation)
            .Field("MoveUniform", &SplineWalker::MoveUniform)
            .Field("Speed", &SplineWalker::Speed)
            .Field("WalkTime", &SplineWalker::WalkTime)
            .Field("MoveSpeedType", &SplineWalker::MoveSpeedType)
            .Field("LookAtTarget", &SplineWalker::LookAtTarget);
    }

protected:
    void Start() override;
    void Update() override;

private:
    float _tf = 0;
    int _direction = 1;
};
ENGINE_COMPONENT(SplineWalker);
