/*
 * Walks an object along a spline: Update works out the speed, advances _tf by delta time through
 * the spline, passes position and rotation to the transform or the callbacks, and checks for the
 * end. Reset prepares a walk and also runs from Start. Nothing moves before the spline is
 * initialized or once IsEnd is set.
 */
#include "game/presentation/components/SplineWalker.h"

#include <cmath>

#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {
// The step size of a uniform move, in tf.
constexpr float UniformStepSize = 0.002f;
}  // namespace

// For a WalkTime of 4, a uniform walk on a spline of length 20 gets speed 5, any other 0.25 tf per
// second. A WalkTime of 0 or less leaves Speed as it is.
void SplineWalker::ReCalcSpeed() {
    if (MoveSpeedType == ::MoveSpeedType::Speed) {
        if (std::isinf(Speed)) Speed = 1;
    } else if (WalkTime > 0) {
        const SprelleSpline* spline = Spline.Get();
        const float length = MoveUniform && spline ? spline->Length : 1.0f;
        Speed = length / WalkTime;
    }
}

void SplineWalker::Reset() {
    _tf = 0;
    _direction = 1;
    // _direction carries the sign of the walk, so Speed is made positive.
    Speed = std::fabs(Speed);
    IsEnd = false;
    ReCalcSpeed();
    SetRotation();
}

void SplineWalker::SetRotation() {
    // A target wins over the path's orientation and bypasses RotationChangeAction.
    if (engine::Transform* target = LookAtTarget.Get()) {
        GetTransform()->LookAt(target->Position());
        return;
    }
    const SprelleSpline* spline = Spline.Get();
    if (!SetOrientation || !spline) return;
    engine::Quaternion rotation = spline->GetOrientationFast(_tf);
    if (ReverseOrientation) rotation = rotation * engine::Quaternion::Euler(0, -180, 0);
    if (RotationChangeAction) RotationChangeAction(rotation);
    else GetTransform()->SetRotation(rotation);
}

void SplineWalker::Start() { Reset(); }

void SplineWalker::Update() {
    const SprelleSpline* spline = Spline.Get();
    if (IsEnd || !spline || !spline->IsInitialized) return;
    ReCalcSpeed();
    const float step = engine::Time::DeltaTime() * Speed;
    engine::Vector3 position;
    if (MoveUniform) {
        position = FastInterpolation ? spline->MoveByFast(_tf, _direction, step, Clamping, UniformStepSize)
                                     : spline->MoveBy(_tf, _direction, step, Clamping, UniformStepSize);
    } else {
        position = FastInterpolation ? spline->MoveFast(_tf, _direction, step, Clamping)
                                     : spline->Move(_tf, _direction, step, Clamping);
    }
    if (PositionChangeAction) PositionChangeAction(position);
    else GetTransform()->SetPosition(position);
    SetRotation();
    // Only tf 1 ends a walk; one that comes back to 0 goes on.
    if (std::fabs(_tf - 1) <= engine::Mathf::Epsilon) {
        // Ended before the action runs, so that an action that starts the walk again keeps it.
        IsEnd = true;
        // A copy runs: the action may set the walker's next end action.
        if (EndAction) {
            const std::function<void()> action = EndAction;
            action();
        }
    }
}
