/*
 * Turns reports of touches, keys and the mouse into per-frame state that callers can poll. The
 * reporting calls only queue events or add to pending text and scroll; Update starts a frame by
 * clearing the last one's changes and applying the queue in order. A finger, key or button goes
 * down or up at most once a frame, and a report that would break this waits in the queue for the
 * next Update. The getters read the state held in the World, so they change only when Update runs.
 */
#include "engine/Input.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {
using Event = InputState::Event;
using Kind = Event::Kind;

InputState& S() { return World::Get().input; }

void Queue(Kind kind, int id, Vector2 position = {}) { S().pending.push_back({kind, id, position}); }

// The pointer goes into the vector, so it is good only until a touch is added or erased.
Touch* FindTouch(std::vector<Touch>& touches, int id) {
    for (Touch& t : touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

// Finger, key and button ids are plain ints that can coincide, so an id identifies something only
// together with its channel.
enum class Source { Touch, Key, Mouse };
Source Channel(Kind k) {
    switch (k) {
        case Kind::TouchDown: case Kind::TouchMove: case Kind::TouchUp: case Kind::TouchCancel: return Source::Touch;
        case Kind::KeyDown: case Kind::KeyUp: return Source::Key;
        default: return Source::Mouse;
    }
}

bool Ending(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Applies one report; false when it has to wait for the next frame.
bool Apply(InputState& s, const Event& e, std::set<int>& changedTouches) {
    switch (e.kind) {
        case Kind::TouchDown: {
            // A finger that ended this frame is still listed as ended, so its next touch waits
            // until Update has removed the old entry.
            if (changedTouches.count(e.id)) return false;
            if (Touch* t = FindTouch(s.touches, e.id); t && !Ending(t->phase)) return true;  // already down
            s.touches.push_back({e.id, e.position, {}, TouchPhase::Began});
            changedTouches.insert(e.id);
            return true;
        }
        case Kind::TouchMove: {
            Touch* t = FindTouch(s.touches, e.id);
            if (!t) return true;  // a move without a touch is dropped
            if (Ending(t->phase)) return false;
            // A touch that began this frame has not moved yet.
            if (t->phase != TouchPhase::Began) t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            return true;
        }
        case Kind::TouchUp:
        case Kind::TouchCancel: {
            Touch* t = FindTouch(s.touches, e.id);
            if (!t) return true;
            // A tap whose down and up arrive together shows as Began in one frame and Ended in the
            // next, so pollers see both.
            if (changedTouches.count(e.id)) return false;
            t->phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            changedTouches.insert(e.id);
            return true;
        }
        case Kind::KeyDown:
        case Kind::MouseDown: {
            bool key = e.kind == Kind::KeyDown;
            auto& held = key ? s.keysHeld : s.buttonsHeld;
            auto& down = key ? s.keysDown : s.buttonsDown;
            auto& up = key ? s.keysUp : s.buttonsUp;
            // Repeated presses of something already held are dropped, so "down" shows only in the
            // frame the hold began. A press after a release in the same frame waits, as otherwise
            // both changes would fall into one frame.
            if (held.count(e.id)) return true;
            if (up.count(e.id)) return false;
            held.insert(e.id);
            down.insert(e.id);
            if (key) s.keysDownInOrder.push_back(e.id);
            return true;
        }
        case Kind::KeyUp:
        case Kind::MouseUp: {
            bool key = e.kind == Kind::KeyUp;
            auto& held = key ? s.keysHeld : s.buttonsHeld;
            auto& down = key ? s.keysDown : s.buttonsDown;
            auto& up = key ? s.keysUp : s.buttonsUp;
            if (!held.count(e.id)) return true;
            // The release of something pressed this frame is put off, which keeps it held for at
            // least one whole frame.
            if (down.count(e.id)) return false;
            held.erase(e.id);
            up.insert(e.id);
            return true;
        }
        case Kind::MouseMove:
            s.mousePosition = e.position;
            return true;
    }
    return true;
}
}  // namespace

void Input::Update() {
    InputState& s = S();
    // Ended touches go here, at the start of the next frame, so callers have had one frame to see
    // the final phase. This must precede the queue, where a new touch may reuse the finger's id.
    std::erase_if(s.touches, [](const Touch& t) { return Ending(t.phase); });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    s.keysDown.clear();
    s.keysDownInOrder.clear();
    s.keysUp.clear();
    s.inputString = std::move(s.pendingText);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    s.pendingText.clear();
    s.buttonsDown.clear();
    s.buttonsUp.clear();
    s.mouseScrollDelta = s.pendingScroll;
    s.pendingScroll = Vector2::zero();
    // Taken before the queue runs, so the mouse delta covers all the moves applied in this frame.
    const Vector2 before = s.mousePosition;

    std::set<int> changedTouches;
    std::deque<Event> waiting;
    while (!s.pending.empty()) {
        Event e = s.pending.front();
        s.pending.pop_front();
        // Once a report of a finger, key or button waits, every later report of it waits too.
        bool blocked = std::any_of(waiting.begin(), waiting.end(), [&](const Event& w) {
            return w.id == e.id && Channel(w.kind) == Channel(e.kind);
        });
        if (blocked || !Apply(s, e, changedTouches)) waiting.push_back(e);
    }
    // Held-back reports keep their order and come before anything queued later.
    s.pending = std::move(waiting);
    s.mouseDelta = s.mousePosition - before;
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }

// An index out of range gives a default Touch instead of failing.
Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(index)] : Touch{};
}

