#pragma once
// The two win counts and the daily evening event built on one of them. The long streak counts
// wins above level 25 and a loss resets it. Today's streak counts the wins inside the event
// (18:00 to 22:00 local time, from level 20); while it runs unbroken, levels start without a
// heart, and 5, 10, 20 and 30 wins each earn a box. The first loss inside the event breaks the
// day. The state is one JSON record in the key-value store, reset on the first use of a day.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/JsonRecord.h"
#include "game/core/Singleton.h"
#include "game/frame/time/DateTime.h"

class RoleSetting;

class WinStreakManager : public ComponentSingleton<WinStreakManager> {
public:
    static constexpr int UnlockTodayLevel = 20;
    static constexpr int UnlockLevel = 25;
    static constexpr std::array<int, 4> RewardBoxCounts{5, 10, 20, 30};
    static constexpr std::array<std::pair<int, int>, 1> TodayWinStreakConfigs{{{18, 22}}};
    static constexpr const char* PrefsKey = "TodayWinStreakPrefs";

    enum class BoxStatus { 未完成 = 0, 已完成未领取 = 1, 已领取 = 2 };

    struct Prefs {
        int winStreak = 0;
        std::string todayWinStreakTime;
        int todayWinStreakReset = 0;
        int todayWinStreak = 0;
        std::vector<int> todayRewards;

        static auto JsonFields() {
            using engine::JsonField;
            return std::make_tuple(JsonField("winStreak", &Prefs::winStreak),
                                   JsonField("todayWinStreakTime", &Prefs::todayWinStreakTime),
                                   JsonField("todayWinStreakReset", &Prefs::todayWinStreakReset),
                                   JsonField("todayWinStreak", &Prefs::todayWinStreak),
                                   JsonField("todayRewards", &Prefs::todayRewards));
        }
    };

    int WinStreak();
    void SetWinStreak(int value);
    int TodayWinStreak();
    void SetTodayWinStreak(int value);
    int TodayWinStreakReset();
    void SetTodayWinStreakReset(int value);

    bool UnlockWinStreak();
    bool IsUnlockTodayWinStreakLevel();
    int FindTodayWinStreakIndex();
    // The event runs now for this player.
    bool IsUnlockTodayWinStreak();
    // The event runs and today's streak is unbroken: level starts spend no heart.
    bool IsWinStreaking();

    void CheckWinStreakReset();
    void AddWinStreak();
    void ResetWinStreak();

    BoxStatus GetBoxStatus(int target);
    bool IsGetTodayWinStreakReward(int winCnt);
    // Claims a box; the caller checks first that it waits to be claimed. False (logged) when the
    // win-streak table has no row for the count: the box stays claimable.
    bool GetTodayWinStreakReward(int winCnt);
    // Opens the event screen or its trailer; true when one opened.
    bool OpenTodayWinStreak(bool isCheckFirstOpen);
    // Seconds until the running event ends; 0 when none runs (as of the last refresh).
    std::int64_t GetTodayWinStreakOverTime(bool isRefresh);
    std::pair<int, int> GetTrailerTime() const { return TodayWinStreakConfigs[0]; }
    std::shared_ptr<RoleSetting> GameRecordRole();
    bool GetTodayWinStreakStartTime(DateTime& startTime);

    bool isFirstOpen = false;
    bool isFirstOpenUnStary = false;
    bool isOverWinStreak = false;
    DateTime overWinStreak;

private:
    Prefs& Loaded();
    void Save();
    // Today's fields belong to today; the first use of a new day clears them.
    void CheckDay();

    Prefs _prefs;
    bool isInit = false;
};
