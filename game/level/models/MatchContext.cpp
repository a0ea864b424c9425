#include "game/level/models/MatchContext.h"

#include "game/level/hud/MainGameUIMediator.h"
#include "game/level/hud/MainGameUIView.h"
#include "game/meta/HomeUIView.h"

// The game screens and their mediators, in binding order. A screen joins this list, and only
// this list, when it is built.
using MatchScreens = ScreenBindings<ScreenBinding<HomeUIView, HomeUIMediator>, ScreenBinding<MainGameUIView, MainGameUIMediator>>;

void MatchContext::MapBindings() {
    SignalMVCSContext::MapBindings<MatchSignalManager, MatchModel, MatchStartCommand>(MatchSignalManager::Instance(),
                                                                                      MatchModel::Instance());
    BindScreens(MatchScreens{});
}

void MatchRoot::Awake() { CreateContext<MatchContext>(); }
