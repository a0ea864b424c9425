#include "game/frame/ClientSDKManager.h"

#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"

void ClientSDKManager::Awake() {
    PersistentSingleton<ClientSDKManager>::Awake();
    InputDevice = ::InputDevice::Instance();
    SceneCamera = engine::Camera::Main();
    AudioManager = std::make_unique<::AudioManager>(GetTransform(), SceneCamera.Get());
    DynamicSceneManager = std::make_unique<::DynamicSceneManager>(GetTransform());
    PrefabPoolManager = std::make_unique<::PrefabPoolManager>(GetTransform());
    ScenePreloadedPrefabPoolManager = std::make_unique<::PrefabPoolManager>(GetTransform());
    UIModelPreloadedPrefabPoolManager = std::make_unique<::PrefabPoolManager>(GetTransform());
}

void ClientSDKManager::Init() {
    _inited = true;
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    if (!configs || !configs->ClientConfig) {
        LogManager::LogInfo("ClientSDKManager.Init: no configs yet, the screen device stays unloaded");
        return;
    }
    engine::Vector2 datum = configs->ClientConfig->DatumResolution;
    ScreenDevice->Load(datum.x, datum.y);
    LogManager::LogInfo("ClientSDKManager.Init: screen device loaded");
}

void ClientSDKManager::Tick(float deltaSeconds) {
    if (AudioManager) AudioManager->Tick(deltaSeconds);
}

// Sound fades step on fixed steps.
void ClientSDKManager::FixedTick(float deltaSeconds) {
    if (AudioManager) AudioManager->FixedTick(deltaSeconds);
}
