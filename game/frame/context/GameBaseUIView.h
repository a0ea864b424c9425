#pragma once
// The game module's screen bases: the view receives the game signals, the mediator the game
// model, both as the game context binds them.
#include "game/frame/context/GameSignalManager.h"
#include "game/level/models/GameModel.h"
#include "game/ui/screens/UIMediator.h"
#include "game/ui/screens/UIView.h"

class GameBaseUIMediator : public UIMediator {
public:
    void Inject(context::InjectionBinder& binder) override {
        UIMediator::Inject(binder);
        Model = binder.GetInstance<GameModel>().get();
    }

    GameModel* Model = nullptr;

protected:
    GameBaseUIMediator() = default;
};

class GameBaseUIView : public UIView {
public:
    void Inject(context::InjectionBinder& binder) override {
        UIView::Inject(binder);
        SignalManager = binder.GetInstance<GameSignalManager>().get();
    }

    GameSignalManager* SignalManager = nullptr;

protected:
    GameBaseUIView() = default;
};