const std::vector<Touch>& Input::Touches() { return S().touches; }

// A key counts as held from the frame it goes down; in the frame it goes up it no longer does.
bool Input::GetKey(KeyCode key) { return S().keysHeld.count(static_cast<int>(key)) != 0; }
bool Input::GetKeyDown(KeyCode key) { return S().keysDown.count(static_cast<int>(key)) != 0; }
bool Input::GetKeyUp(KeyCode key) { return S().keysUp.count(static_cast<int>(key)) != 0; }
const std::vector<int>& Input::KeysDownInOrder() { return S().keysDownInOrder; }
const std::string& Input::InputString() { return S().inputString; }

Vector3 Input::MousePosition() { return S().mousePosition; }
bool Input::GetMouseButton(int button) { return S().buttonsHeld.count(button) != 0; }
bool Input::GetMouseButtonDown(int button) { return S().buttonsDown.count(button) != 0; }
bool Input::GetMouseButtonUp(int button) { return S().buttonsUp.count(button) != 0; }

void Input::BeginTouch(int fingerId, Vector2 position) { Queue(Kind::TouchDown, fingerId, position); }
void Input::MoveTouch(int fingerId, Vector2 position) { Queue(Kind::TouchMove, fingerId, position); }
void Input::EndTouch(int fingerId) { Queue(Kind::TouchUp, fingerId); }
void Input::CancelTouch(int fingerId) { Queue(Kind::TouchCancel, fingerId); }
void Input::PressKey(KeyCode key) { Queue(Kind::KeyDown, static_cast<int>(key)); }
void Input::ReleaseKey(KeyCode key) { Queue(Kind::KeyUp, static_cast<int>(key)); }
Vector2 Input::MouseScrollDelta() { return S().mouseScrollDelta; }

// Opposite keys cancel to 0, and holding both keys of one side still gives 1. Key axes jump
// straight between -1, 0 and 1. An unknown name logs an error and reads as 0.
float Input::GetAxis(std::string_view axisName) {
    const InputState& s = S();
    auto held = [&s](KeyCode a, KeyCode b) { return s.keysHeld.count(static_cast<int>(a)) || s.keysHeld.count(static_cast<int>(b)); };
    auto keys = [&](KeyCode plusA, KeyCode plusB, KeyCode minusA, KeyCode minusB) {
        return (held(plusA, plusB) ? 1.0f : 0.0f) - (held(minusA, minusB) ? 1.0f : 0.0f);
    };
    if (axisName == "Mouse X") return s.mouseDelta.x * 0.1f;
    if (axisName == "Mouse Y") return s.mouseDelta.y * 0.1f;
    if (axisName == "Mouse ScrollWheel") return s.mouseScrollDelta.y * 0.1f;
    if (axisName == "Horizontal") return keys(KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A);
    if (axisName == "Vertical") return keys(KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S);
    Log::Error("Input.GetAxis: no axis " + std::string(axisName));
    return 0;
}
// Scroll and text bypass the event queue: whatever gathers between two updates arrives at once in
// the next, even when a key report has to wait.
void Input::ScrollMouse(Vector2 delta) { S().pendingScroll += delta; }
void Input::TypeText(const std::string& text) { S().pendingText += text; }
void Input::MoveMouse(Vector2 position) { Queue(Kind::MouseMove, 0, position); }
void Input::PressMouseButton(int button) { Queue(Kind::MouseDown, button); }
void Input::ReleaseMouseButton(int button) { Queue(Kind::MouseUp, button); }

}  // namespace engine
