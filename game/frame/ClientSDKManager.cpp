/*
 * Builds the scene-side services when the hub wakes, connects the scene-change hooks to them, and
 * passes frame and fixed steps on. Awake must run before the services are used, since their
 * pointers are null until then. Init comes later, when the configs can supply the design
 * resolution for the screen device. The hooks and ticks test for null, so a service that does not
 * exist is skipped.
 */
#include "game/frame/ClientSDKManager.h"

#include "game/assets/scenes/SceneHooks.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/core/SceneObjectHelper.h"
#include "game/presentation/VideoManager.h"
#include "game/presentation/cameras/CameraBehaviourHelper.h"
#include "game/presentation/cameras/FollowCameras.h"

void ClientSDKManager::Awake() {
    PersistentSingleton<ClientSDKManager>::Awake();
    InputDevice = ::InputDevice::Instance();
    SceneCamera = engine::Camera::Main();
    // The audio manager is handed the scene camera, so the camera has to be looked up before this
    // line.
    AudioManager = std::make_unique<::AudioManager>(GetTransform(), SceneCamera.Get());
    DynamicSceneManager = std::make_unique<::DynamicSceneManager>(GetTransform());
    PrefabPoolManager = std::make_unique<::PrefabPoolManager>(GetTransform());
    ScenePreloadedPrefabPoolManager = std::make_unique<::PrefabPoolManager>(GetTransform());
    UIModelPreloadedPrefabPoolManager = std::make_unique<::PrefabPoolManager>(GetTransform());
    UIDynamicEffectManager = std::make_unique<::UIDynamicEffectManager>();
    GameRecord = std::make_shared<::GameRecord>();
    ActorObjectManager = std::make_unique<::ActorObjectManager>(GetTransform());
    EffectManager = std::make_unique<::EffectManager>(GetTransform());
    EffectSegmentManager = std::make_unique<::EffectSegmentManager>();
    ::VideoManager::Instance();
    // The scene change clears the effects after the actors are gone: the segments first, so none
    // hides an object after it went back to its pool.
    SceneHooks::ClearEffects = [] {
        // Both managers are looked up when the hook runs. The hook captures nothing, so it holds
        // no pointer to this hub that could go stale.
        if (::EffectSegmentManager* segments = ManagerMediator::EffectSegmentManager()) segments->StopAll();
        if (::EffectManager* effects = ManagerMediator::EffectManager()) effects->Clear();
    };
    SceneHooks::SetUpSceneCamera = [](engine::Camera* camera, bool isLogin) {
        if (!camera) return;
        engine::SceneObject* go = camera->GetSceneObject();
        // A login scene's camera gets the behaviour helper and its opening call; a camera of any
        // other scene gets the field-of-view limit and returns early.
        if (!isLogin) {
            SceneObjectHelper::TouchComponent<CameraFieldOfViewLimit>(go);
            return;
        }
        SceneObjectHelper::TouchComponent<CameraBehaviourHelper>(go)->SetKaiChangCamera();
    };
}

void ClientSDKManager::Init() {
    // The flag is set before the config check, so IsInited can be true while the screen device is
    // still unloaded.
    _inited = true;
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    // The typed field always holds a record; only a loaded config has a design resolution.
    std::shared_ptr<::ClientConfig> client = configs ? configs->GetConfig<::ClientConfig>() : nullptr;
    if (!client) {
        LogManager::LogInfo("ClientSDKManager.Init: no configs yet, the screen device stays unloaded");
        return;
    }
    engine::Vector2 datum = client->DatumResolution;
    // The screen device is created together with the hub object, not in Awake, so there is always
    // one here to load unless other code has reset the public pointer.
    ScreenDevice->Load(datum.x, datum.y);
    LogManager::LogInfo("ClientSDKManager.Init: screen device loaded");
}

void ClientSDKManager::Tick(float deltaSeconds) {
    // The order is fixed: segments step before actors, so within one frame an actor's step sees
    // segments that have already advanced.
    if (AudioManager) AudioManager->Tick(deltaSeconds);
    if (EffectSegmentManager) EffectSegmentManager->Tick(deltaSeconds);
    if (ActorObjectManager) ActorObjectManager->Tick(deltaSeconds);
}

// Sound fades step on fixed steps.
void ClientSDKManager::FixedTick(float deltaSeconds) {
    // Effect segments take no part in the fixed step; they advance in Tick alone.
    if (AudioManager) AudioManager->FixedTick(deltaSeconds);
    if (ActorObjectManager) ActorObjectManager->FixedTick(deltaSeconds);
}
