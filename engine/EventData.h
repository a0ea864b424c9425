#pragma once
// What the UI event system hands its handlers: the hit of a ray cast, and the state of one
// pointer (a touch or the mouse) from its press to its release.
#include <vector>

#include "engine/Object.h"
#include "engine/Vector.h"

namespace engine {

class BaseRaycaster;
class Camera;
class EventSystem;
class SceneObject;

struct RaycastResult {
    Ref<SceneObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0;
    // Among the hits of one ray caster, in the order it found them.
    int index = 0;
    // Draw order within a canvas: a higher depth is drawn later, on top.
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;

    bool IsValid() const { return static_cast<bool>(gameObject); }
    // The camera of the ray caster that found it; null for overlay canvases.
    Camera* EventCamera() const;
};

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
    virtual ~BaseEventData() = default;

    EventSystem* eventSystem;
    // A handler that takes the event for good marks it used.
    bool used = false;
    void Use() { used = true; }
    SceneObject* SelectedObject() const;
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    using BaseEventData::BaseEventData;

    // The finger id of a touch; -1 for the left mouse button.
    int pointerId = 0;
    InputButton button = InputButton::Left;
    // In screen pixels from the lower-left corner.
    Vector2 position;
    // The movement since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
    // Seconds of unscaled game time at the last press that counted for clicks.
    float clickTime = 0;
    // Presses in quick succession on one object: 1, 2, ...
    int clickCount = 0;
    Vector2 scrollDelta;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    // The object under the pointer that got the enter event.
    Ref<SceneObject> pointerEnter;
    // The object that got the press (or handles clicks), and the raw hit under the press.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> lastPress;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Every object between the hit and the root that got the enter event.
    std::vector<Ref<SceneObject>> hovered;

    Camera* EnterEventCamera() const { return pointerCurrentRaycast.EventCamera(); }
    Camera* PressEventCamera() const { return pointerPressRaycast.EventCamera(); }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

}  // namespace engine
