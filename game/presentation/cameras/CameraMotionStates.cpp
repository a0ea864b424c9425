/*
 * Turns scripted moves into camera poses in cylindrical coordinates around a subject: height, yaw
 * and horizontal radius, plus a blend for the point looked at. Enter stores the event and calls
 * OnEnter, which measures the current pose and starts one value per coordinate. Each Tick of the
 * moving states first checks that its event, subject and camera still exist, then advances the
 * values, places the camera and turns it. When the values have ended, or something needed is gone,
 * the state asks its context to stop it.
 */
#include "game/presentation/cameras/CameraMotionStates.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Quaternion.h"
#include "game/frame/ManagerMediator.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// The yaw in [0, 360) of the rotation looking along the direction.
float Yaw(Vector3 direction) { return Quaternion::LookRotation(direction).eulerAngles().y; }

// The same yaw taken the other way round when it is half a turn or more.
float SignedYaw(float yaw) { return yaw >= 180 ? yaw - 360 : yaw; }

// Length on the ground plane; height is left out because it is animated as a value of its own.
float Horizontal(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

Transform* ICameraMotionStateEvent::CameraTransform() const {
    engine::Camera* camera = ManagerMediator::SceneCamera();
    return camera ? camera->GetTransform() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Base

void AbsCameraMotionState::Enter(std::shared_ptr<ICameraMotionStateEvent> changeEvent) {
    // Stored first, since the OnEnter overrides cast this member to their own event class.
    StateChangeEvent = std::move(changeEvent);
    OnEnter();
}

void AbsCameraMotionState::OnExit() {
    // Covers both a state entered without an event and an event whose action is empty.
    if (StateChangeEvent && StateChangeEvent->OnExit) StateChangeEvent->OnExit();
}

Transform* AbsCameraMotionState::CameraTransform() const {
    engine::Camera* camera = Context.SceneCamera();
    return engine::IsLive(camera) ? camera->GetTransform() : nullptr;
}

// The height y is absolute, not an offset from the subject, while yaw and radius are relative to
// it. The camera transform is used unchecked, so callers must have found it non-null beforehand.
void AbsCameraMotionState::PlaceAround(Vector3 subject, float y, float a, float r) const {
    const Vector3 d = Quaternion::Euler(0, a, 0) * Vector3::forward();
    CameraTransform()->SetPosition({subject.x + r * d.x, y, subject.z + r * d.z});
}

float AbsCameraMotionState::MoveTime(const std::vector<float>& times, MotionId id) {
    const auto i = static_cast<std::size_t>(id);
    // The id is the index: a list of two times serves PositionY and EulerAngleY, and Radius (2)
    // gets 0. A negative id turns into a huge unsigned index and also gets 0.
    return i < times.size() ? times[i] : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Attacker close-up: around the attacker, from where the camera is to a point behind the
// attacker's look, the look turning from the born point to the attacker.

void AttacterTeXieState::OnEnter() {
    // The cast gives null for a missing event or one of another class; Tick then stops the state
    // on its first call.
    ChangeEvent = std::dynamic_pointer_cast<AttacterTeXieStateEvent>(StateChangeEvent);
    if (!ChangeEvent) return;
    Transform* attacker = ChangeEvent->AttackerTransform.Get();
    Transform* camera = CameraTransform();
    if (!attacker || !camera) {
        // Dropping the event makes Tick leave even if the subject or camera comes back, so it
        // cannot run on values that were not started.
        ChangeEvent = nullptr;
        return;
    }
    // The end point is p + f * l, split below into its height, yaw and horizontal radius around
    // the attacker.
    const Vector3 p = attacker->Position(), f = attacker->Forward(), v = camera->Position();
    const float l = ChangeEvent->EndLookAtDistance;
    const auto& times = ChangeEvent->MoveTimes;
    auto& c = _motionController;
    c.Init(MotionType::UniformRetarded, MotionId::PositionY, v.y, p.y + f.y * l, MoveTime(times, MotionId::PositionY));
    // The start is the direction from attacker to camera, the same sense PlaceAround uses. The end
    // is the attacker's own yaw, so the camera finishes on the side the attacker faces. With a
    // start of 30 and an attacker yaw of 270, the end becomes -90 and the camera turns back by 120
    // instead of forward by 240.
    c.Init(MotionType::UniformRetarded, MotionId::EulerAngleY, Yaw(v - p), SignedYaw(attacker->EulerAngles().y),
           MoveTime(times, MotionId::EulerAngleY));
    c.Init(MotionType::UniformRetarded, MotionId::Radius, Horizontal(v - p), Horizontal(f * l),
           MoveTime(times, MotionId::Radius));
    // Not a coordinate but a Lerp weight, used in Tick to slide the point looked at.
    c.Init(MotionType::UniformRetarded, MotionId::LookAtPoint, 0, 1, MoveTime(times, MotionId::LookAtPoint));
}

void AttacterTeXieState::Tick(float deltaTime) {
    // Entered without its own event, or its attacker or camera gone: the camera is left alone.
    Transform* attacker = ChangeEvent ? ChangeEvent->AttackerTransform.Get() : nullptr;
    Transform* camera = CameraTransform();
    // Tested before advancing, so the final pose has been drawn by the previous tick and the
    // camera stays in it when the state stops.
    if (!attacker || !camera || _motionController.IsAllMoveEnd()) {
        Context.StopCameraMotionState();
        return;
    }
    auto& c = _motionController;
    c.Tick(deltaTime, ChangeEvent->ExcuteCountPerFrame());
    // Read again each tick, so yaw and radius follow a moving attacker; the height keeps the range
    // fixed on entry.
    const Vector3 p = attacker->Position();
    PlaceAround(p, c.GetCurrentValue(MotionId::PositionY), c.GetCurrentValue(MotionId::EulerAngleY),
                c.GetCurrentValue(MotionId::Radius));
    // Has to come after PlaceAround, as the look direction depends on the new position.
    camera->LookAt(Vector3::Lerp(ChangeEvent->CameraBornLookAtPoint, p, c.GetCurrentValue(MotionId::LookAtPoint)));
}

// ---------------------------------------------------------------------------------------------
// Defender close-up: as the big entrance, around the attack target, with the field of view
// going back to the scene's.

void DefenderTeXieState::OnEnter() {
    ChangeEvent = std::dynamic_pointer_cast<DefenderTeXieStateEvent>(StateChangeEvent);
    if (!ChangeEvent) return;
    Transform* target = ChangeEvent->AttackTargetTransform.Get();
    Transform* camera = CameraTransform();
    if (!target || !camera) {
        ChangeEvent = nullptr;
        return;
    }
    // Taken once on entry: it supplies the end values here and the pose restored when the move is
    // over.
    _cameraDefaultData = Context.GetCameraDefaultData();
    const Vector3 q = _cameraDefaultData.Position, p = target->Position(), v = camera->Position();
    const auto& times = ChangeEvent->MoveTimes;
    auto& c = _motionController;
    c.Init(MotionType::UniformRetarded, MotionId::PositionY, v.y, q.y, MoveTime(times, MotionId::PositionY));
    // Here the start is the signed angle and the end stays in [0, 360): from 350 to 20 the value
    // runs from -10 to 20, a turn of 30 rather than 330.
    c.Init(MotionType::UniformRetarded, MotionId::EulerAngleY, SignedYaw(Yaw(v - p)), Yaw(q - p),
           MoveTime(times, MotionId::EulerAngleY));
    c.Init(MotionType::UniformRetarded, MotionId::Radius, Horizontal(v - p), Horizontal(q - p),
           MoveTime(times, MotionId::Radius));
    c.Init(MotionType::UniformRetarded, MotionId::LookAtPoint, 0, 1, MoveTime(times, MotionId::LookAtPoint));
    // This value has its own duration outside MoveTimes, and IsAllMoveEnd waits for it too.
    // SceneCamera can be dereferenced because CameraTransform returned non-null above.
    c.Init(MotionType::UniformRetarded, MotionId::FieldOfView, Context.SceneCamera()->fieldOfView,
           Context.GetCameraDefaultFieldOfView(), ChangeEvent->CameraFieldOfViewChangeTime);
}

void DefenderTeXieState::Tick(float deltaTime) {
    Transform* target = ChangeEvent ? ChangeEvent->AttackTargetTransform.Get() : nullptr;
    Transform* camera = CameraTransform();
    if (!target || !camera) {
        Context.StopCameraMotionState();
        return;
    }
    auto& c = _motionController;
    if (c.IsAllMoveEnd()) {
        // Stepped values, or a target that moved meanwhile, can leave the camera slightly off, so
        // the stored default is loaded before the state is left.
        _cameraDefaultData.Load(camera);
        Context.StopCameraMotionState();
        return;
    }
    c.Tick(deltaTime, ChangeEvent->ExcuteCountPerFrame());
    Context.SceneCamera()->fieldOfView = c.GetCurrentValue(MotionId::FieldOfView);
    const Vector3 p = target->Position();
    PlaceAround(p, c.GetCurrentValue(MotionId::PositionY), c.GetCurrentValue(MotionId::EulerAngleY),
                c.GetCurrentValue(MotionId::Radius));
    // The blend runs opposite to the attacker close-up: it starts at the target and ends at the
    // born point.
    camera->LookAt(Vector3::Lerp(p, ChangeEvent->CameraBornLookAtPoint, c.GetCurrentValue(MotionId::LookAtPoint)));
}

// ---------------------------------------------------------------------------------------------
// Big entrance: from where the camera is back to its default place around the attacker, never
// pitching or yawing beyond the default angles.

void BigEntranceState::OnEnter() {
    ChangeEvent = std::dynamic_pointer_cast<BigEntranceStateEvent>(StateChangeEvent);
    if (!ChangeEvent) return;
    Transform* attacker = ChangeEvent->AttackerTransform.Get();
    Transform* camera = CameraTransform();
    if (!attacker || !camera) {
        ChangeEvent = nullptr;
        return;
    }
    // The default position gives the end of the path, and the default rotation serves as the angle
    // limit in Tick.
    _cameraDefaultData = Context.GetCameraDefaultData();
    const Vector3 q = _cameraDefaultData.Position, p = attacker->Position(), v = camera->Position();
    const auto& times = ChangeEvent->MoveTimes;
    auto& c = _motionController;
    c.Init(MotionType::UniformRetarded, MotionId::PositionY, v.y, q.y, MoveTime(times, MotionId::PositionY));
    // Signed start and unsigned end, as in the defender close-up.
    c.Init(MotionType::UniformRetarded, MotionId::EulerAngleY, SignedYaw(Yaw(v - p)), Yaw(q - p),
           MoveTime(times, MotionId::EulerAngleY));
    c.Init(MotionType::UniformRetarded, MotionId::Radius, Horizontal(v - p), Horizontal(q - p),
           MoveTime(times, MotionId::Radius));
    c.Init(MotionType::UniformRetarded, MotionId::LookAtPoint, 0, 1, MoveTime(times, MotionId::LookAtPoint));
}

void BigEntranceState::Tick(float deltaTime) {
    Transform* attacker = ChangeEvent ? ChangeEvent->AttackerTransform.Get() : nullptr;
    Transform* camera = CameraTransform();
    if (!attacker || !camera) {
        Context.StopCameraMotionState();
        return;
    }
    auto& c = _motionController;
    if (c.IsAllMoveEnd()) {
        // Loading must precede the stop request, while this state still controls the camera.
        _cameraDefaultData.Load(camera);
        Context.StopCameraMotionState();
        return;
    }
    c.Tick(deltaTime, ChangeEvent->ExcuteCountPerFrame());
    const Vector3 p = attacker->Position();
    PlaceAround(p, c.GetCurrentValue(MotionId::PositionY), c.GetCurrentValue(MotionId::EulerAngleY),
                c.GetCurrentValue(MotionId::Radius));
    const Vector3 point = Vector3::Lerp(p, ChangeEvent->CameraBornLookAtPoint, c.GetCurrentValue(MotionId::LookAtPoint));
    const Vector3 e = TransformHelper::GetLookAtEuler(camera, point);
    const Vector3 limit = _cameraDefaultData.Rotation;
    // Pitch and yaw are capped separately as plain numbers: with a limit of 30, a pitch of 42
    // becomes 30 and one of 20 stays. Roll is passed on unchanged.
    camera->SetLocalEulerAngles({std::min(e.x, limit.x), std::min(e.y, limit.y), e.z});
}

// ---------------------------------------------------------------------------------------------

void BulletFlyState::OnEnter() { ChangeEvent = std::dynamic_pointer_cast<BulletFlyStateEvent>(StateChangeEvent); }
