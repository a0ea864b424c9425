/*
 * Runs the ad rules against tables of cases. A row puts a level and holdings into the shared
 * player, and for interstitials also sets the payment total in the block manager's user tags, then
 * compares the answer of the rules manager with the expected one. Those singletons keep their
 * values from one row to the next, so a row has to set all that its answer depends on.
 */
#include "game/services/ads/GameFeaturesManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/level/models/PlayerModel.h"
#include "game/services/userreport/BlockManager.h"
#include "tests/support/TestWorld.h"

namespace {

using com::velmora::ChannelSDK::GameFeaturesManager;

class GameFeaturesManagerTest : public WorldTest {
protected:
    static void Player(int level, int coins, int boosters) {
        PlayerModel* player = PlayerModel::Instance();
        player->SetLevel(level);
        player->GetItemCnt(GameItem::Coin);  // the first read hands out the starting coins
        player->SetItemCnt(GameItem::Coin, coins, true);
        // The boosters' total, spread over the four kinds.
        const GameItem kinds[] = {GameItem::Hint, GameItem::Freeze, GameItem::Undo, GameItem::Shuffle};
        // The remainder goes to the first kinds so the four counts add up exactly: 7 becomes 2, 2,
        // 2, 1 and 6 becomes 2, 2, 1, 1.
        for (int i = 0; i < 4; ++i) player->SetItemCnt(kinds[i], boosters / 4 + (i < boosters % 4 ? 1 : 0), true);
    }
    static GameFeaturesManager* Rules() { return GameFeaturesManager::Instance(); }
};

TEST_F(GameFeaturesManagerTest, InterstitialsByLevelAndByWhatAPayingPlayerHolds) {
    struct Case {
        int level;
        std::optional<int> payTotal;  // none: no user report yet
        int coins, boosters;
        bool expected;
    };
    // At level 30 with 300 paid, 151 coins and 7 boosters together hold the ad back; 150 coins or
    // 6 boosters bring it back.
    const Case cases[] = {
        {6, std::nullopt, 0, 0, false},  {7, std::nullopt, 999, 99, true}, {7, 299, 999, 99, true},
        {6, 0, 0, 0, false},             {30, 300, 151, 7, false},          {30, 300, 150, 7, true},
        {30, 300, 151, 6, true},         {30, 5000, 1000, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " pay " << c.payTotal.value_or(-1) << " coins "
                                        << c.coins << " boosters " << c.boosters);
        Player(c.level, c.coins, c.boosters);
        auto& tags = ThirdInnerSdk::BlockManager::inst()->UserTagInfo;
        // Clears the total left by the row before, so a row without one really runs with no
        // report.
        tags.reset();
        if (c.payTotal) tags.emplace().payTotal = *c.payTotal;
        EXPECT_EQ(Rules()->CanShowInterstitialAd(), c.expected);
    }
}

TEST_F(GameFeaturesManagerTest, InLevelAdPointsAndIntervalsByLevel) {
    struct Case {
        int level, count;
        std::optional<std::vector<int>> flags;
        int interval;
    };
    // The flags fit shares of the pair count rounded down: half and nine tenths of 7 are 3.5 and
    // 6.3, giving 3 and 6.
    const Case cases[] = {
        {14, 30, std::nullopt, 120},       {15, 30, std::vector<int>{15, 27}, 90},
        {20, 30, std::vector<int>{15, 27}, 90}, {39, 7, std::vector<int>{3, 6}, 90},
        {40, 30, std::vector<int>{6, 18, 27}, 60}, {40, 3, std::vector<int>{0, 1, 2}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " pairs " << c.count);
        PlayerModel::Instance()->SetLevel(c.level);
        EXPECT_EQ(Rules()->AdShowFlags(c.count), c.flags);
        EXPECT_EQ(Rules()->AdIntervalSeconds(), c.interval);
    }
    EXPECT_FALSE(Rules()->IsMagicWandOpened());
}

}  // namespace
