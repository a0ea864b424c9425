/*
 * Tests a daily reward whose window depends on the local hour, with the clock pinned in UTC.
 * Check() asks the manager for an offer and records the screen it opens; Claim() then hands that
 * screen's own parameters back to GetReward, so it needs a Check() that opened something. A claim
 * starts infinite hearts, and these block the next offer, so the tests call EndHearts() before
 * checking again.
 */
#include "game/meta/events/TodayRewardManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/data/save/GameRecord.h"
#include "game/data/save/RoleSetting.h"
#include "game/level/models/MatchModel.h"
#include "game/level/models/PlayerModel.h"
#include "tests/game/frame/time/ClockFixture.h"
#include "tests/game/meta/MetaTestSupport.h"

namespace {

using Name = UIDefine::Name;

class TodayRewardManagerTest : public ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        UseZone("UTC0");
        PinLocal(2026, 3, 5, 12, 30);
        screens.Listen();
        metatest::Build(Name::TodayReward);
        AtLevel(20);
    }

    static void AtLevel(int level) {
        PlayerModel::Instance()->GameRecordRole()->Level = level;
        PlayerModel::Instance()->SaveRole();
    }
    static TodayRewardManager* reward() { return TodayRewardManager::Instance(); }
    static std::shared_ptr<RoleSetting> Role() { return PlayerModel::Instance()->GameRecordRole(); }

    // The window the check opened, or none.
    std::optional<int> Check() {
        // Cleared first so that entry 0 below can only come from this call.
        screens.opened.clear();
        if (!reward()->CheckTodayReward()) {
            EXPECT_TRUE(screens.opened.empty());
            return std::nullopt;
        }
        EXPECT_EQ(screens.OpenedNames(), std::vector<Name>{Name::TodayReward});
        auto config = std::any_cast<std::optional<TodayRewardConfig>>(screens.opened.at(0).ShowParams.at(1));
        return config ? std::optional<int>(config->Id) : std::nullopt;
    }
    // The player claims the window the popup was opened with.
    void Claim() {
        ASSERT_FALSE(screens.opened.empty());
        const auto& params = screens.opened.back().ShowParams;
        reward()->GetReward(std::any_cast<int>(params.at(0)), std::any_cast<std::optional<TodayRewardConfig>>(params.at(1)));
    }
    // Moves past the reward's infinite hearts.
    static void EndHearts() { Role()->InfiniteHeartStartTime = 1; }

    metatest::ScreenLog screens;
};

TEST_F(TodayRewardManagerTest, TheWindowOfTheHourOpensOncePerDay) {
    EXPECT_EQ(Check(), 1);  // a new day at 12:30
    Claim();
    EXPECT_EQ(Role()->todayRewardIds, "1,");
    EXPECT_EQ(Role()->todayRewardH, 12);
    EXPECT_EQ(GameRecord().Role()->todayRewardIds, "1,");  // saved with the claim
    EXPECT_TRUE(MatchModel::Instance()->CheckInfiniteHeart());
    EXPECT_EQ(Role()->InfiniteHeartTime, 1200);

    struct Case {
        int hour, minute;
        std::optional<int> window;
    };
    // At 12:59 window 1 is already claimed, so nothing opens. Window 2 starts at 13:00 and is
    // offered again at 23:59, because opening it does not use it up; the claim does.
    const std::vector<Case> cases = {{12, 59, std::nullopt}, {13, 0, 2}, {23, 59, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
        PinLocal(2026, 3, 5, c.hour, c.minute);
        EndHearts();
        EXPECT_EQ(Check(), c.window);
    }
    Claim();
    EXPECT_EQ(Role()->todayRewardIds, "1,2,");
    EndHearts();
    EXPECT_EQ(Check(), std::nullopt);
}

TEST_F(TodayRewardManagerTest, NoOfferBelowTheHeartLevelWhileHeartsAreInfiniteOrWithoutThePopup) {
    AtLevel(19);
    EXPECT_EQ(Check(), std::nullopt);
    AtLevel(20);
    MatchModel::Instance()->AddInfiniteHeart(3600, false);
    EXPECT_EQ(Check(), std::nullopt);
    EndHearts();
    UIDefine::ResetForTests();  // the popup is not part of this build
    EXPECT_FALSE(reward()->CheckTodayReward());
    metatest::Build(Name::TodayReward);
    EXPECT_EQ(Check(), 1);
}

TEST_F(TodayRewardManagerTest, AClaimAfterMidnightCountsForTheNewDayOnly) {
    Check();
    Claim();
    PinLocal(2026, 3, 5, 23, 59);
    EndHearts();
    EXPECT_EQ(Check(), 2);
    PinLocal(2026, 3, 6, 0, 1);
    Claim();  // the popup stayed open over midnight
    EXPECT_EQ(Role()->todayRewardTime, "2026-03-06");
    // Claimed at 00:01 with the parameters from 23:59: yesterday's "1," is dropped and id 2 is
    // booked on the 6th, which leaves window 1 free for 08:00.
    EXPECT_EQ(Role()->todayRewardIds, "2,");

    PinLocal(2026, 3, 6, 8);
    EndHearts();
    EXPECT_EQ(Check(), 1);
}

TEST_F(TodayRewardManagerTest, WithoutAWindowThereIsNothingToGrant) {
    // Without a config the id 5 is neither stored nor paid out in hearts.
    reward()->GetReward(5, std::nullopt);
    EXPECT_EQ(Role()->todayRewardIds, "");
    EXPECT_FALSE(MatchModel::Instance()->CheckInfiniteHeart());
    EXPECT_FALSE(reward()->GetTodayRewardConfig(-1).has_value());
    // Hour 24 still resolves to window 2, while -1 above resolves to none.
    EXPECT_EQ(reward()->GetTodayRewardConfig(24)->Id, 2);
    EXPECT_EQ(reward()->configs[0].RewardTimeStr(), "20m");
}

}  // namespace
