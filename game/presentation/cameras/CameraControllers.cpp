/*
 * One component keeps its transform facing a target, one stores swipe settings and ties empty
 * handlers to the swipe signals, and one orbits a centre transform. The orbit keeps a distance and
 * two angles between frames: TurnTo takes the distance, Start the angles, and Step changes them
 * from input. Step may also move the centre itself, then derives the camera's position from
 * centre, rotation and distance.
 */
#include "game/presentation/cameras/CameraControllers.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Mathf.h"
#include "engine/Quaternion.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "game/frame/device/InputDevice.h"

// A missing or inactive target leaves the last rotation in place.
void CameraLookAt::LateUpdate() {
    engine::Transform* target = _target.Get();
    if (target && target->GetSceneObject()->ActiveInHierarchy()) GetTransform()->LookAt(target->Position());
}

// The arguments are stored even when the index is outside the list; the range test only guards the
// MoveCameraTo call.
void CameraHallController::StartController(engine::Vector3 defaultPosition, int fixedIndex, const std::vector<float>& fixedValues,
                                           std::function<void(int)> swipeEndAction) {
    SetEnabled(true);
    _defaultPosition = defaultPosition;
    _currentFixedIndex = fixedIndex;
    _fixedValues = fixedValues;
    _swipeEndAction = std::move(swipeEndAction);
    if (!_fixedValues.empty() && fixedIndex >= 0 && fixedIndex < static_cast<int>(_fixedValues.size())) MoveCameraTo(fixedIndex, true);
}

// OnDisable must bind the same object and method pairs, or a disabled controller would stay on the
// shared device's signals.
void CameraHallController::OnEnable() {
    InputDevice* input = InputDevice::Instance();
    input->OnSwipeBeginSignal.AddListener(context::Signal<>::Listener::Bind(this, &CameraHallController::OnSwipeBegin));
    input->OnSwipeSignal.AddListener(context::Signal<>::Listener::Bind(this, &CameraHallController::OnSwipe));
    input->OnSwipeEndSignal.AddListener(context::Signal<>::Listener::Bind(this, &CameraHallController::OnSwipeEnd));
}

void CameraHallController::OnDisable() {
    InputDevice* input = InputDevice::Instance();
    input->OnSwipeBeginSignal.RemoveListener(context::Signal<>::Listener::Bind(this, &CameraHallController::OnSwipeBegin));
    input->OnSwipeSignal.RemoveListener(context::Signal<>::Listener::Bind(this, &CameraHallController::OnSwipe));
    input->OnSwipeEndSignal.RemoveListener(context::Signal<>::Listener::Bind(this, &CameraHallController::OnSwipeEnd));
}

void CameraLookAtController::TurnTo() {
    engine::Transform* centre = _lookAt.Get();
    if (!centre) return;
    GetTransform()->LookAt(centre->Position());
    _distance = engine::Vector3::Distance(GetTransform()->Position(), centre->Position());
}

void CameraLookAtController::SetLookAt(engine::Transform* lookAt) {
    _lookAt = lookAt;
    TurnTo();
}

// TurnTo comes first so that the angles are read from a rotation already facing the centre, and
// the first drag continues from it.
void CameraLookAtController::Start() {
    TurnTo();
    const engine::Vector3 e = GetTransform()->EulerAngles();
    _cameraAngleX = e.y;
    _cameraAngleY = e.x;
    _mouseButtonState = MouseButtonState::Normal;
    _mousePosition = engine::Input::MousePosition();
}

void CameraLookAtController::LateUpdate() { Step(engine::Time::DeltaTime()); }

namespace {

// Corrects by one turn at most, so 190 becomes -170; inputs must stay within 540 degrees either
// way.
float Wrap180(float angle) {
    if (angle > 180) angle -= 360;
    if (angle < -180) angle += 360;
    return angle;
}

// The flattened direction: normalised unless it is all but zero.
engine::Vector3 Flat(engine::Vector3 v) {
    v.y = 0;
    const float sq = v.x * v.x + v.z * v.z;
    return sq > 0.0001f ? v * (1 / std::sqrt(sq)) : v;
}

}  // namespace

