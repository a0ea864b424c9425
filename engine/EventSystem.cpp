/*
 * Turns each frame's touches, or the mouse when there are none, into UI events on the objects
 * under the pointers. Every enabled system hooks the input phase, but only the one Current returns
 * does the work. For each pointer, Process casts rays, then handles press, hover and drag in turn,
 * and scrolling comes last. The stages talk through a PointerEventData that stays in _pointers
 * between frames, so each relies on what earlier stages and frames left there. Handlers run
 * through ExecuteEvents, which catches what they throw.
 */
#include "engine/EventSystem.h"

#include <algorithm>

#include "engine/BaseRaycaster.h"
#include "engine/Camera.h"
#include "engine/LayoutRebuilder.h"
#include "engine/ComponentFields.h"
#include "engine/ComponentTypes.h"
#include "engine/EventHandlers.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (DescribeComponent<EventSystem>(), true);

// A function-local static is built on first use, so it is ready whatever the order of static
// initialization. Its order is the order of enabling, which decides what Current returns.
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

// Compares squares to save a square root: with threshold 10, a move of (6, 8) gives 100 >= 100 and
// starts the drag.
bool ShouldStartDrag(Vector2 press, Vector2 now, float threshold, bool useThreshold) {
    return !useThreshold || (press - now).sqrMagnitude() >= threshold * threshold;
}

// Returns the nearest object that is an ancestor of both, where an object counts as its own
// ancestor. Null means separate trees, and the caller's walks then run up to the root.
SceneObject* FindCommonRoot(SceneObject* a, SceneObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = a->GetTransform(); ta; ta = ta->Parent())
        for (Transform* tb = b->GetTransform(); tb; tb = tb->Parent())
            if (ta == tb) return ta->GetSceneObject();
    return nullptr;
}
}  // namespace

Camera* RaycastResult::EventCamera() const { return module ? module->EventCamera() : nullptr; }

SceneObject* BaseEventData::SelectedObject() const {
    return eventSystem ? eventSystem->CurrentSelectedGameObject() : nullptr;
}

// Catching everything here also lets callers finish their bookkeeping: without it, a throw from
// OnSelect would leave _selecting set and block later selections.
void ExecuteEvents::Guard(const std::function<void()>& call) {
    try {
        call();
    } catch (...) {
        Log::Exception("UI event handler: " + DescribeException(std::current_exception()));
    }
}

EventSystem* EventSystem::Current() {
    auto& systems = Systems();
    // Dead references must go first, since the loop below dereferences each entry unchecked.
    std::erase_if(systems, [](const Ref<EventSystem>& s) { return !s; });
    for (const auto& s : systems)
        if (s->IsActiveAndEnabled()) return s.Get();
    return nullptr;
}

void EventSystem::OnEnable() {
    auto& systems = Systems();
    if (std::find(systems.begin(), systems.end(), this) == systems.end()) systems.emplace_back(this);
    // Input::Update is the first input hook, so this one sees the frame's touches.
    if (_hook < 0)
        _hook = Runtime::Get().AddHook(FramePhase::Input, [self = Ref<EventSystem>(this)] {
            // The hook holds a Ref rather than a bare pointer, so it can tell when the system is
            // gone.
            if (self && Current() == self.Get()) self->Process();
        });
}

void EventSystem::OnDisable() {
    std::erase_if(Systems(), [this](const Ref<EventSystem>& s) { return !s || s.Get() == this; });
    if (_hook >= 0) Runtime::Get().RemoveHook(_hook);
    _hook = -1;
    // Pointers in flight end without their releases.
    _pointers.clear();
}

// Null clears the selection. Deselect handlers still see the old object as selected and select
// handlers see the new one, because _selected changes between the two calls. Both get the caller's
// event data when it passes some.
void EventSystem::SetSelectedGameObject(SceneObject* selected, BaseEventData* eventData) {
    // A select or deselect handler that tries to change the selection is refused here, so the two
    // notifications can't nest.
    if (_selecting) {
        Log::Error("Attempting to select " + (selected ? selected->Name() : std::string("null")) +
                   " while already selecting an object.");
        return;
    }
    if (selected == _selected.Get()) return;
    _selecting = true;
    BaseEventData own(this);
    BaseEventData& data = eventData ? *eventData : own;
    ExecuteEvents::Execute<IDeselectHandler>(_selected.Get(), [&](IDeselectHandler& h) { h.OnDeselect(data); });
    _selected = selected;
    ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
    _selecting = false;
}

