/*
 * The command, view and mediator bases share one pattern: Inject runs the parent's Inject, then
 * fetches the model and signal manager from the binder. Until that has run the pointers are null,
 * so derived classes cannot use them in a constructor. The types the bases ask for are those
 * PlayerContext binds, apart from the service, which only commands fetch.
 */
#pragma once
// The Player module: its root, context, signal groups, and the command, view and mediator
// bases that module code follows. The context binds the module's signal manager and model for
// every context; it binds no screen.
#include <any>
#include <memory>

#include "game/core/Singleton.h"
#include "game/frame/context/CommandBase.h"
#include "game/frame/context/ContextRoot.h"
#include "game/frame/context/SignalMVCSContext.h"
#include "game/level/models/IGSService.h"
#include "game/level/models/PlayerModel.h"
#include "game/ui/screens/UIMediator.h"
#include "game/ui/screens/UIView.h"
#include "platform/context/Signal.h"

class PlayerSignalManager : public Singleton<PlayerSignalManager> {
public:
    class CommandManager {};
    class ViewManager {};
    class ServiceManager {};

    CommandManager CommandSignalManager;
    ViewManager ViewSignalManager;
    ServiceManager ServiceSignalManager;
};

struct PlayerStartSignal : context::Signal<> {};

class PlayerStartCommand : public CommandBase {
public:
    // Empty on purpose of the binding: the context needs a start command type, and this one does
    // no work.
    void Execute() {}
};

class PlayerBaseCommand : public CommandBase {
public:
    // A derived command that overrides this has to call it, or the three members stay null.
    void Inject(context::InjectionBinder& binder) override {
        CommandBase::Inject(binder);
        Model = binder.GetInstance<PlayerModel>().get();
        SignalManager = binder.GetInstance<PlayerSignalManager>().get();
        Service = binder.GetInstance<IGSService>();
    }

    // Plain pointers that keep nothing alive; they rely on the bound objects outliving the
    // command. Service is shared, so the command holds it for its own lifetime.
    PlayerModel* Model = nullptr;
    PlayerSignalManager* SignalManager = nullptr;
    std::shared_ptr<IGSService> Service;
};

class PlayerBaseMessageHandleCommand : public PlayerBaseCommand {
public:
    std::any MessageContent;  // the message the command handles
};

class PlayerBaseUIView : public UIView {
public:
    void Inject(context::InjectionBinder& binder) override {
        UIView::Inject(binder);
        Model = binder.GetInstance<PlayerModel>().get();
        SignalManager = binder.GetInstance<PlayerSignalManager>().get();
    }

    PlayerModel* Model = nullptr;
    PlayerSignalManager* SignalManager = nullptr;
};

class PlayerBaseUIMediator : public UIMediator {
public:
    void Inject(context::InjectionBinder& binder) override {
        UIMediator::Inject(binder);
        Model = binder.GetInstance<PlayerModel>().get();
        SignalManager = binder.GetInstance<PlayerSignalManager>().get();
    }

    PlayerModel* Model = nullptr;
    PlayerSignalManager* SignalManager = nullptr;
};

class PlayerContext : public SignalMVCSContext<PlayerStartSignal> {
public:
    using SignalMVCSContext::SignalMVCSContext;

protected:
    // Hides the base's template of the same name, which is why the definition calls it with the
    // class qualifier.
    void MapBindings() override;
};

class PlayerRoot : public ContextRoot<PlayerRoot, PlayerContext> {
protected:
    void Awake() override;
};
