/*
 * Runs the start-up scene from waking to its own destruction. Awake starts InitAsync, which
 * prepares the service hub, then the UI that reads the hub's screen, and then hands over to
 * InitNext. InitNext creates the game root and waits on a flag in ContextEntranceUtils before it
 * removes the shell. The pause and focus callbacks share two flags that turn a run of engine calls
 * into one WhenAppActive and one WhenAppInactive event.
 */
#include "game/frame/shell/Shell.h"

#include "engine/Application.h"
#include "engine/Memory.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "game/core/PathUtils.h"
#include "game/core/SceneObjectHelper.h"
#include "game/frame/CommonManager.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/GameRoot.h"
#include "game/frame/log/LogManager.h"
#include "game/frame/shell/ShellClientSDKManager.h"
// The first scene places it by type name.
#include "game/services/native/AllSDKCallBack.h"

void Shell::Awake() {
    ContextEntranceUtils::SetEntranceRoot(this);
    // Must be cleared before the routine starts, since InitNext waits on this flag and a value
    // left true would end the shell at once.
    ContextEntranceUtils::SetCanShellDestory(false);
    engine::Application::SetTargetFrameRate(60);
    ContextEntranceUtils::StaticStartRoutine(InitAsync(), "InitAsync");
}

void Shell::Init() { ContextEntranceUtils::StaticStartRoutine(InitAsync(), "InitAsync"); }

engine::Routine Shell::InitAsync() {
    GameRoot::SeedRandomFromUtcTime();
    ShellClientSDKManager* hub = ShellClientSDKManager::Instance();
    // Comes before the UI set-up: InitCanvas copies the camera rectangle and the scaler match from
    // the screen device that this call loads.
    if (hub) hub->Init();
    shell::UIManager::Instance()->Init(_canvasGo.Get(), _shellLoadingView.Get(), _shellMessageBoxView.Get());
    UpdateEvent += engine::Event<float>::Handler::Bind(CommonManager::Instance(), &CommonManager::Tick);
    if (hub) {
        // The weak reference is tested on each tick, so a hub destroyed before the shell is
        // skipped.
        engine::Ref<ShellClientSDKManager> ref(hub);
        UpdateEvent += engine::Event<float>::Handler::WithToken(hub, [ref](float dt) { if (ref) ref->Tick(dt); });
    }
    co_await InitNext();
}

engine::Routine Shell::InitNext() {
    if (_eventSystem) _eventSystem->GetSceneObject()->SetActive(false);
    if (_shellLoadingView) _shellLoadingView->StartToLoadResource();
    StartGameAsync();
    co_await engine::WaitUntil{[] { return ContextEntranceUtils::CanShellDestory(); }};
    if (_shellLoadingView) _shellLoadingView->EndToLoadResource();
    // Leaves the filled bar one more frame before the shell is destroyed.
    co_await engine::NextFrame{};
    SceneObjectHelper::Destroy(GetSceneObject());
}

void Shell::StartGameAsync() {
    // Keeps a repeated call from creating a second canvas and game root.
    if (_isLoaded) return;
    auto prefab = engine::Resources::Load<engine::Template>(PathUtils::GetPathWithoutExtension(PathUtils::UICanvasResourcePath));
    // A missing canvas prefab is tolerated: the game root is still created, only without a canvas
    // under it.
    engine::SceneObject* canvas = prefab ? SceneObjectHelper::Instantiate(prefab->Root(), nullptr, "") : nullptr;
    engine::SceneObject* go = engine::SceneObject::Create("GameRoot");
    GameRoot* root = go->AddComponent<GameRoot>();
    _isLoaded = true;
    if (canvas) canvas->GetTransform()->SetParent(root->GetTransform(), true);
}

void Shell::OnEnable() {
    _isPause = false;
    _isFocus = false;
}

void Shell::Update() {
    if (!UpdateEvent.Empty()) UpdateEvent.Invoke(engine::Time::DeltaTime());
}

void Shell::FixedUpdate() { FixedUpdateEvent.Invoke(engine::Time::FixedDeltaTime()); }

void Shell::LateUpdate() { LateUpdateEvent.Invoke(engine::Time::DeltaTime()); }

void Shell::OnDestroy() {
    if (!DestroyEvent.Empty()) DestroyEvent.Invoke();
    // The shell's scene and views are gone: hand what they held back to the system.
    engine::Memory::Collect();
}

void Shell::LogPauseFlags() const { LogManager::Log("OnApplicationPause isPause ", _isPause, " isFocus ", _isFocus); }

// Works from the flags and ignores the argument. From both flags clear, a pause call fires
// WhenAppActive and sets _isPause; a focus call then sets _isFocus; a further pause call fires
// nothing; the next focus call fires WhenAppInactive and clears both.
void Shell::OnApplicationPause(bool) {
    if (!engine::Application::IsMobilePlatform()) return;
    LogPauseFlags();
    if (_isPause) {
        _isFocus = true;
    } else if (!WhenAppActive.Empty()) {
        WhenAppActive.Invoke();
    }
    _isPause = true;
}

// With both flags clear a focus call changes nothing, so a cycle can only begin with a pause call.
void Shell::OnApplicationFocus(bool) {
    if (!engine::Application::IsMobilePlatform()) return;
    LogPauseFlags();
    if (_isFocus) {
        if (_isPause) {
            if (!WhenAppInactive.Empty()) WhenAppInactive.Invoke();
            _isPause = false;
            _isFocus = false;
        }
    } else if (_isPause) {
        _isFocus = true;
    }
}

void Shell::OnApplicationQuit() {
    if (!_isApplicationQuited) LogManager::LogInfo("OnApplicationQuit!");
    _isApplicationQuited = true;
}