bool EventSystem::InFront(const RaycastResult& a, const RaycastResult& b) {
    if (a.module != b.module) {
        Camera* ca = a.EventCamera();
        Camera* cb = b.EventCamera();
        // A caster without a camera counts as infinitely high, so its hits come before those of a
        // camera with any finite depth. Two such casters tie and go on to the sorting layer.
        float da = ca ? ca->depth : Mathf::Infinity;
        float db = cb ? cb->depth : Mathf::Infinity;
        if (da != db) return da > db;
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.module == b.module && a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    for (BaseRaycaster* caster : BaseRaycaster::All()) caster->Raycast(eventData, results);
    // Casters append to one list, and the stable sort keeps their order for hits that tie on
    // everything.
    std::stable_sort(results.begin(), results.end(), InFront);
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : it->second.get();
}

// An id that has no pointer yet also gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (const PointerEventData* p = GetPointer(pointerId)) return static_cast<bool>(p->pointerEnter);
    return false;
}

PointerEventData& EventSystem::Pointer(int id, bool& created) {
    auto& slot = _pointers[id];
    // Tells the caller that there is no earlier position, so it must not work out a movement from
    // the default one.
    created = !slot;
    if (!slot) {
        slot = std::make_unique<PointerEventData>(this);
        slot->pointerId = id;
    }
    // The data outlives the event, so a mark from an earlier pass would otherwise carry over.
    slot->used = false;
    return *slot;
}

// Keeps the frontmost hit that has an object, or a blank result when there is none. _results is a
// member so that its storage is reused from cast to cast.
void EventSystem::Cast(PointerEventData& data) {
    RaycastAll(data, _results);
    data.pointerCurrentRaycast = RaycastResult{};
    for (const RaycastResult& r : _results)
        if (r.IsValid()) {
            data.pointerCurrentRaycast = r;
            break;
        }
    _results.clear();
}

void EventSystem::Process() {
    // Layout and clipping as drawn, so hits fall where the user sees things.
    CanvasUpdateRegistry::PerformUpdate();
    if (SceneObject* selected = _selected.Get()) {
        BaseEventData data(this);
        ExecuteEvents::Execute<IUpdateSelectedHandler>(selected,
                                                       [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    }
    if (Input::TouchCount() > 0)
        ProcessTouches();
    else
        ProcessMouse();
    // A pointer handler may have disabled the system, and scrolling would then create a pointer
    // again after OnDisable cleared them.
    if (IsActiveAndEnabled()) ProcessScroll();
}

void EventSystem::ProcessScroll() {
    Vector2 delta = Input::MouseScrollDelta();
    if (delta == Vector2::zero()) return;
    bool created = false;
    // Scrolling shares the mouse's pointer, so its hover and press state stay in one place.
    PointerEventData& data = Pointer(-1, created);
    data.position = Vector2(Input::MousePosition().x, Input::MousePosition().y);
    Cast(data);
    data.scrollDelta = delta;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(data.pointerCurrentRaycast.gameObject.Get(),
                                                    [&](IScrollHandler& h) { h.OnScroll(data); });
    // Later events reuse this data and must not show an old scroll.
    data.scrollDelta = Vector2::zero();
}

void EventSystem::ProcessTouches() {
    for (const Touch& touch : Input::Touches()) {
        bool created = false;
        PointerEventData& data = Pointer(touch.fingerId, created);
        bool pressed = touch.phase == TouchPhase::Began;
        bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        // A finger id can come back with data kept from an earlier touch, so a new press starts at
        // zero instead of jumping from where the last one lifted. Otherwise a move from (100, 200)
        // to (110, 195) gives (10, -5).
        data.delta = created || pressed ? Vector2::zero() : touch.position - data.position;
        data.position = touch.position;
        data.button = PointerEventData::InputButton::Left;
        Cast(data);
        ProcessPress(data, pressed, released);
        if (!released) {
            ProcessMove(data);
            ProcessDrag(data);
        } else {
            // A lifted finger hovers over nothing.
            HandlePointerExitAndEnter(data, nullptr);
        }
        if (!IsActiveAndEnabled()) return;  // a handler switched the event system off
    }
}

void EventSystem::ProcessMouse() {
    Vector2 position(Input::MousePosition().x, Input::MousePosition().y);
    bool pressed = Input::GetMouseButtonDown(0);
    bool released = Input::GetMouseButtonUp(0);
    // Until the mouse moves or clicks, nothing hovers at its resting place.
    if (!_mouseSeen && !pressed && !released && !Input::GetMouseButton(0) && position == _lastMouse) return;
    _mouseSeen = true;
    bool created = false;
    PointerEventData& data = Pointer(-1, created);
    data.delta = created ? Vector2::zero() : position - data.position;
    data.position = position;
    _lastMouse = position;
    data.button = PointerEventData::InputButton::Left;
    Cast(data);
    // The press goes first because it picks the pointerDrag that ProcessDrag reads. On release it
    // clears pointerDrag, so no drag event follows the end of the drag.
    ProcessPress(data, pressed, released);
    ProcessMove(data);
    ProcessDrag(data);
}

// Keeps the selection when the press lands on the selected object or on a child whose nearest
// select handler is that object. Anything else, empty space included, clears it; selecting the new
// object is left to others.
void EventSystem::DeselectIfSelectionChanged(SceneObject* currentOverGo, BaseEventData& data) {
    SceneObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (selectHandler != _selected.Get()) SetSelectedGameObject(nullptr, &data);
}

// Both flags can be set in one frame for the mouse; the press branch then runs first, so a quick
// click still gets its down before its up.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released) {
    SceneObject* currentOverGo = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = Vector2::zero();
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Comes before the down handlers, so a selection they make is not cleared again.
        DeselectIfSelectionChanged(currentOverGo, data);
        if (data.pointerEnter.Get() != currentOverGo) HandlePointerExitAndEnter(data, currentOverGo);

        SceneObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            currentOverGo, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        // An object that handles clicks but not presses still counts as pressed, or it could never
        // be clicked.
        if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);

        float now = Time::UnscaledSeconds();
        if (newPressed && newPressed == data.lastPress.Get())
            data.clickCount = now - data.clickTime < MultiClickTime ? data.clickCount + 1 : 1;
        else
            data.clickCount = 1;
        data.clickTime = now;
        if (data.pointerPress.Get() != newPressed) data.lastPress = data.pointerPress;
        data.pointerPress = newPressed;
        data.rawPointerPress = currentOverGo;

        // Chosen apart from the press, so a child can take the press while its parent takes the
        // drag.
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
        // Runs after useDragThreshold was reset, so a handler can turn it off for this press.
        if (SceneObject* drag = data.pointerDrag.Get())
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
    if (released) {
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        SceneObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        SceneObject* press = data.pointerPress.Get();
        // A click needs the release to resolve to the pressed object. When that object is also the
        // one dragged, the drag leaves it eligible, so releasing over it clicks instead of
        // dropping.
        if (press && press == upHandler && data.eligibleForClick)
            ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        else if (data.pointerDrag && data.dragging)
            ExecuteEvents::ExecuteHierarchy<IDropHandler>(currentOverGo, [&](IDropHandler& h) { h.OnDrop(data); });
        data.eligibleForClick = false;
        // Remembered so that the next press can tell whether it continues a series of clicks.
        if (data.pointerPress) data.lastPress = data.pointerPress;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        // Ends the drag after the drop, while pointerDrag is still set for both handlers.
        if (data.pointerDrag && data.dragging)
            ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
        data.dragging = false;
        data.pointerDrag = nullptr;
        if (currentOverGo != data.pointerEnter.Get()) HandlePointerExitAndEnter(data, currentOverGo);
    }
}

