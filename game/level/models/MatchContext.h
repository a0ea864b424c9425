#pragma once
// The Match module: its root, context, signal groups, command bases and screen bases. The
// context binds the module's signal manager and model for every context and gives each game
// screen its mediator; the screens derive from the Match view and mediator bases.
#include <any>
#include <memory>

#include "game/core/Singleton.h"
#include "game/frame/context/CommandBase.h"
#include "game/frame/context/ContextRoot.h"
#include "game/frame/context/SignalMVCSContext.h"
#include "game/level/models/IGSService.h"
#include "game/level/models/MatchModel.h"
#include "game/ui/screens/UIMediator.h"
#include "game/ui/screens/UIView.h"
#include "platform/context/Signal.h"

class MatchSignalManager : public Singleton<MatchSignalManager> {
public:
    class CommandManager {};
    class ViewManager {};
    class ServiceManager {};

    CommandManager CommandSignalManager;
    ViewManager ViewSignalManager;
    ServiceManager ServiceSignalManager;
};

struct MatchStartSignal : context::Signal<> {};

class MatchStartCommand : public CommandBase {
public:
    void Execute() {}
};

// Commands of the module get its model, signals and service by injection.
class MatchBaseCommand : public CommandBase {
public:
    void Inject(context::InjectionBinder& binder) override {
        CommandBase::Inject(binder);
        Model = binder.GetInstance<MatchModel>().get();
        SignalManager = binder.GetInstance<MatchSignalManager>().get();
        Service = binder.GetInstance<IGSService>();
    }

    MatchModel* Model = nullptr;
    MatchSignalManager* SignalManager = nullptr;
    std::shared_ptr<IGSService> Service;
};

class MatchBaseMessageHandleCommand : public MatchBaseCommand {
public:
    std::any MessageContent;  // the message the command handles
};

class MatchBaseUIView : public UIView {
public:
    void Inject(context::InjectionBinder& binder) override {
        UIView::Inject(binder);
        Model = binder.GetInstance<MatchModel>().get();
        SignalManager = binder.GetInstance<MatchSignalManager>().get();
    }

    MatchModel* Model = nullptr;
    MatchSignalManager* SignalManager = nullptr;
};

class MatchBaseUIMediator : public UIMediator {
public:
    void Inject(context::InjectionBinder& binder) override {
        UIMediator::Inject(binder);
        Model = binder.GetInstance<MatchModel>().get();
        SignalManager = binder.GetInstance<MatchSignalManager>().get();
    }

    MatchModel* Model = nullptr;
    MatchSignalManager* SignalManager = nullptr;
};

class MatchContext : public SignalMVCSContext<MatchStartSignal> {
public:
    using SignalMVCSContext::SignalMVCSContext;

protected:
    void MapBindings() override;
};

class MatchRoot : public ContextRoot<MatchRoot, MatchContext> {
protected:
    void Awake() override;
};
