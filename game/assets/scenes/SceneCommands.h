#pragma once
// The scene context: a switch closes the old scene's screens and dressing behind the loading
// screen, loads the new scene's dressing, reopens the screens asked for (or, going back, the
// ones the old scene had) and reports the end through its signals. One switch at a time.
#include "engine/Routine.h"
#include "game/assets/scenes/SceneModel.h"
#include "game/assets/scenes/SceneSignalManager.h"
#include "game/frame/context/CommandBase.h"
#include "game/frame/context/ContextRoot.h"
#include "game/frame/context/SignalMVCSContext.h"

class SceneBaseCommand : public CommandBase {
public:
    void Inject(context::InjectionBinder& binder) override;
    SceneModel* Model = nullptr;
    SceneSignalManager* SignalManager = nullptr;
};

class ChangeSceneCommand : public SceneBaseCommand {
public:
    using CommandParam = ChangeSceneCommandParam;
    static constexpr float ChangeSceneCloseDelayTime = 0.05f;

    void Execute(CommandParam param);
    static engine::Routine UnloadOldScene(CommandParam param);
    static engine::Routine StartToLoadSceneAsync(CommandParam param);
    static void ShowUIsAfterChangeScene(const CommandParam& param);
};

class LoadSceneCommand : public SceneBaseCommand {
public:
    void Execute();
    static void AfterSceneLoad();
};

class PreloadSceneCommand : public SceneBaseCommand {
public:
    void Execute();
    static engine::Routine PreloadSceneAsync();
    static engine::Routine PreloadOtherAsync();
    static engine::Routine PreloadLoginAsync();
    static engine::Routine PreloadHallAsync();
    static engine::Routine PreloadCombatAsync();
};

class ShowOrHideSceneLoadingCommand : public SceneBaseCommand {
public:
    static constexpr const char* LoadingViewGroup = "LoadingView";
    void Execute(bool isShow);
};

class SceneStartCommand : public CommandBase {
public:
    void Execute() {}
};

struct SceneStartSignal : context::Signal<> {};

class SceneContext : public SignalMVCSContext<SceneStartSignal> {
public:
    using SignalMVCSContext::SignalMVCSContext;

protected:
    void MapBindings() override;
};

class SceneRoot : public ContextRoot<SceneRoot, SceneContext> {
public:
    static void ResetForTests() { s_Instance = nullptr; }

protected:
    void Awake() override {
        s_Instance = this;
        CreateContext<SceneContext>();
    }
};
