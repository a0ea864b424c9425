#pragma once
// The touch input device: turns the engine's touches into taps ("clicks") with time, interval
// and distance limits, presses, drags with their per-frame delta and velocity, swipe signals, a
// two-finger zoom signal, the escape-key signal and taps on 3D click targets. It reads touches
// only: with no touch or several, the one-touch tests are false and the position is (0, 0).
//
// Its step runs in the per-frame calls, after the frame's input phase; whatever must see a
// release before the step records it (the UI's pointer events) runs in the input phase.
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Vector.h"
#include "game/core/Singleton.h"
#include "platform/context/Signal.h"

class InputDevice : public PersistentSingleton<InputDevice> {
public:
    enum class MOUSE_BUTTON { Left = 0, Right = 1, Mid = 2 };

    // The click limits of the client configuration.
    struct ClickSettings {
        float MinClickInterval = 0.2f;              // seconds
        float ClickSwipeTimeSensitivity = 0.3f;     // seconds
        float ClickSwipeDistanceSensitivity = 100;  // squared pixels
    };

    engine::Vector2 DeltaPosition;
    engine::Vector2 MoveVelocity;
    context::Signal<> OnSwipeBeginSignal;
    context::Signal<> OnSwipeSignal;
    context::Signal<> OnSwipeEndSignal;
    context::Signal<float, engine::Vector2> OnZoomSignal;  // zoom step, centre
    context::Signal<bool> MapMoveSignal;
    context::Signal<engine::Vector2, engine::TouchPhase> MapTouchMoveSignal;
    context::Signal<> OnEscapeSignal;

    // The limits until the configs are loaded; from then on the client config's.
    ClickSettings Settings;
    ClickSettings Limits() const;

    bool IsDown() const;
    bool IsPress() const;
    bool IsUp() const;
    bool IsZoom() const;
    bool IsEscape() const;
    engine::Vector2 ScreenPosition() const;
    engine::Vector2 GetPosition() const { return ScreenPosition(); }
    // The position counted from the top of the screen.
    engine::Vector2 GUIPosition() const;
    bool IsClicked() const;
    bool IsDrag() const;
    bool IsMove() const;

    float ZoomStep() const { return dz; }

protected:
    void Update() override;

private:
    // The run-time clock in seconds.
    static float Now();
    void UpdateSwipe(float dt);
    void UpdateZoom();
    void ClickOn3DObject();

    engine::Vector2 _lastPosition;
    bool _lastIsDrag = false;
    float _downStartTimeInSeconds = 0;
    engine::Vector2 _lastDownPosition;
    float _lastClickTimeInSeconds = 0;
    engine::Vector2 oldPos1, oldPos2;
    engine::Vector2 center;
    float dz = 0;
};
