#pragma once
// The start-up shell: what the first scene holds. It takes the entrance root, ticks the service
// hub, shows its loading bar, creates the UI canvas and the game root, and waits until the game
// lets it go (the Home screen, the Preload screen or a scene load); then it fills the bar and
// destroys itself. While it lives it relays the engine's callbacks as the game root does.
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Delegate.h"
#include "engine/EventSystem.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "game/core/Singleton.h"
#include "game/frame/shell/ShellClientSDKManager.h"
#include "game/frame/shell/ShellUIManager.h"

class Shell : public PersistentSingleton<Shell> {
public:
    engine::Event<float> UpdateEvent;
    engine::Event<float> FixedUpdateEvent;
    engine::Event<float> LateUpdateEvent;
    engine::Event<> DestroyEvent;
    engine::Event<> WhenAppActive;
    engine::Event<> WhenAppInactive;

    // Placed in the scene.
    engine::Ref<engine::SceneObject> _canvasGo;
    engine::Ref<ShellLoadingUIView> _shellLoadingView;
    engine::Ref<ShellMessageBoxUIView> _shellMessageBoxView;
    engine::Ref<engine::EventSystem> _eventSystem;

    static bool IsApplicationQuited() { return _isApplicationQuited; }

    void Init();
    engine::Routine InitAsync();
    engine::Routine InitNext();
    // The UI canvas and the game root, once.
    void StartGameAsync();

    bool IsLoaded() const { return _isLoaded; }
    bool IsPauseFlag() const { return _isPause; }
    bool IsFocusFlag() const { return _isFocus; }

    static void Fields(engine::FieldTable<Shell>& t) {
        t.Field("_canvasGo", &Shell::_canvasGo)
            .Field("_shellLoadingView", &Shell::_shellLoadingView)
            .Field("_shellMessageBoxView", &Shell::_shellMessageBoxView)
            .Field("_eventSystem", &Shell::_eventSystem);
    }

    static void ResetForTests() { _isApplicationQuited = false; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    // Replaces the singleton base's hook: the shell's end is no quit.
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void LogPauseFlags() const;

    bool _isPause = false;
    bool _isFocus = false;
    bool _isLoaded = false;
    static inline bool _isApplicationQuited = false;
};
ENGINE_COMPONENT(Shell);
