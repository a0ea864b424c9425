#include "game/frame/ClientSDKManager.h"

#include "game/frame/log/LogManager.h"

void ClientSDKManager::Init() {
    // The screen device is loaded here with the client config's design resolution once both exist.
    _inited = true;
    LogManager::LogInfo("ClientSDKManager.Init: no scene-side services yet");
}

void ClientSDKManager::Tick(float /*deltaSeconds*/) {}

void ClientSDKManager::FixedTick(float /*deltaSeconds*/) {}
