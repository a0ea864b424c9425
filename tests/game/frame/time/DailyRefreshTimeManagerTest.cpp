/*
 * Checks that actions registered for a time of day run in the first tick at or after that time,
 * once for each passing. A test pins the device clock, builds the game clock and the manager on it
 * with Make, and then alternates time steps with ticks. The order matters: the zone has to be set
 * before a local time is pinned, and the clock is built from the pinned time. The last argument of
 * AddObserver is the stamp of the last refresh, so 0 makes an observer due at the next tick.
 */
#include "game/frame/time/DailyRefreshTimeManager.h"

#include <stdexcept>

#include "tests/game/frame/time/ClockFixture.h"

namespace {

class DailyRefreshTimeManagerTest : public ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        guids.Init();
        // POSIX zones count westward, so "CST-8" lies eight hours ahead of UTC.
        UseZone("CST-8");
    }
    // Moves the device clock on and ticks the manager once.
    void After(float seconds) {
        Runtime().Step(seconds);
        daily->Tick();
    }
    // The name the n-th observer of a fresh generator gets.
    static std::string ObserverName(unsigned n) { return std::to_string((7u << 24) | n); }

    // The clock comes first because the manager is built on it. The order of the members below
    // also destroys the manager before the clock and the generator.
    void Make() {
        clock = std::make_unique<SystemTimeManager>();
        daily = std::make_unique<DailyRefreshTimeManager>(*clock, guids);
    }

    GuidGenerator guids;
    std::unique_ptr<SystemTimeManager> clock;
    std::unique_ptr<DailyRefreshTimeManager> daily;
    int runs = 0;
    DailyRefreshTimeManager::Action Count() {
        return [this] { ++runs; };
    }
};

TEST_F(DailyRefreshTimeManagerTest, IdleWithoutObservers) {
    PinLocal(2026, 3, 10, 10);
    Make();
    After(1);
    EXPECT_EQ(daily->GetNextRefreshIntervalTime(ObserverName(1)), SystemTimeManager::InvalidTime);
    daily->OnLoadTable();
}

TEST_F(DailyRefreshTimeManagerTest, AnActionRunsFirstAtTheNextRefreshMoment) {
    PinLocal(2026, 3, 10, 10);
    Make();
    // At 10:00 today's 05:00 has gone by. Without a stamp of a last refresh it does not count as
    // missed, and the first run is due tomorrow.
    daily->AddObserver("05:00:00", Count());
    After(0.5f);
    After(14 * 3600.0f);        // midnight
    After(5 * 3600.0f - 1.5f);  // 04:59:59
    EXPECT_EQ(runs, 0);
    After(1);
    EXPECT_EQ(runs, 1);
    After(1);
    // Leaves the clock at 04:00:01, an hour short of the next refresh.
    After(23 * 3600.0f);
    EXPECT_EQ(runs, 1);
    After(3600);  // 05:00:01 the day after
    EXPECT_EQ(runs, 2);
}

TEST_F(DailyRefreshTimeManagerTest, AZeroObserverRunsAcrossMidnight) {
    PinLocal(2026, 3, 10, 23, 59, 59);
    Make();
    daily->AddZeroObserver(Count());
    After(0.5f);
    EXPECT_EQ(runs, 0);
    // Lands exactly on midnight: the moment itself already counts as reached.
    After(0.5f);  // 00:00:00.000
    EXPECT_EQ(runs, 1);
    After(0.5f);
    EXPECT_EQ(runs, 1);
}

TEST_F(DailyRefreshTimeManagerTest, AMissedMomentRunsOnceAtTheNextTick) {
    PinLocal(2026, 3, 10, 10);
    Make();
    // With the last refresh two days back, the 05:00 of the 9th and of the 10th were both missed.
    // They are made up by a single run, which waits for the tick and does not happen inside
    // AddObserver.
    daily->AddObserver("05:00", Count(), clock->ServerTime() - 2 * SystemTimeManager::MilliSecondsPerDay);
    EXPECT_EQ(runs, 0);
    After(0.1f);
    EXPECT_EQ(runs, 1);
    After(0.1f);
    EXPECT_EQ(runs, 1);
}

TEST_F(DailyRefreshTimeManagerTest, LogoutDropsTheActionsAndKeepsTheObservers) {
    PinLocal(2026, 3, 10, 23);
    Make();
    daily->AddZeroObserver(Count());
    EXPECT_EQ(daily->GetNextRefreshIntervalTime(ObserverName(1)), 3600);
    daily->OnHumanLogout();
    // Passes midnight to 01:00. The action is gone, but the observer still moves on to the
    // following midnight, 23 hours away.
    After(7200);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(daily->GetNextRefreshIntervalTime(ObserverName(1)), 23 * 3600);  // from 01:00
    daily->AddObserver("00:30", Count(), 0);
    After(1);
    EXPECT_EQ(runs, 1);
}

