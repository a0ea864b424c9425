#include "game/level/models/GameModel.h"

#include <chrono>

#include "engine/Clock.h"

void GameModel::InitAd() {
    _isAdInited = true;
    _adPauseWindowStart =
        std::chrono::duration_cast<std::chrono::milliseconds>(engine::WallClock::Now().time_since_epoch()).count();
}

void GameModel::TryShowAd(bool pause) {
    if (!_isAdInited) return;
    // Purchases, watched ads and the games-service screen make a pause extraordinary; none of
    // them exists yet, so every pause counts as ordinary.
    if (pause) _lastPauseOrdinary = true;
}
