#pragma once
// The model of the level in play. So far: the ad layer's start, the pause bookkeeping that
// the game root feeds it, and whether the remote configuration of this start has finished.
#include <cstdint>

#include "game/core/Singleton.h"

class GameModel : public Singleton<GameModel> {
public:
    // The ad layer counts as started; the ad pause window starts now (UTC milliseconds).
    void InitAd();
    // Called first on every pause notification with the engine's paused value; nothing
    // happens before InitAd.
    void TryShowAd(bool pause);

    bool IsAdInited() const { return _isAdInited; }
    std::int64_t AdPauseWindowStart() const { return _adPauseWindowStart; }
    bool LastPauseWasOrdinary() const { return _lastPauseOrdinary; }

    bool IsLoadRemoteConfigFinish = false;

private:
    bool _isAdInited = false;
    std::int64_t _adPauseWindowStart = 0;
    bool _lastPauseOrdinary = false;
};
