#pragma once
// The one component that lives for the whole run: it takes over the entrance root, starts the
// framework's start-up routine and turns the engine's per-frame, fixed-step, after-update,
// destroy, pause, focus and quit callbacks into events and flags. It is the context view of
// the root module context.
#include "engine/Component.h"
#include "engine/Delegate.h"
#include "engine/Routine.h"
#include "game/frame/context/ContextRoot.h"

// The root module context; the start-up routine creates it.
class GameContext;

class GameRoot : public ContextRoot<GameRoot, GameContext> {
public:
    engine::Event<float> UpdateEvent;
    engine::Event<float> FixedUpdateEvent;
    engine::Event<float> LateUpdateEvent;
    engine::Event<> DestroyEvent;
    engine::Event<> WhenAppActive;
    engine::Event<> WhenAppInactive;

    static bool IsApplicationQuited() { return _isApplicationQuited; }

    void Init();
    engine::Routine InitAsync();
    void OnClickEscape();
    // Seeds the engine's random generator with the low 32 bits of the UTC time in 100 ns ticks
    // since 0001-01-01; the shell seeds the same way.
    static void SeedRandomFromUtcTime();

    bool IsPauseFlag() const { return _isPause; }
    bool IsFocusFlag() const { return _isFocus; }

    static void ResetForTests();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void LogPauseFlags() const;

    bool _isPause = false;
    bool _isFocus = false;
    static inline bool _isApplicationQuited = false;
};
