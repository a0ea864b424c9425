/*
 * Answers from the player's current level and stock at each call, with levels 15 and 40 as the
 * steps for both in-level positions and interval.
 */
#include "game/services/ads/GameFeaturesManager.h"

#include "game/level/models/PlayerModel.h"
#include "game/services/userreport/BlockManager.h"

namespace com::velmora::ChannelSDK {

bool GameFeaturesManager::CanShowInterstitialAd() const {
    PlayerModel* player = PlayerModel::Instance();
    if (player->Level() < 7) return false;
    const auto& tags = ThirdInnerSdk::BlockManager::inst()->UserTagInfo;
    // A missing tag record counts as not paying, like a total of 299; from 300 on the stock test
    // decides.
    if (!tags || tags->payTotal < PayingTotal) return true;
    // A paying player sees interstitials only while short of coins or boosters.
    const int boosters = player->GetItemCnt(GameItem::Hint) + player->GetItemCnt(GameItem::Freeze) +
                         player->GetItemCnt(GameItem::Undo) + player->GetItemCnt(GameItem::Shuffle);
    return player->GetItemCnt(GameItem::Coin) <= 150 || boosters < 7;
}

std::optional<std::vector<int>> GameFeaturesManager::AdShowFlags(int count) const {
    const int level = PlayerModel::Instance()->Level();
    if (level < 15) return std::nullopt;
    // Multiplied before dividing, as 9 / 10 alone is 0 in integers: 25 pairs give 12 and 22, and
    // from level 40 on 5, 15 and 22.
    if (level < 40) return std::vector<int>{count / 2, count * 9 / 10};
    return std::vector<int>{count / 5, count * 3 / 5, count * 9 / 10};
}

int GameFeaturesManager::AdIntervalSeconds() const {
    const int level = PlayerModel::Instance()->Level();
    if (level < 15) return 120;
    if (level < 40) return 90;
    return 60;
}

}  // namespace com::velmora::ChannelSDK
