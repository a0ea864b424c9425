#include "game/level/models/MatchContext.h"

#include "game/level/hud/MainGameUIMediator.h"
#include "game/level/hud/MainGameUIView.h"
#include "game/meta/HomeUIView.h"
#include "game/meta/LevelCompleteUIView.h"
#include "game/meta/LevelFailedUIView.h"
#include "game/meta/OutOfBoxUIView.h"
#include "game/meta/PauseUIView.h"

// The game screens and their mediators, in binding order. A screen joins this list, and only
// this list, when it is built.
using MatchScreens = ScreenBindings<ScreenBinding<HomeUIView, HomeUIMediator>,
                                    // The popups around a level.
                                    ScreenBinding<OutOfBoxUIView, OutOfBoxUIMediator>,
                                    ScreenBinding<LevelCompleteUIView, LevelCompleteUIMediator>,
                                    ScreenBinding<LevelFailedUIView, LevelFailedUIMediator>,
                                    ScreenBinding<PauseUIView, PauseUIMediator>,
                                    ScreenBinding<MainGameUIView, MainGameUIMediator>>;

void MatchContext::MapBindings() {
    SignalMVCSContext::MapBindings<MatchSignalManager, MatchModel, MatchStartCommand>(MatchSignalManager::Instance(),
                                                                                      MatchModel::Instance());
    BindScreens(MatchScreens{});
}

void MatchRoot::Awake() { CreateContext<MatchContext>(); }