TEST_F(DailyRefreshTimeManagerTest, AnActionMayChangeTheObserversDuringTheTick) {
    PinLocal(2026, 3, 10, 10);
    Make();
    daily->AddObserver(
        "05:00",
        [&] {
            // Runs in the middle of the walk and takes away the action of the second observer,
            // which was due in this same tick.
            daily->OnHumanLogout();
            for (int i = 0; i < 8; ++i) daily->AddObserver("06:00", Count(), 0);
        },
        0);
    daily->AddObserver("05:00", Count(), 0);
    After(1);
    EXPECT_EQ(runs, 8);  // the new observers come later in the walk; the dropped action does not run
    After(1);
    EXPECT_EQ(runs, 8);
}

TEST_F(DailyRefreshTimeManagerTest, RegistrationNeedsASetClockAndATime) {
    PinLocal(2026, 3, 10, 10);
    Make();
    clock->SetServerTime(SystemTimeManager::InvalidTime);
    daily->AddObserver("05:00", Count(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error, "服务器时间未初始化"), 1);
    clock->SetServerTime(clock->StartTime());  // set again: an observer would now run
    After(1);
    // The stamp 0 would have made the observer due at once, so no run, together with the unknown
    // name below, shows that the refused registration stored nothing.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(daily->GetNextRefreshIntervalTime(ObserverName(1)), SystemTimeManager::InvalidTime);
    EXPECT_THROW(daily->AddObserver("five", Count()), std::invalid_argument);
}

TEST_F(DailyRefreshTimeManagerTest, AThrowingActionRunsAgainNextTick) {
    PinLocal(2026, 3, 10, 10);
    Make();
    int calls = 0;
    daily->AddObserver(
        "05:00",
        [&] {
            if (++calls == 1) throw std::runtime_error("broke");
        },
        0);
    daily->AddObserver("05:00", Count(), 0);
    // Steps and ticks apart, so that the expected exception can come from the tick alone.
    Runtime().Step(0.1f);
    EXPECT_THROW(daily->Tick(), std::runtime_error);
    EXPECT_EQ(runs, 0);
    After(0.1f);
    // The first observer is not marked as refreshed when its action throws, so it is called again.
    // The second one, not reached before, gets its run now.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(runs, 1);
}

TEST_F(DailyRefreshTimeManagerTest, TheRefreshInsideTheSkippedHourRunsAfterTheSpringChange) {
    // Replaces the zone from SetUp. The rule moves the clock on at 02:00 on the second Sunday of
    // March, which is the 8th in 2026.
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    PinLocal(2026, 3, 7, 12);
    Make();
    daily->AddObserver("02:30:00", Count());
    After(13 * 3600.0f + 59 * 60 + 59);  // 01:59:59 EST
    EXPECT_EQ(runs, 0);
    After(1);  // 03:00:00 EDT
    // The local clock did not show 02:30 that day. Jumping from 01:59:59 to 03:00:00 passes it,
    // and that is enough for the run.
    EXPECT_EQ(runs, 1);
    After(3600);
    EXPECT_EQ(runs, 1);
}

TEST_F(DailyRefreshTimeManagerTest, CentreServerTwinStartsThreeSecondsAfterMidnight) {
    PinLocal(2026, 3, 10, 10);
    CentreServerSystemTimeManager centreClock;
    CentreServerDailyRefreshTimeManager centre(centreClock, guids);
    centre.AddZeroObserver(Count(), Stamp(2026, 3, 8));
    std::string name = ObserverName(1);
    EXPECT_EQ(centre.GetNextRefreshTime(name), Stamp(2026, 3, 10, 0, 0, 3));
    // Two different answers: the moment still owed is 00:00:03 today, while the interval counts
    // from 10:00 to the next one, 14 hours and 3 seconds away.
    EXPECT_EQ(centre.GetNextRefreshIntervalTime(name), 14 * 3600 + 3);
    centre.Tick();
    EXPECT_EQ(runs, 1);
    // Once the owed moment has been dealt with, the name reads the same as one that was not
    // registered.
    EXPECT_EQ(centre.GetNextRefreshTime(name), SystemTimeManager::InvalidTime);
    EXPECT_EQ(centre.GetNextRefreshTime("nobody"), SystemTimeManager::InvalidTime);
}

}  // namespace
