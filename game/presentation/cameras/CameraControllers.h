#pragma once
// Small camera components: a look-at lock, the hall camera's controller (this game has no hall
// camera, so it moves nothing) and an orbit camera for inspecting a model with mouse, keys and
// touches.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

class CameraLookAt : public engine::Script {
public:
    void SetTarget(engine::Transform* target) { _target = target; }
    engine::Transform* Target() const { return _target.Get(); }
    static void Fields(engine::FieldTable<CameraLookAt>& t) { t.Field("_target", &CameraLookAt::_target); }
    engine::Ref<engine::Transform> _target;

protected:
    void LateUpdate() override;
};
ENGINE_COMPONENT(CameraLookAt);

class CameraHallController : public engine::Script {
public:
    bool CanSwipe() const { return false; }
    void StartController(engine::Vector3 defaultPosition, int fixedIndex, const std::vector<float>& fixedValues,
                         std::function<void(int)> swipeEndAction);
    void MoveCameraTo(int, bool) {}
    static void Fields(engine::FieldTable<CameraHallController>&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSwipeBegin() {}
    void OnSwipe() {}
    void OnSwipeEnd() {}
    engine::Vector3 _defaultPosition;
    std::vector<float> _fixedValues;
    int _currentFixedIndex = 0;
    std::function<void(int)> _swipeEndAction;
};
ENGINE_COMPONENT(CameraHallController);

class CameraLookAtController : public engine::Script {
public:
    enum class MouseButtonState { Normal = 0, LeftButtonDown = 1, RightButtonDown = 2 };

    float _speed = 10;

    engine::Transform* LookAt() const { return _lookAt.Get(); }
    // Turns the camera to the centre and takes the distance to it.
    void SetLookAt(engine::Transform* lookAt);
    float Distance() const { return _distance; }
    float CameraAngleX() const { return _cameraAngleX; }
    float CameraAngleY() const { return _cameraAngleY; }
    MouseButtonState ButtonState() const { return _mouseButtonState; }
    // One late step with the frame's input (public so that a test steps it by hand).
    void Step(float deltaTime);

    static void Fields(engine::FieldTable<CameraLookAtController>& t) {
        t.Field("_lookAt", &CameraLookAtController::_lookAt).Field("_speed", &CameraLookAtController::_speed);
    }
    engine::Ref<engine::Transform> _lookAt;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void TurnTo();
    float _distance = 0, _cameraAngleX = 0, _cameraAngleY = 0;
    engine::Vector3 _mousePosition;
    MouseButtonState _mouseButtonState = MouseButtonState::Normal;
};
ENGINE_COMPONENT(CameraLookAtController);
