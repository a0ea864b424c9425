/*
 * Tests a daily win-streak event that runs from 18:00 to 22:00 from level 20 up, and a longer
 * streak that counts from level 26. AddWinStreak and ResetWinStreak feed both,
 * GetTodayWinStreakReward claims a box once its win count is reached, and the state lives in one
 * JSON record under PrefsKey. The first read on a new date starts the day's part over. The tests
 * pin the clock, act through the manager and then read its getters or the stored text.
 */
#include "game/meta/events/WinStreakManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/KeyValueStore.h"
#include "game/data/save/RoleSetting.h"
#include "game/data/tables/TableTemplates.h"
#include "game/level/models/MatchModel.h"
#include "game/level/models/PlayerModel.h"
#include "tests/game/frame/time/ClockFixture.h"
#include "tests/game/meta/MetaTestSupport.h"

namespace {

using Box = WinStreakManager::BoxStatus;
using Name = UIDefine::Name;

class WinStreakManagerTest : public ClockTest {
protected:
    // Loops over cases call this again after ResetWorld() to start each case fresh. It leaves the
    // clock at 19:00, inside the event, and the role at level 20, the lowest that takes part.
    void SetUp() override {
        ClockTest::SetUp();
        UseZone("UTC0");
        PinLocal(2024, 5, 1, 19);
        metatest::LoadShippedShopTables();
        screens.Listen();
        AtLevel(20);
    }

    static WinStreakManager* streak() { return WinStreakManager::Instance(); }
    static void AtLevel(int level) {
        PlayerModel* player = PlayerModel::Instance();
        player->GameRecordRole()->Level = level;
        // A known stock of five hearts lets the tests see whether UseHeart takes one.
        player->SetItemCnt(GameItem::Heart, 5, true);
    }
    static std::string Stored() { return engine::KeyValueStore::Main()->GetString(WinStreakManager::PrefsKey, "none"); }
    static std::vector<Box> Boxes() {
        std::vector<Box> all;
        for (int count : WinStreakManager::RewardBoxCounts) all.push_back(streak()->GetBoxStatus(count));
        return all;
    }

