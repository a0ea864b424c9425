#pragma once
// The level screen's mediator: the six buttons, the game signals to the view's operations, the
// booster counts from the message bus and the ad-removal purchase. Everything it adds it takes
// away again when it is removed.
#include <any>

#include "engine/Delegate.h"
#include "game/level/models/MatchContext.h"
#include "toolkit/Message.h"

class MainGameUIView;

class MainGameUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;
    void OnRemove() override;
    void OnBuyCompleted();

private:
    MainGameUIView* View() const;
    void OnItemChanged(const std::any& payload);
    void OnBuyCompletedMessage(const std::any& payload);
    void Resume();
};
