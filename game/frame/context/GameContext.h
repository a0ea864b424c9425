#pragma once
// The root module context and its boot command. Its start runs the boot once: the two hubs
// become injectable, the models are brought up and ticked, the start-up data point is written
// and the remote configuration starts.
//
// The UI, Match, Player and Scene modules, Home, the 3D scene, the log upload and the native
// SDKs join the boot as their subsystems land.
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
    // Starts the boot routine and returns at once.
    void Execute();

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