void EventSystem::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    // Distance counts from the press, so slow moves add up: with threshold 10, steps of 4 pixels
    // along a line start the drag at the third.
    if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position, static_cast<float>(pixelDragThreshold),
                                          data.useDragThreshold)) {
        ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
    }
    if (!data.dragging) return;
    // Once a drag takes over, the press is no longer a click.
    if (data.pointerPress != data.pointerDrag) {
        // The pressed object gets its up event now, because the release will find no press to
        // notify.
        ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        if (data.pointerPress) data.lastPress = data.pointerPress;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
    }
    if (SceneObject* drag = data.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

// Sends exits and enters only for the part of the hierarchy that changed. Moving from C to D, both
// children of B, exits C and enters D, while B and its ancestors hear nothing.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, SceneObject* newEnter) {
    if (!newEnter || !data.pointerEnter) {
        // Iterates over a copy because the handlers receive the data and could change the list.
        auto hovered = data.hovered;
        for (const Ref<SceneObject>& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        data.hovered.clear();
        if (!newEnter) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (data.pointerEnter.Get() == newEnter) return;
    SceneObject* commonRoot = FindCommonRoot(data.pointerEnter.Get(), newEnter);
    if (SceneObject* old = data.pointerEnter.Get()) {
        for (Transform* t = old->GetTransform(); t; t = t->Parent()) {
            SceneObject* o = t->GetSceneObject();
            if (o == commonRoot) break;
            ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
            std::erase_if(data.hovered, [o](const Ref<SceneObject>& h) { return !h || h.Get() == o; });
        }
    }
    // Set before the enter events, so their handlers already see the new object.
    data.pointerEnter = newEnter;
    for (Transform* t = newEnter->GetTransform(); t; t = t->Parent()) {
        SceneObject* o = t->GetSceneObject();
        if (o == commonRoot) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        // Recorded even if the object has no enter handler, so its exit handlers are still called
        // later.
        data.hovered.emplace_back(o);
    }
}

// Pointers, selection and hook are running state and stay with the original.
void EventSystem::CopyFrom(const EventSystem& o, const CloneMap&) { pixelDragThreshold = o.pixelDragThreshold; }

void EventSystem::Fields(FieldTable<EventSystem>& t) { t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold); }

}  // namespace engine
