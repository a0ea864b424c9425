#pragma once
// The debug switch the game root carries: when created it adds the log console, the developer
// panel and the frame-rate overlay to its own object and enables them while the client
// configuration allows debugging and the switch is on (at first: on in a debug build). While
// debugging is allowed, a two-finger tap counts; ten within four seconds of the first arm the
// switch and the next one flips it. The console and the overlay keep collecting while disabled
// where their own rules say so.
#include "engine/Component.h"

class ClientDebug : public engine::Script {
public:
    static constexpr int ArmingTaps = 10;
    static constexpr float TapWindowSeconds = 4;

    void SetDebugActive(bool active);
    bool DebugDisplayState() const { return _debugDisplayState; }
    // The tap counter, run each frame while debugging is allowed.
    void ContinueClick();

    // A developer's run (the runner's --debug): debugging is allowed whatever the client
    // configuration says, the switch starts on and the panel's body is filled.
    static void SetDebugRun(bool on);
    static bool IsDebugRun() { return s_debugRun; }
    static bool DebugAllowed();

protected:
    void Awake() override;
    void Update() override;

private:
    static inline bool s_debugRun = false;
    bool _debugDisplayState = false;
    int _clickCount = 0;
    float _startTime = 0;
};
