#pragma once
// The scripted camera moves of the battle scenes: attacker and defender close-ups, the big
// entrance and the bullet flight. Each state is entered with an event of its own class, turns
// the values of its motion controller into a camera pose every tick and hands the camera back
// to its context when all values have arrived.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "game/core/TransformHelper.h"
#include "game/presentation/cameras/CameraMotionController.h"

namespace engine {
class Camera;
}

// What a state needs from the camera behaviour helper that owns it.
class ICameraMotionContext {
public:
    virtual ~ICameraMotionContext() = default;
    // The camera the states move: the hub's scene camera.
    virtual engine::Camera* SceneCamera() = 0;
    // The scene camera's default local placement, as the scene gave it.
    virtual TransformHelper::TransformData GetCameraDefaultData() = 0;
    // The field of view the scene gave the scene camera.
    virtual float GetCameraDefaultFieldOfView() = 0;
    // Leaves the current state (its OnExit runs).
    virtual void StopCameraMotionState() = 0;
};

// The parameters a state is entered with.
class ICameraMotionStateEvent {
public:
    virtual ~ICameraMotionStateEvent() = default;
    // Called when the state is left; may be empty.
    std::function<void()> OnExit;
    // The hub's scene camera's transform, read now.
    engine::Transform* CameraTransform() const;
    // Sub-steps per tick the states give their controller: one, so that every state moves and ends.
    int ExcuteCountPerFrame() const { return 1; }
};

class AttacterTeXieStateEvent : public ICameraMotionStateEvent {
public:
    engine::Vector3 CameraBornLookAtPoint;
    engine::Ref<engine::Transform> AttackerTransform;
    std::vector<float> MoveTimes;  // per motion id 0 to 3
    float EndLookAtDistance = 0;
};

class DefenderTeXieStateEvent : public ICameraMotionStateEvent {
public:
    engine::Vector3 CameraBornLookAtPoint;
    engine::Ref<engine::Transform> AttackTargetTransform;
    std::vector<float> MoveTimes;  // per motion id 0 to 3
    float CameraFieldOfViewChangeTime = 0;
};

class BigEntranceStateEvent : public ICameraMotionStateEvent {
public:
    engine::Vector3 CameraBornLookAtPoint;
    engine::Ref<engine::Transform> AttackerTransform;
    std::vector<float> MoveTimes;  // per motion id 0 to 3
};

class BulletFlyStateEvent : public ICameraMotionStateEvent {
public:
    engine::Ref<engine::Transform> BulletTransform;
    engine::Vector3 HitPoint;
    float FlyDistance = 0;
};

class AbsCameraMotionState {
public:
    explicit AbsCameraMotionState(ICameraMotionContext& context) : Context(context) {}
    virtual ~AbsCameraMotionState() = default;

    ICameraMotionContext& Context;
    std::shared_ptr<ICameraMotionStateEvent> StateChangeEvent;

    // Stores the event, then OnEnter.
    void Enter(std::shared_ptr<ICameraMotionStateEvent> changeEvent);
    // Runs the event's OnExit action.
    virtual void OnExit();
    virtual void OnEnter() {}
    virtual void Tick(float deltaTime) = 0;

protected:
    engine::Transform* CameraTransform() const;
    // The common pose: the camera at height y, at yaw a and horizontal distance r from the subject.
    void PlaceAround(engine::Vector3 subject, float y, float a, float r) const;
    // A move time from an event's list; a missing one counts as 0 (the value arrives at once).
    static float MoveTime(const std::vector<float>& times, MotionId id);
};

class AttacterTeXieState : public AbsCameraMotionState {
public:
    using AbsCameraMotionState::AbsCameraMotionState;
    std::shared_ptr<AttacterTeXieStateEvent> ChangeEvent;
    const CameraMotionController& MotionController() const { return _motionController; }

    void OnEnter() override;
    void Tick(float deltaTime) override;

private:
    CameraMotionController _motionController;
};

class DefenderTeXieState : public AbsCameraMotionState {
public:
    using AbsCameraMotionState::AbsCameraMotionState;
    std::shared_ptr<DefenderTeXieStateEvent> ChangeEvent;
    const CameraMotionController& MotionController() const { return _motionController; }

    void OnEnter() override;
    void Tick(float deltaTime) override;

private:
    CameraMotionController _motionController;
    TransformHelper::TransformData _cameraDefaultData;
};

class BigEntranceState : public AbsCameraMotionState {
public:
    using AbsCameraMotionState::AbsCameraMotionState;
    std::shared_ptr<BigEntranceStateEvent> ChangeEvent;
    const CameraMotionController& MotionController() const { return _motionController; }

    void OnEnter() override;
    void Tick(float deltaTime) override;

private:
    CameraMotionController _motionController;
    TransformHelper::TransformData _cameraDefaultData;
};

// Stays current, doing nothing, until the helper leaves it.
class BulletFlyState : public AbsCameraMotionState {
public:
    using AbsCameraMotionState::AbsCameraMotionState;
    std::shared_ptr<BulletFlyStateEvent> ChangeEvent;

    void OnEnter() override;
    void Tick(float) override {}
};
