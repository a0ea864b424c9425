/*
 * Turns a camera around targetPos and places it the set distance behind, along its own view. Start
 * reads the present angles; each Step then adds mouse or touch input to the velocities, turns by
 * them, damps them, changes the distance by wheel or pinch and sets the position last, from the
 * new rotation and distance. Input counts only where IsBlocked finds no UI in the way, while
 * leftover velocity keeps turning the camera. Camera_RotatePlayer shares the placement but takes
 * no input and circles on elapsed time.
 */
#include "game/presentation/cameras/FollowCameras.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

// Touch is the mode after Start: the mouse branch of Step needs _isTouch cleared later, as a value
// set before is overwritten.
void FollowCameraBase::Start() {
    _isTouch = true;
    Init();
}

// The angles come from the transform, so the first Step goes on from the placed view, with its
// pitch clamped. roteSpeed scales touch drags only; a distanceMin of 5 gives 0.5.
void FollowCameraBase::Init() {
    velocityX = velocityY = 0;
    const engine::Vector3 e = GetTransform()->EulerAngles();
    rotationYAxis = e.x;
    rotationXAxis = e.y;
    roteSpeed = distanceMin * 0.1f;
}

float FollowCameraBase::ClampAngle(float angle, float min, float max) {
    // With limits 5 and 85, -370 becomes -10 and then 5.
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

bool FollowCameraBase::isEnlarge(engine::Vector2 oP1, engine::Vector2 oP2, engine::Vector2 nP1, engine::Vector2 nP2) {
    return engine::Vector2::Distance(oP1, oP2) < engine::Vector2::Distance(nP1, nP2);
}

bool FollowCameraBase::PointerOverBlockingUI(engine::Vector2 position) {
    // Cleared before the early return, so hits of an earlier query never linger. Without an event
    // system nothing blocks.
    _raycastResults.clear();
    engine::EventSystem* system = engine::EventSystem::Current();
    if (!system) return false;
    engine::PointerEventData data(system);
    data.position = position;
    system->RaycastAll(data, _raycastResults);
    return IsBlocked(_raycastResults);
}

void FollowCameraBase::Step() {
    const engine::Vector3 mouse = engine::Input::MousePosition();
    const engine::Vector2 pointer{mouse.x, mouse.y};
    if (!_isTouch) {
        if (engine::Input::GetMouseButtonDown(0)) {
            _isAutoRote = false;
            _mousePos = mouse;
            _moveMouse = false;
        }
        if (engine::Input::GetMouseButtonUp(0)) _moveMouse = false;
        if (engine::Input::GetMouseButton(0) && !PointerOverBlockingUI(pointer)) {
            velocityX += xSpeed * engine::Input::GetAxis("Mouse X") * distance * 0.3f;
            velocityY -= ySpeed * engine::Input::GetAxis("Mouse Y") * distance * 0.3f;
            if (engine::Vector3::Distance(mouse, _mousePos) > 10) _moveMouse = true;
        }
    } else if (engine::Input::TouchCount() == 1) {
        _touch = engine::Input::GetTouch(0);
        if (!PointerOverBlockingUI(_touch.position)) {
            if (_touch.phase == engine::TouchPhase::Began) {
                _mousePos = {_touch.position.x, _touch.position.y, 0};
                _isAutoRote = false;
            } else if (_touch.phase == engine::TouchPhase::Moved) {
                const float moved = engine::Vector3::Distance({_touch.position.x, _touch.position.y, 0}, _mousePos);
                if (moved > 50) engine::Log::Info(std::to_string(moved));
            }
            velocityX += roteSpeed * (xSpeed * _touch.deltaPosition.x) * 0.1f;
            velocityY -= roteSpeed * (ySpeed * _touch.deltaPosition.y) * 0.1f;
        }
    }
    rotationYAxis = ClampAngle(rotationYAxis + velocityY, yMinLimit, yMaxLimit);
    rotationXAxis += velocityX;
    const engine::Quaternion rotation = engine::Quaternion::Euler(rotationYAxis, rotationXAxis, 0);
    GetTransform()->SetRotation(rotation);
    // With smoothTime 0.1 a velocity of 10 is 9 in the next step, so the turn runs out; 1 stops it
    // at once, 0 keeps it going.
    const float keep = 1 - engine::Mathf::Clamp01(smoothTime);
    velocityX *= keep;
    velocityY *= keep;
    if (!PointerOverBlockingUI(pointer)) {
        if (_isTouch) {
            Pinch();
        } else if (!_isDistanceAnim) {
            // With a range of 5 to 8, a wheel value of 0.1 takes 0.3 off the distance.
            distance = std::clamp(distance - engine::Input::GetAxis("Mouse ScrollWheel") * (distanceMax - distanceMin),
                                  distanceMin, distanceMax);
        }
    }
    GetTransform()->SetPosition(rotation * engine::Vector3(0, 0, -distance) + targetPos);
}

void FollowCameraBase::Pinch() {
    if (engine::Input::TouchCount() < 2) return;
    const engine::Touch a = engine::Input::GetTouch(0), b = engine::Input::GetTouch(1);
    if (a.phase != engine::TouchPhase::Moved && b.phase != engine::TouchPhase::Moved) return;
    // The positions before this frame's movement are rebuilt from the deltas. Fingers going from
    // 100 to 200 apart give ratio 0.5 and dz about 0.87, so a range of 3 brings the camera about
    // 2.6 nearer.
    const float before = engine::Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float now = engine::Vector2::Distance(a.position, b.position);
    const float ratio = now == 0 ? 0 : before / now;
    // A zero ratio (fingers together) is an endless step: the camera goes to its nearest.
    dz = ratio > 0 ? -1.25f * std::log(ratio) : 1e9f;
    distance = std::clamp(distance - dz * (distanceMax - distanceMin), distanceMin, distanceMax);
}

bool Camera_FollowPlayer::IsBlocked(const std::vector<engine::RaycastResult>& hits) const {
    if (hits.empty()) return false;
    // A first hit whose object is gone blocks too, as its tag cannot be read.
    engine::SceneObject* first = hits.front().gameObject.Get();
    return !first || !first->CompareTag("TouchUI");
}

void Camera_RotatePlayer::Init() {
    velocityX = velocityY = 0;
    const engine::Vector3 e = GetTransform()->EulerAngles();
    rotationYAxis = e.x;
    rotationXAxis = e.y;
}

void Camera_RotatePlayer::Step(float deltaTime) {
    // The pitch is built anew from 5 each step, replacing the one Init read; the yaw goes on from
    // its value, a full circle in 72 seconds.
    rotationYAxis = FollowCameraBase::ClampAngle(5 + velocityY, yMinLimit, yMaxLimit);
    rotationXAxis -= 5 * deltaTime;
    const engine::Quaternion rotation = engine::Quaternion::Euler(rotationYAxis, rotationXAxis, 0);
    GetTransform()->SetRotation(rotation);
    GetTransform()->SetPosition(rotation * engine::Vector3(0, 0, -distance) + targetPos);
}

void Camera_RotatePlayer::LateUpdate() { Step(engine::Time::DeltaTime()); }
