#pragma once
// Orbit cameras for viewing a model: mouse or touch turns them around a fixed point, with
// inertia, a pitch range and wheel or pinch zoom; a slowly circling camera; and the component
// the scene pipeline puts on each scene camera it shows.
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/EventData.h"
#include "engine/Input.h"
#include "engine/Vector.h"

// What the two orbit cameras share; they differ only in what UI blocks them.
class FollowCameraBase : public engine::Script {
public:
    engine::Vector3 targetPos;
    bool _isTouch = false;
    float distance = 6;
    float xSpeed = 0.5f;
    float ySpeed = 0.5f;
    float yMinLimit = 5;
    float yMaxLimit = 85;
    float distanceMin = 5;
    float distanceMax = 8;
    float smoothTime = 0.1f;
    float rotationYAxis = 0;  // pitch
    float rotationXAxis = 0;  // yaw
    float velocityX = 0;
    float velocityY = 0;
    float roteSpeed = 0;
    bool _isDistanceAnim = false;
    bool _isAutoRote = false;
    engine::Vector3 _mousePos;
    bool _moveMouse = false;
    float dz = 0;

    void Init();
    // Wraps once below -360 or above 360, then clamps.
    static float ClampAngle(float angle, float min, float max);
    static bool isEnlarge(engine::Vector2 oP1, engine::Vector2 oP2, engine::Vector2 nP1, engine::Vector2 nP2);
    // One late step with the frame's input (public so that a test steps it by hand).
    void Step();

protected:
    void Start() override;
    void LateUpdate() override { Step(); }
    // Whether UI under the pointer keeps the camera still.
    virtual bool IsBlocked(const std::vector<engine::RaycastResult>& hits) const = 0;

private:
    bool PointerOverBlockingUI(engine::Vector2 position);
    void Pinch();
    std::vector<engine::RaycastResult> _raycastResults;
    engine::Touch _touch;
};

template <class T>
void FollowCameraFields(engine::FieldTable<T>& t) {
    using B = FollowCameraBase;
    t.Field("targetPos", static_cast<engine::Vector3 T::*>(&B::targetPos))
        .Field("distance", static_cast<float T::*>(&B::distance))
        .Field("xSpeed", static_cast<float T::*>(&B::xSpeed))
        .Field("ySpeed", static_cast<float T::*>(&B::ySpeed))
        .Field("yMinLimit", static_cast<float T::*>(&B::yMinLimit))
        .Field("yMaxLimit", static_cast<float T::*>(&B::yMaxLimit))
        .Field("distanceMin", static_cast<float T::*>(&B::distanceMin))
        .Field("distanceMax", static_cast<float T::*>(&B::distanceMax))
        .Field("smoothTime", static_cast<float T::*>(&B::smoothTime));
}

// Blocked by the first UI hit unless it is tagged "TouchUI".
class Camera_FollowPlayer : public FollowCameraBase {
public:
    static void Fields(engine::FieldTable<Camera_FollowPlayer>& t) { FollowCameraFields(t); }

protected:
    bool IsBlocked(const std::vector<engine::RaycastResult>& hits) const override;
};
ENGINE_COMPONENT(Camera_FollowPlayer);

// Blocked by any UI hit.
class Camera_FollowTuZhuang : public FollowCameraBase {
public:
    static void Fields(engine::FieldTable<Camera_FollowTuZhuang>& t) { FollowCameraFields(t); }

protected:
    bool IsBlocked(const std::vector<engine::RaycastResult>& hits) const override { return !hits.empty(); }
};
ENGINE_COMPONENT(Camera_FollowTuZhuang);

class Camera_RotatePlayer : public engine::Script {
public:
    engine::Vector3 targetPos;
    float speed = 5;
    float distance = 4.6f;
    float rotationYAxis = 0;
    float rotationXAxis = 0;
    float velocityX = 0;
    float velocityY = 0;
    float yMinLimit = 5;
    float yMaxLimit = 85;

    void Init();
    void Step(float deltaTime);

    static void Fields(engine::FieldTable<Camera_RotatePlayer>& t) {
        t.Field("targetPos", &Camera_RotatePlayer::targetPos).Field("distance", &Camera_RotatePlayer::distance);
    }

protected:
    void Start() override { Init(); }
    void LateUpdate() override;
};
ENGINE_COMPONENT(Camera_RotatePlayer);

// Keeps its camera; it limits nothing.
class CameraFieldOfViewLimit : public engine::Script {
public:
    engine::Camera* GetCamera() const { return _camera.Get(); }
    static void Fields(engine::FieldTable<CameraFieldOfViewLimit>&) {}

protected:
    void Awake() override { _camera = GetComponent<engine::Camera>(); }

private:
    engine::Ref<engine::Camera> _camera;
};
ENGINE_COMPONENT(CameraFieldOfViewLimit);
