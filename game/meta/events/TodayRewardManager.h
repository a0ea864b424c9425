#pragma once
// The daily reward: infinite hearts offered once in the morning window (0 to 12 h local time)
// and once in the afternoon window (13 to 24 h), to players who use hearts and have no
// infinite hearts running. The claimed windows of the day live in the player record.
#include <optional>
#include <string>
#include <vector>

#include "game/core/Singleton.h"

struct TodayRewardConfig {
    int Id = 0;
    int minH = 0;
    int maxH = 0;
    int rewardTime = 0;  // seconds of infinite hearts

    // "20m" for 1200 seconds.
    std::string RewardTimeStr() const;
};

class TodayRewardManager : public Singleton<TodayRewardManager> {
public:
    const std::vector<TodayRewardConfig> configs{{1, 0, 12, 1200}, {2, 13, 24, 1200}};
    std::vector<std::string> rewardIds;

    // True when it opened the daily-reward popup.
    bool CheckTodayReward();
    std::optional<TodayRewardConfig> GetTodayRewardConfig(int h) const;
    // False when the popup is not part of this build.
    bool OpemUI(int h, const std::optional<TodayRewardConfig>& config);
    // Grants the window's hearts and records the claim; nothing without a window.
    void GetReward(int h, const std::optional<TodayRewardConfig>& config);

private:
    friend class Singleton<TodayRewardManager>;
    TodayRewardManager() = default;

    // Clears the claims of an earlier day.
    void StartDay(const std::string& today);
};
