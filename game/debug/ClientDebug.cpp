#include "game/debug/ClientDebug.h"

#include "engine/Application.h"
#include "engine/SceneObject.h"
#include "game/data/ConfigManager.h"
#include "game/data/Configs.h"
#include "game/debug/ShowLog.h"
#include "game/debug/WFPS.h"
#include "game/frame/ManagerMediator.h"

namespace {

bool DebugAllowed() {
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    return configs && configs->ClientConfig && configs->ClientConfig->IsEnableDebug;
}

}  // namespace

void ClientDebug::Awake() {
    _debugDisplayState = engine::Application::IsDebugBuild();
    engine::SceneObject* go = GetSceneObject();
    go->AddComponent<ShowLog>();
    go->AddComponent<WFPS>();
    SetDebugActive(_debugDisplayState);
}

void ClientDebug::SetDebugActive(bool active) {
    const bool on = DebugAllowed() && active;
    engine::SceneObject* go = GetSceneObject();
    if (auto* console = go->GetComponent<ShowLog>()) console->SetEnabled(on);
    if (auto* overlay = go->GetComponent<WFPS>()) overlay->SetEnabled(on);
}
