#pragma once
// A small module on the module-context layer, for the tests of that layer: a root, its context,
// a signal manager, a model, a start command and a screen view with its mediator.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "game/frame/context/CommandBase.h"
#include "game/frame/context/ContextRoot.h"
#include "game/frame/context/IModelSingleton.h"
#include "game/frame/context/MediatorBase.h"
#include "game/frame/context/SignalMVCSContext.h"
#include "game/frame/context/ViewBase.h"
#include "platform/context/Signal.h"

namespace demo {

struct DemoSignalManager {
    context::Signal<int> LevelSignal;
};

struct DemoModel : IModelSingleton {
    void Init() override {}
    void Clear() override {}
    void OnLoadData() override {}
    void OnHumanLoginBefore() override {}
    void OnHumanLogin() override {}
    void OnHumanLoginAfter() override {}
    void AfterEnterHallScene() override {}
    void Tick(float deltaSeconds) override {
        if (throws) throw std::runtime_error("model tick failed");
        ticks.push_back(deltaSeconds);
    }
    std::vector<float> ticks;
    bool throws = false;
};

// What the module's commands saw, across the test.
struct Record {
    int starts = 0;
    engine::SceneObject* startContextView = nullptr;
    DemoSignalManager* startSignalManager = nullptr;
    std::vector<std::string> screen;
};
inline Record g_record;
inline DemoSignalManager g_signals;
inline DemoModel g_model;

struct DemoStartSignal : context::Signal<> {};

struct DemoStartCommand : CommandBase {
    void Inject(context::InjectionBinder& binder) override {
        CommandBase::Inject(binder);
        signalManager = binder.GetInstance<DemoSignalManager>().get();
    }
    void Execute() {
        ++g_record.starts;
        g_record.startContextView = GetContextView();
        g_record.startSignalManager = signalManager;
    }
    DemoSignalManager* signalManager = nullptr;
};

struct DemoUIView : ViewBase {};

struct DemoUIMediator : MediatorBase {
    void OnRegister() override {
        g_record.screen.push_back("register " + (GetContextView() ? GetContextView()->Name() : std::string("none")));
    }
    void OnRemove() override { g_record.screen.push_back("remove"); }
};

class DemoContext : public SignalMVCSContext<DemoStartSignal> {
public:
    using SignalMVCSContext::SignalMVCSContext;

protected:
    void MapBindings() override {
        SignalMVCSContext::MapBindings<DemoSignalManager, DemoModel, DemoStartCommand>(&g_signals, &g_model);
        BindUIView<DemoUIView, DemoUIMediator>();
    }
};

// Keeps the class-wide instance, as the game root and the UI root do.
class DemoRoot : public ContextRoot<DemoRoot, DemoContext> {
public:
    static void ResetForTests() { s_Instance = nullptr; }

protected:
    void Awake() override {
        s_Instance = this;
        CreateContext<DemoContext>();
    }
};

inline void ResetDemo() {
    g_record = {};
    g_model = {};
    g_signals.LevelSignal.RemoveAllListeners();
    DemoRoot::ResetForTests();
}

}  // namespace demo
