#pragma once
// The hub of the scene-side services: it lives on its own scene object for the whole run, so
// the services that need a place in the scene hang their roots under it. The game root calls
// Init once the tables are loaded and ticks it every frame and fixed step.
//
// The screen device and the local save record are its own; the input device is the
// process-wide singleton and steps itself each frame. It owns the sound manager (ticked every
// frame, its fades every fixed step), the scene dressing, the three pool managers, the effect
// manager and the effect segments (ticked every frame); the actor registry is ticked every frame
// and fixed step.
#include <memory>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "game/assets/audio/AudioManager.h"
#include "game/assets/pools/PrefabPoolManager.h"
#include "game/assets/scenes/DynamicSceneManager.h"
#include "game/core/Singleton.h"
#include "game/data/save/GameRecord.h"
#include "game/frame/device/InputDevice.h"
#include "game/frame/device/ScreenDevice.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/EffectSegment.h"
#include "game/presentation/actors/ActorObjectManager.h"
#include "game/ui/effects/UIDynamicEffectManager.h"

class ClientSDKManager : public PersistentSingleton<ClientSDKManager> {
public:
    engine::Ref<::InputDevice> InputDevice;
    std::shared_ptr<::ScreenDevice> ScreenDevice = std::make_shared<::ScreenDevice>();
    // The camera the scene is seen through: the main camera when the hub woke, then the one the
    // scene dressing shows.
    engine::Ref<engine::Camera> SceneCamera;
    // The scene camera an auto camera's clone stands in for, until the clone goes.
    engine::Ref<engine::Camera> SceneCameraTemp;
    // Made when the hub wakes, under its own object; they live for the whole run.
    std::unique_ptr<::AudioManager> AudioManager;
    std::unique_ptr<::DynamicSceneManager> DynamicSceneManager;
    std::unique_ptr<::PrefabPoolManager> PrefabPoolManager;
    std::unique_ptr<::PrefabPoolManager> ScenePreloadedPrefabPoolManager;
    std::unique_ptr<::PrefabPoolManager> UIModelPreloadedPrefabPoolManager;
    std::unique_ptr<::UIDynamicEffectManager> UIDynamicEffectManager;
    // The last one made.
    std::unique_ptr<::ActorObjectManager> ActorObjectManager;
    std::unique_ptr<::EffectManager> EffectManager;
    std::unique_ptr<::EffectSegmentManager> EffectSegmentManager;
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
