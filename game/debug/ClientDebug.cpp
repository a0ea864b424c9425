/*
 * Hangs the debugging tools on this component's scene object and switches them together. Awake
 * picks the starting state and creates them; Update then watches for the tap gesture, which flips
 * the state and passes it to SetDebugActive. DebugAllowed gates both the gesture and the enabling,
 * so where debugging is not allowed the tools exist but stay disabled.
 */
#include "game/debug/ClientDebug.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/data/ConfigManager.h"
#include "game/data/Configs.h"
#include "game/debug/DebugSetting.h"
#include "game/debug/ShowLog.h"
#include "game/debug/WFPS.h"
#include "game/frame/ManagerMediator.h"
#include "game/level/models/GameModel.h"

namespace {

// Touches press no mouse button here, so the primary pointer's release is either: mouse
// button 0 going up, or the touch of the lowest finger ending.
bool PrimaryReleased() {
    if (engine::Input::GetMouseButtonUp(0)) return true;
    const engine::Touch* first = nullptr;
    for (const engine::Touch& t : engine::Input::Touches())
        if (!first || t.fingerId < first->fingerId) first = &t;
    return first && (first->phase == engine::TouchPhase::Ended || first->phase == engine::TouchPhase::Canceled);
}

}  // namespace

void ClientDebug::SetDebugRun(bool on) {
    s_debugRun = on;
    // The panel fills its body only for the debug version text.
    if (on) GameModel::DebugVersion = engine::Application::Version();
}

bool ClientDebug::DebugAllowed() {
    if (s_debugRun) return true;
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    return configs && configs->ClientConfig && configs->ClientConfig->IsEnableDebug;
}

void ClientDebug::Awake() {
    _debugDisplayState = engine::Application::IsDebugBuild() || s_debugRun;
    engine::SceneObject* go = GetSceneObject();
    go->AddComponent<ShowLog>();
    go->AddComponent<DebugSetting>();
    go->AddComponent<WFPS>();
    // The tools must be added before this call, which looks them up on the object.
    SetDebugActive(_debugDisplayState);
}

void ClientDebug::Update() {
    if (DebugAllowed()) ContinueClick();
}

void ClientDebug::SetDebugActive(bool active) {
    const bool on = DebugAllowed() && active;
    engine::SceneObject* go = GetSceneObject();
    if (auto* panel = go->GetComponent<DebugSetting>()) panel->SetEnabled(on);
    if (auto* console = go->GetComponent<ShowLog>()) console->SetEnabled(on);
    if (auto* overlay = go->GetComponent<WFPS>()) overlay->SetEnabled(on);
}

void ClientDebug::ContinueClick() {
    if (engine::Input::TouchCount() != 2 || !PrimaryReleased()) return;
    const float now = engine::Time::RealtimeSinceStartup();
    if (_clickCount == 0) _startTime = now;
    // Tested before the time window, so an armed switch waits for its next tap: ten taps between 0
    // and 3.6 seconds arm it, and an eleventh at 9 seconds still flips it.
    if (_clickCount >= ArmingTaps) {
        _clickCount = 0;
        _startTime = 0;
        _debugDisplayState = !_debugDisplayState;
        SetDebugActive(_debugDisplayState);
    }
    // After a flip _startTime is 0, so the count goes back to 0. A tap 4.5 seconds into an
    // unfinished series also gives 0 and does not itself count as the first of a new one.
    _clickCount = _startTime > 0 && now <= _startTime + TapWindowSeconds ? _clickCount + 1 : 0;
}
