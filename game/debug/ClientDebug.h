#pragma once
// The debug switch the game root carries: when created it adds the log console and the
// frame-rate overlay to its own object and enables them while the client configuration allows
// debugging and the switch is on (at first: on in a debug build). The console and the overlay
// keep collecting while disabled where their own rules say so.
#include "engine/Component.h"

class ClientDebug : public engine::Behaviour {
public:
    void SetDebugActive(bool active);
    bool DebugDisplayState() const { return _debugDisplayState; }

protected:
    void Awake() override;

private:
    bool _debugDisplayState = false;
};