void CameraLookAtController::Step(float deltaTime) {
    engine::Transform* centre = _lookAt.Get();
    if (!centre) return;
    engine::Transform* self = GetTransform();
    const engine::Vector3 pointer = engine::Input::MousePosition();
    // The state is still the previous step's here, so a press that follows Normal starts with a
    // zero delta and the view doesn't jump.
    if (_mouseButtonState == MouseButtonState::Normal) _mousePosition = pointer;
    if (engine::Input::GetMouseButton(0)) _mouseButtonState = MouseButtonState::LeftButtonDown;
    else if (engine::Input::GetMouseButton(1)) _mouseButtonState = MouseButtonState::RightButtonDown;
    else _mouseButtonState = MouseButtonState::Normal;
    if (engine::Input::GetKey(engine::KeyCode::LeftShift)) _mouseButtonState = MouseButtonState::RightButtonDown;
    const int touches = engine::Input::TouchCount();
    bool pan = false, rotate = false;
    if (touches == 3) {
        _mouseButtonState = MouseButtonState::RightButtonDown;
        pan = true;
    } else if (touches == 2) {
        _mouseButtonState = MouseButtonState::Normal;
    } else {
        rotate = _mouseButtonState == MouseButtonState::LeftButtonDown;
        pan = _mouseButtonState == MouseButtonState::RightButtonDown;
    }
    const engine::Vector3 delta = pointer - _mousePosition;
    if (rotate) {
        // A drag over the full width turns 180 degrees: at 1800 pixels wide, 100 pixels give 10.
        // Both axes divide by the width, so they turn at one rate.
        const float w = static_cast<float>(std::max(1, engine::Screen::Width()));
        _cameraAngleX = Wrap180(_cameraAngleX + delta.x * 180 / w);
        _cameraAngleY = Wrap180(_cameraAngleY - delta.y * 180 / w);
        self->SetRotation(engine::Quaternion::Euler(_cameraAngleY, _cameraAngleX, 0));
    }
    if (pan) {
        const engine::Vector3 v = self->Rotation() * delta;
        auto* camera = GetComponent<engine::Camera>();
        const float fov = camera ? camera->fieldOfView : 60;
        const float height = camera && camera->PixelHeight() > 0 ? camera->PixelHeight() : 1;
        // World units per pixel at the centre's distance, negative so the centre moves against the
        // drag. Distance 10, a 60 degree view and 1000 pixels give about -0.0115.
        const float k = _distance * -2 * std::tan(fov * engine::Mathf::Deg2Rad / 2) / height;
        centre->SetPosition(centre->Position() + engine::Vector3(k * v.x, 0, k * v.z));
    }
    float s = engine::Input::GetAxis("Mouse ScrollWheel");
    if (touches == 2) {
        const engine::Touch a = engine::Input::GetTouch(0), b = engine::Input::GetTouch(1);
        const float before = engine::Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        const float now = engine::Vector2::Distance(a.position, b.position);
        // The clamp limits one step to halving or doubling the distance, and touching fingers (now
        // is 0) skip the division.
        s = now > 0 ? std::log(std::clamp(before / now, 0.5f, 2.0f)) : std::log(2.0f);
    }
    // Dividing by an exponential keeps the distance positive, and the floor stops it from
    // shrinking to nothing.
    if (s != 0) _distance = std::max(0.01f, _distance / std::exp(s));
    const engine::Vector3 right = Flat(self->Right());
    // Built from the right vector, so it stays usable when the camera looks straight down.
    const engine::Vector3 forward = Flat(engine::Vector3::Cross(self->Right(), engine::Vector3::up()));
    centre->SetPosition(centre->Position() + right * (engine::Input::GetAxis("Horizontal") * _speed * deltaTime) +
                        forward * (engine::Input::GetAxis("Vertical") * _speed * deltaTime));
    // Has to follow the rotation, pan, zoom and key moves, since it uses the results of them all.
    self->SetPosition(centre->Position() + self->Rotation() * engine::Vector3(0, 0, -_distance));
    _mousePosition = pointer;
}
