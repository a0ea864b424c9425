#include "game/level/models/MatchContext.h"

void MatchContext::MapBindings() {
    SignalMVCSContext::MapBindings<MatchSignalManager, MatchModel, MatchStartCommand>(MatchSignalManager::Instance(),
                                                                                      MatchModel::Instance());
    BindScreens(MatchScreens{});
}

void MatchRoot::Awake() { CreateContext<MatchContext>(); }
