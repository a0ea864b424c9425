#pragma once
// The hub of the scene-side services: it lives on its own scene object for the whole run, so
// the services that need a place in the scene hang their roots under it. The game root calls
// Init once the tables are loaded and ticks it every frame and fixed step.
//
// Its services (the screen and input devices, the save record, audio, effects, pools, actors)
// are created here as their subsystems land; none exists yet, so Init and the ticks have
// nothing to reach.
#include "game/core/Singleton.h"

class ClientSDKManager : public PersistentSingleton<ClientSDKManager> {
public:
    void Init();
    // Audio, then effect segments, then actors.
    void Tick(float deltaSeconds);
    void FixedTick(float deltaSeconds);

    bool IsInited() const { return _inited; }

private:
    bool _inited = false;
};
