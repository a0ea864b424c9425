/*
 * Turns raw touches and the Escape key into clicks, drags, swipes and zooms. Update runs the steps
 * in a fixed order each frame and stores the down time, down position and last click time; the
 * Is... queries compare the current touch with those, so their answer depends on when in the frame
 * they are asked. Taps on tagged 3D objects go straight to the object, the other gestures out as
 * signals.
 */
#include "game/frame/device/InputDevice.h"

#include <cmath>
#include <stdexcept>

#include "engine/Collider.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/core/MathUtils.h"
#include "game/core/PositionHelper.h"
#include "game/core/VectorHelper.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/presentation/PhysicsRaycastHitHelper.h"

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

namespace {
bool OneTouchIn(TouchPhase phase) { return Input::TouchCount() == 1 && Input::GetTouch(0).phase == phase; }
}  // namespace

float InputDevice::Now() { return engine::Time::RealtimeSinceStartup(); }

bool InputDevice::IsDown() const { return OneTouchIn(TouchPhase::Began); }
bool InputDevice::IsUp() const { return OneTouchIn(TouchPhase::Ended); }
// An ended touch still counts as pressed, so the release frame of a long hold is still a drag.
bool InputDevice::IsPress() const {
    return Input::TouchCount() == 1 && Input::GetTouch(0).phase != TouchPhase::Canceled;
}
bool InputDevice::IsZoom() const { return Input::TouchCount() == 2; }
bool InputDevice::IsEscape() const { return Input::GetKeyUp(engine::KeyCode::Escape); }

// Zero stands for no touch as well as for several, so callers check the touch count first where
// the difference matters.
Vector2 InputDevice::ScreenPosition() const {
    return Input::TouchCount() == 1 ? Input::GetTouch(0).position : Vector2::zero();
}

Vector2 InputDevice::GUIPosition() const { return PositionHelper::ScreenToGUIPosition(ScreenPosition()); }

// Read anew on each call: Settings serves until the client configuration is available, and the
// configured values take over from then on.
InputDevice::ClickSettings InputDevice::Limits() const {
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    auto client = configs ? configs->GetConfig<::ClientConfig>() : nullptr;
    if (!client) return Settings;
    return {client->MinClickInterval, client->ClickSwipeTimeSensitivity, client->ClickSwipeDistanceSensitivity};
}

bool InputDevice::IsClicked() const {
    if (!IsUp()) return false;
    float now = Now();
    // The distance limit is compared with a squared length. With a limit of 100, a move of (6, 7)
    // gives 85 and still clicks, while (8, 8) gives 128 and does not.
    Vector2 moved = ScreenPosition() - _lastDownPosition;
    ClickSettings limits = Limits();
    return now - _lastClickTimeInSeconds > limits.MinClickInterval &&
           now - _downStartTimeInSeconds < limits.ClickSwipeTimeSensitivity &&
           moved.sqrMagnitude() < limits.ClickSwipeDistanceSensitivity;
}

// Time alone makes a drag; the finger need not move. With a time limit of 0.3 s, a release after
// 0.2 s can be a click, while a touch held for 0.3 s is a drag.
bool InputDevice::IsDrag() const {
    return IsPress() && Now() - _downStartTimeInSeconds >= Limits().ClickSwipeTimeSensitivity &&
           Input::TouchCount() != 2;
}

bool InputDevice::IsMove() const { return IsDrag() && !VectorHelper::IsEqual(DeltaPosition, Vector2::zero()); }

void InputDevice::Update() {
    try {
        // The touch-down is recorded first: judged against the previous touch's down time, the
        // first frame of every touch would count as a drag and raise a swipe begin and end.
        float now = Now();
        if (IsDown()) {
            _downStartTimeInSeconds = now;
            _lastDownPosition = ScreenPosition();
        }
        UpdateSwipe(engine::Time::DeltaTime());
        UpdateZoom();
        // Must run before the click time is stored below: once that is set to now, IsClicked fails
        // its minimum interval and the tap would never reach the object.
        ClickOn3DObject();
        if (IsClicked())
            _lastClickTimeInSeconds = now;
        else if (IsEscape())
            OnEscapeSignal.Dispatch();
    } catch (const std::exception& e) {
        LogManager::LogException(e);
    } catch (...) {
        LogManager::LogException("InputDevice: an unknown exception ended the step");
    }
}

void InputDevice::UpdateSwipe(float dt) {
    if (IsDrag()) {
        Vector2 p = ScreenPosition();
        DeltaPosition = p - _lastPosition;
        _lastPosition = p;
        if (dt > 0) MoveVelocity = DeltaPosition / dt;
        // The first drag frame raises only the begin signal; movement is reported from the second
        // one on, and only when the position changed.
        if (_lastIsDrag) {
            if (IsMove()) OnSwipeSignal.Dispatch();
        } else {
            OnSwipeBeginSignal.Dispatch();
        }
        _lastIsDrag = true;
        return;
    }
    // Also reached when a second finger lands, since IsPress wants exactly one touch: the swipe
    // ends before the zoom starts.
    if (_lastIsDrag) OnSwipeEndSignal.Dispatch();
    _lastIsDrag = false;
    DeltaPosition = Vector2::zero();
    MoveVelocity = Vector2::zero();
}

void InputDevice::UpdateZoom() {
    // A zoom ends as soon as the two fingers are no longer both down.
    if (Input::TouchCount() != 2) {
        dz = 0;
        return;
    }
    engine::Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
    Vector2 p0 = t0.position, p1 = t1.position;
    bool bothEnded = t0.phase == TouchPhase::Ended && t1.phase == TouchPhase::Ended;
    bool bothCancelled = t0.phase == TouchPhase::Canceled && t1.phase == TouchPhase::Canceled;
    if (!bothEnded && !bothCancelled) {
        Vector2 current = p0 - p1;
        // The earlier separation is rebuilt from the touches' own deltas, so no stored position is
        // needed, even on the first frame of a zoom.
        Vector2 previous = current - (t0.deltaPosition - t1.deltaPosition);
        // Previous over current separation. Fingers going from 100 to 200 apart give 0.5 and dz of
        // about +0.69; going back gives 2 and -0.69, so opposite steps cancel out.
        float ratio = MathUtils::SafeDivideFloat(previous.magnitude(), current.magnitude());
        // Fingers on one point have no separation to compare: no zoom step.
        dz = ratio > 0 ? -std::log(ratio) : 0.0f;
    }
    oldPos1 = p0;
    oldPos2 = p1;
    center = (p0 + p1) / 2;
    // The positions and the centre are still updated on the closing frame, but no zoom signal
    // follows.
    if (bothEnded || bothCancelled) return;
    if (!MathUtils::IsEqual(dz, 0.0f)) OnZoomSignal.Dispatch(dz, center);
}

void InputDevice::ClickOn3DObject() {
    if (!IsClicked()) return;
    engine::Camera* camera = ManagerMediator::SceneCamera();
    if (!camera) {
        // Logged, and the step goes on: the tap still counts for the click interval.
        LogManager::LogException("InputDevice: there is no scene camera to cast the tap from");
        return;
    }
    Vector2 p = ScreenPosition();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay({p.x, p.y, 0}), hit)) return;
    // Only the one hit the ray reports is considered: when its collider lacks the tag, the tap is
    // dropped and nothing behind it is tried.
    if (!hit.collider->CompareTag(PhysicsRaycastHitHelper::TriggerTag)) return;
    if (auto* target = hit.collider->GetComponent<PhysicsRaycastHitHelper>()) target->OnClick();
}
