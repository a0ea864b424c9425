#pragma once
// The UI event system: every frame, right after the input phase has turned the host's reports
// into this frame's touches and mouse, it ray-casts each pointer through every enabled ray
// caster and sends pointer, drag, drop and select events to what lies front-most. Touches take
// precedence; with none down the mouse's left button acts as pointer -1.
//
// Front-most first: the hits of a camera drawn later (higher depth; overlay canvases above all),
// then the higher sorting layer, the higher sorting order, the later drawn graphic of one
// canvas, the nearer hit.
//
// A press goes to the first object up the hierarchy that handles it (or handles clicks); the
// release clicks it when the release lies over the same handler and no drag took over. A drag
// begins once the pointer has moved the drag threshold from the press.
#include <map>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/EventData.h"

namespace engine {

template <class T>
class FieldTable;

class EventSystem : public Behaviour {
public:
    // The first enabled event system; null when there is none.
    static EventSystem* Current();

    // Pixels the pointer travels from the press before a drag begins.
    int pixelDragThreshold = 10;
    // Presses on one object closer together than this count up the click count.
    static constexpr float MultiClickTime = 0.3f;

    SceneObject* CurrentSelectedGameObject() const { return _selected.Get(); }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(SceneObject* selected, BaseEventData* eventData = nullptr);

    // Every hit at the event's position, front-most first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // Whether `a` lies in front of `b`.
    static bool InFront(const RaycastResult& a, const RaycastResult& b);

    // The pointer of that id (a finger id, or -1 for the mouse); null when it never came.
    const PointerEventData* GetPointer(int pointerId) const;
    // Whether the pointer (any when -1 and no mouse) is over a UI or scene object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // One frame of dispatch; the input-phase hook calls it.
    void Process();

    void CopyFrom(const EventSystem& original, const class CloneMap& map);
    static void Fields(FieldTable<EventSystem>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    PointerEventData& Pointer(int id, bool& created);
    void Cast(PointerEventData& data);
    void ProcessPress(PointerEventData& data, bool pressed, bool released);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter);
    void DeselectIfSelectionChanged(SceneObject* currentOverGo, BaseEventData& data);
    void ProcessTouches();
    void ProcessMouse();
    // The wheel scrolls what is under the mouse.
    void ProcessScroll();

    std::map<int, std::unique_ptr<PointerEventData>> _pointers;
    std::vector<RaycastResult> _results;
    Ref<SceneObject> _selected;
    bool _selecting = false;
    bool _mouseSeen = false;
    Vector2 _lastMouse;
    int _hook = -1;
};

}  // namespace engine
