#pragma once
// The hub of the scene-side services: it lives on its own scene object for the whole run, so
// the services that need a place in the scene hang their roots under it. The game root calls
// Init once the tables are loaded and ticks it every frame and fixed step.
//
// The screen device and the local save record are its own; the input device is the
// process-wide singleton and steps itself each frame. Audio, effects, pools and actors join
// with their subsystems, and with them the ticks get something to reach.
#include <memory>

#include "engine/Object.h"
#include "game/core/Singleton.h"
#include "game/data/save/GameRecord.h"
#include "game/frame/device/InputDevice.h"
#include "game/frame/device/ScreenDevice.h"

class ClientSDKManager : public PersistentSingleton<ClientSDKManager> {
public:
    engine::Ref<::InputDevice> InputDevice;
    std::shared_ptr<::ScreenDevice> ScreenDevice = std::make_shared<::ScreenDevice>();
    // Made when the hub is created; it reads the device settings from the store at once.
    std::shared_ptr<::GameRecord> GameRecord;

    // Loads the screen device with the client config's design resolution.
    void Init();
    // Audio, then effect segments, then actors.
    void Tick(float deltaSeconds);
    void FixedTick(float deltaSeconds);

    bool IsInited() const { return _inited; }

protected:
    void Awake() override;

private:
    bool _inited = false;
};
