#pragma once
// The root module context and its boot command. Its start runs the boot once: the two hubs
// become injectable, the UI, Match, Player and Scene modules start, the models are brought up
// and ticked, then Home opens, the 3D scene loads, the remote configuration and the native
// SDKs start. A step that throws is logged and the boot goes on with the next one, so Home
// still opens and the shell can end.
#include "engine/Routine.h"
#include "game/frame/context/CommandBase.h"
#include "game/frame/context/SignalMVCSContext.h"
#include "platform/context/Signal.h"

struct GameStartSignal : context::Signal<> {};

class GameContext : public SignalMVCSContext<GameStartSignal> {
public:
    using SignalMVCSContext::SignalMVCSContext;

protected:
    void MapBindings() override;
};

class GameStartCommand : public CommandBase {
public:
    // The scene the delayed load of the boot brings in, and after how long.
    static constexpr const char* Game3DSceneName = "Game3D";
    static constexpr float Game3DLoadDelaySeconds = 0.5f;

    // Starts the boot routine and returns at once.
    void Execute();

    // Opens Home and schedules the 3D scene.
    static void GotoLogin();
    // The end of the remote configuration at start.
    static void GotoMain();

    void Inject(context::InjectionBinder& binder) override {
        CommandBase::Inject(binder);
        _binder = &binder;
    }

private:
    // The command object ends with Execute: the routines hold nothing of it.
    static engine::Routine InitContextAsync(context::InjectionBinder* binder);
    static engine::Routine InitLoginAsync();

    // The context's binder, which lives as long as the context.
    context::InjectionBinder* _binder = nullptr;
};
