#pragma once
// Touches, mouse and keys as the frame sees them. The host (the window, or a test script)
// reports what happened; the reports wait in a queue until the input phase of the next frame,
// which turns them into this frame's state:
//  - a touch reported down is Began for one frame, then Stationary or Moved; reported up it is
//    Ended (or Canceled) for one frame and then gone;
//  - a key or mouse button is down for the frame it was pressed in and up for the frame it
//    was released in.
// A touch or key gets at most one begin or end per frame: a release reported in the same frame
// as its press waits for the next frame, so every tap is seen down once.
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    // The movement since the previous frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// The keys the game reads; values as the engine numbers them.
enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1 = 49,
    A = 97,
    D = 100,
    E = 101,
    S = 115,
    T = 116,
    W = 119,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    F1 = 282,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    RightAlt = 307,
    LeftAlt = 308,
    RightCommand = 309,
    LeftCommand = 310,
};

struct InputState {
    struct Event {
        enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, MouseMove, MouseDown, MouseUp };
        Kind kind;
        int id = 0;  // finger, key value or mouse button
        Vector2 position;
    };
    std::deque<Event> pending;
    std::vector<Touch> touches;
    std::set<int> keysHeld, keysDown, keysUp;
    // This frame's key presses in the order they came.
    std::vector<int> keysDownInOrder;
    // Text typed since the last input phase, and that of this frame (UTF-8).
    std::string pendingText, inputString;
    std::set<int> buttonsHeld, buttonsDown, buttonsUp;
    Vector2 mousePosition;
    // Wheel turns reported since the last input phase, and those of this frame.
    Vector2 pendingScroll, mouseScrollDelta;
    // The pointer's movement this frame, in pixels.
    Vector2 mouseDelta;
};

class Input {
public:
    static int TouchCount();
    // The touch at the index in this frame's list; a default touch for an index out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // This frame's key presses in the order they came.
    static const std::vector<int>& KeysDownInOrder();
    // The text typed this frame (UTF-8).
    static const std::string& InputString();

    // In screen pixels from the lower-left corner.
    static Vector3 MousePosition();
    // Buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The wheel's turn this frame, in notches (y up is away from the player).
    static Vector2 MouseScrollDelta();

    // Named axes: "Mouse X" and "Mouse Y" the pointer's movement this frame (pixels x 0.1),
    // "Mouse ScrollWheel" the wheel's turn (0.1 a notch), "Horizontal" the right and left arrows
    // or D and A, "Vertical" the up and down arrows or W and S (1, 0 or -1, no smoothing). An
    // unknown name is a logged error and reads 0.
    static float GetAxis(std::string_view axisName);

    // Host side. Positions in screen pixels from the lower-left corner.
    static void BeginTouch(int fingerId, Vector2 position);
    static void MoveTouch(int fingerId, Vector2 position);
    static void EndTouch(int fingerId);
    static void CancelTouch(int fingerId);
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void MoveMouse(Vector2 position);
    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);
    static void ScrollMouse(Vector2 delta);
    static void TypeText(const std::string& text);

    // The input phase of a frame: the runtime's first input hook calls it.
    static void Update();
};

}  // namespace engine
