#pragma once
// The rules that decide when the game may show an interstitial and where inside a level the
// in-level interstitials fall. No state of its own: every answer comes from the player's
// level and item counts and from the user report's paying total.
#include <optional>
#include <vector>

#include "game/core/Singleton.h"

namespace com::velmora::ChannelSDK {

class GameFeaturesManager : public Singleton<GameFeaturesManager> {
public:
    static constexpr int PayingTotal = 300;

    bool CanShowInterstitialAd() const;
    // The pair counts left on the board at which an in-level interstitial shows; none below
    // level 15.
    std::optional<std::vector<int>> AdShowFlags(int count) const;
    int AdIntervalSeconds() const;
    // The magic wand booster stays hidden.
    bool IsMagicWandOpened() const { return false; }

private:
    friend class Singleton<GameFeaturesManager>;
    GameFeaturesManager() = default;
};

}  // namespace com::velmora::ChannelSDK