    metatest::ScreenLog screens;
};

TEST_F(WinStreakManagerTest, TheEventWindowAtItsEdges) {
    struct Case {
        int hour, minute, second;
        bool running;
        std::int64_t secondsLeft;
    };
    // The start is inclusive and the end exclusive: 18:00:00 leaves 4 * 3600 = 14400 seconds,
    // 21:59:59 leaves 1, and 22:00:00 is already outside.
    const std::vector<Case> cases = {
        {17, 59, 59, false, 0}, {18, 0, 0, true, 4 * 3600}, {21, 59, 59, true, 1}, {22, 0, 0, false, 0}, {0, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << ":" << c.second);
        PinLocal(2024, 5, 1, c.hour, c.minute, c.second);
        EXPECT_EQ(streak()->FindTodayWinStreakIndex(), c.running ? 0 : -1);
        EXPECT_EQ(streak()->IsUnlockTodayWinStreak(), c.running);
        EXPECT_EQ(streak()->IsWinStreaking(), c.running);
        EXPECT_EQ(streak()->GetTodayWinStreakOverTime(true), c.secondsLeft);
    }
    // Below level 20 the event never runs.
    AtLevel(19);
    PinLocal(2024, 5, 1, 19);
    EXPECT_FALSE(streak()->IsUnlockTodayWinStreak());
    streak()->AddWinStreak();
    EXPECT_EQ(streak()->TodayWinStreak(), 0);
}

TEST_F(WinStreakManagerTest, TheBoxesFollowTodaysWinsAndClaims) {
    struct Case {
        int wins;
        std::vector<int> claimed;
        std::vector<Box> boxes;
    };
    // Four wins are one short of the first box. With 20 wins and box 5 claimed, 10 and 20 wait for
    // their claim and 30 stays 未完成.
    const std::vector<Case> cases = {
        {0, {}, {Box::未完成, Box::未完成, Box::未完成, Box::未完成}},
        {4, {}, {Box::未完成, Box::未完成, Box::未完成, Box::未完成}},
        {5, {}, {Box::已完成未领取, Box::未完成, Box::未完成, Box::未完成}},
        {20, {5}, {Box::已领取, Box::已完成未领取, Box::已完成未领取, Box::未完成}},
        {30, {5, 10, 20, 30}, {Box::已领取, Box::已领取, Box::已领取, Box::已领取}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins);
        ResetWorld();
        SetUp();
        std::string claimed;
        for (int n : c.claimed) claimed += (claimed.empty() ? "" : ",") + std::to_string(n);
        // Written before the case's first call to the manager, which then loads this text. The
        // date must be the pinned day, or the wins and claims would be dropped as those of another
        // day.
        engine::KeyValueStore::Main()->SetString(WinStreakManager::PrefsKey,
                                                 R"({"winStreak":0,"todayWinStreakTime":"2024-05-01","todayWinStreakReset":0,"todayWinStreak":)" +
                                                     std::to_string(c.wins) + R"(,"todayRewards":[)" + claimed + "]}");
        EXPECT_EQ(Boxes(), c.boxes);
    }
}

TEST_F(WinStreakManagerTest, WinsCountInsideTheEventUntilTheFirstLossAndANewDayStartsClean) {
    MatchModel* match = MatchModel::Instance();
    for (int i = 0; i < 3; ++i) streak()->AddWinStreak();
    EXPECT_EQ(streak()->TodayWinStreak(), 3);
    EXPECT_TRUE(match->UseHeart());
    EXPECT_EQ(PlayerModel::Instance()->GetItemCnt(GameItem::Heart), 5);  // free while the streak runs

    streak()->ResetWinStreak();  // a loss at 19:00 breaks the day
    // After the loss this win no longer counts, so the total stays at 3, and the next UseHeart
    // costs a heart again.
    streak()->AddWinStreak();
    EXPECT_EQ(streak()->TodayWinStreak(), 3);
    EXPECT_FALSE(streak()->IsWinStreaking());
    EXPECT_TRUE(match->UseHeart());
    EXPECT_EQ(PlayerModel::Instance()->GetItemCnt(GameItem::Heart), 4);

    PinLocal(2024, 5, 1, 23);
    streak()->ResetWinStreak();  // outside the event: today is left alone
    EXPECT_EQ(streak()->TodayWinStreakReset(), 1);

    PinLocal(2024, 5, 2, 18, 30);
    EXPECT_EQ(streak()->TodayWinStreak(), 0);
    EXPECT_EQ(streak()->TodayWinStreakReset(), 0);
    EXPECT_TRUE(streak()->IsWinStreaking());
    // Only getters have run since the date changed, so reading alone is enough to store the new
    // day's record.
    EXPECT_EQ(Stored(), R"({"winStreak":0,"todayWinStreakTime":"2024-05-02","todayWinStreakReset":0,"todayWinStreak":0,"todayRewards":[]})");

    // A loss before the event leaves the evening unbroken.
    PinLocal(2024, 5, 3, 17, 59);
    streak()->ResetWinStreak();
    PinLocal(2024, 5, 3, 18);
    EXPECT_TRUE(streak()->IsWinStreaking());
}

TEST_F(WinStreakManagerTest, TheLongStreakCountsAboveLevelTwentyFiveAndALossEndsIt) {
    struct Case {
        int level;
        int streakAfterTwoWins;
    };
    // Level 25 is the last that does not count and 26 the first that does.
    for (const Case& c : std::vector<Case>{{25, 0}, {26, 2}}) {
        SCOPED_TRACE(c.level);
        ResetWorld();
        SetUp();
        PinLocal(2024, 5, 1, 10);  // outside the event: only the long streak moves
        AtLevel(c.level);
        streak()->AddWinStreak();
        streak()->AddWinStreak();
        EXPECT_EQ(streak()->WinStreak(), c.streakAfterTwoWins);
        EXPECT_EQ(streak()->TodayWinStreak(), 0);
        streak()->ResetWinStreak();
        EXPECT_EQ(streak()->WinStreak(), 0);
        // The loss ends the long streak but, at 10:00, does not mark the event of that evening as
        // broken.
        EXPECT_EQ(streak()->TodayWinStreakReset(), 0);
    }
    EXPECT_TRUE(log.Contains("AddWinStreak : IsUnlockTodayWinStreak = False, TodayWinStreakReset = 0, TodayWinStreak = 0"));
}

TEST_F(WinStreakManagerTest, TheRecordIsOneLineOfJsonAndADamagedOneReadsAsNew) {
    engine::KeyValueStore::Main()->SetString(WinStreakManager::PrefsKey,
                                             R"({"winStreak":3,"todayWinStreakTime":"2024-05-01","todayWinStreakReset":0,"todayWinStreak":4,"todayRewards":[]})");
    // The fifth win fills box 5, while winStreak stays at 3 because level 20 is too low for it.
    streak()->AddWinStreak();
    EXPECT_EQ(streak()->GetBoxStatus(5), Box::已完成未领取);
    ASSERT_TRUE(streak()->GetTodayWinStreakReward(5));
    EXPECT_EQ(Stored(), R"({"winStreak":3,"todayWinStreakTime":"2024-05-01","todayWinStreakReset":0,"todayWinStreak":5,"todayRewards":[5]})");
    EXPECT_TRUE(log.Contains("load Prefs = {\"winStreak\":3"));

    ResetWorld();
    SetUp();
    engine::KeyValueStore::Main()->SetString(WinStreakManager::PrefsKey, "{winStreak:");
    // Cleared so that the count below covers only the load of the damaged text, which happens on
    // the first getter call.
    log.Clear();
    EXPECT_EQ(streak()->WinStreak(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_EQ(Stored(), R"({"winStreak":0,"todayWinStreakTime":"2024-05-01","todayWinStreakReset":0,"todayWinStreak":0,"todayRewards":[]})");
}

TEST_F(WinStreakManagerTest, AClaimGrantsItsRowAndACountWithoutARowIsRefused) {
    for (int i = 0; i < 10; ++i) streak()->AddWinStreak();
    PlayerModel* player = PlayerModel::Instance();
    const int coins = player->GetItemCnt(GameItem::Coin);
    const TableTemplateWinstreak* row = TableTemplateWinstreak::DataList[1];
    ASSERT_EQ(row->WinCount, 10);
    ASSERT_TRUE(streak()->GetTodayWinStreakReward(10));
    // Holds as long as the coins are the last entry of the row's RewardList and appear there once.
    EXPECT_EQ(player->GetItemCnt(GameItem::Coin), coins + row->RewardList.back().value);
    EXPECT_EQ(streak()->GetBoxStatus(10), Box::已领取);

    TableTemplates::ResetIndexesForTests();  // the table lost its rows
    EXPECT_FALSE(streak()->GetTodayWinStreakReward(5));
    EXPECT_EQ(log.Count(engine::LogType::Error, "no win_streak row for 5"), 1);
    // A refused claim must not use up the box: it still waits.
    EXPECT_EQ(streak()->GetBoxStatus(5), Box::已完成未领取);
}

TEST_F(WinStreakManagerTest, TheScreensOpenOnlyWhenBuiltAndTheHomeChainShowsEachOnce) {
    EXPECT_FALSE(streak()->OpenTodayWinStreak(false));  // no screen in this build
    EXPECT_TRUE(screens.opened.empty());
    metatest::Build(Name::TodayWinStreak);
    metatest::Build(Name::TrailerTodayWinStreak);

    EXPECT_TRUE(streak()->OpenTodayWinStreak(true));
    EXPECT_FALSE(streak()->OpenTodayWinStreak(true));  // once, while no box waits
    EXPECT_TRUE(streak()->OpenTodayWinStreak(false));  // the Home button always opens
    for (int i = 0; i < 5; ++i) streak()->AddWinStreak();
    // The fifth win completes box 5, and a waiting box lifts the once-only rule.
    EXPECT_TRUE(streak()->OpenTodayWinStreak(true));  // a box waits

    PinLocal(2024, 5, 2, 9);
    // At 09:00 the event is not running, so the trailer screen opens in place of the event's,
    // again once.
    EXPECT_TRUE(streak()->OpenTodayWinStreak(true));
    EXPECT_FALSE(streak()->OpenTodayWinStreak(true));
    // Refused calls leave no entry, so the three openings of the first day and the one trailer are
    // all there is.
    EXPECT_EQ(screens.OpenedNames(), (std::vector<Name>{Name::TodayWinStreak, Name::TodayWinStreak, Name::TodayWinStreak,
                                                       Name::TrailerTodayWinStreak}));
}

}  // namespace
