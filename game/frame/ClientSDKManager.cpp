#include "game/frame/ClientSDKManager.h"

#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"

void ClientSDKManager::Awake() {
    PersistentSingleton<ClientSDKManager>::Awake();
    InputDevice = ::InputDevice::Instance();
    GameRecord = std::make_shared<::GameRecord>();
}

void ClientSDKManager::Init() {
    _inited = true;
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    // The typed field always holds a record; only a loaded config has a design resolution.
    std::shared_ptr<::ClientConfig> client = configs ? configs->GetConfig<::ClientConfig>() : nullptr;
    if (!client) {
        LogManager::LogInfo("ClientSDKManager.Init: no configs yet, the screen device stays unloaded");
        return;
    }
    engine::Vector2 datum = client->DatumResolution;
    ScreenDevice->Load(datum.x, datum.y);
    LogManager::LogInfo("ClientSDKManager.Init: screen device loaded");
}

void ClientSDKManager::Tick(float /*deltaSeconds*/) {}

void ClientSDKManager::FixedTick(float /*deltaSeconds*/) {}
