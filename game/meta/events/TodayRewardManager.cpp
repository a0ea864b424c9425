/*
 * Decides whether the daily reward popup is due and records what was claimed. CheckTodayReward
 * compares the stored day and claimed ids with the current hour's window and opens the popup
 * through OpemUI; the popup later calls GetReward with the same window. The player record is the
 * lasting state, and rewardIds is a working copy that is rebuilt from it.
 */
#include "game/meta/events/TodayRewardManager.h"

#include <any>

#include "engine/Log.h"
#include "game/data/save/RoleSetting.h"
#include "game/frame/time/DateTime.h"
#include "game/level/models/MatchModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/ui/UIDefine.h"
#include "game/ui/screens/UISignalManager.h"

namespace {

// "1,2," as its ids.
std::vector<std::string> SplitIds(const std::string& ids) {
    std::vector<std::string> parts;
    // For "1,2," the commas at 1 and 3 give "1" and "2"; start then equals the size and the loop
    // ends, so the last comma adds no empty id. An empty text gives no ids.
    for (std::size_t start = 0; start < ids.size();) {
        std::size_t comma = ids.find(',', start);
        if (comma == std::string::npos) comma = ids.size();
        parts.push_back(ids.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

}  // namespace

// Whole minutes only: 1200 gives "20m" and 90 would give "1m".
std::string TodayRewardConfig::RewardTimeStr() const { return std::to_string(rewardTime / 60) + "m"; }

void TodayRewardManager::StartDay(const std::string& today) {
    // The record is changed but not saved here; GetReward saves it after a claim.
    auto role = PlayerModel::Instance()->GameRecordRole();
    role->todayRewardH = -1;
    role->todayRewardTime = today;
    role->todayRewardIds.clear();
    rewardIds.clear();
}

bool TodayRewardManager::CheckTodayReward() {
    PlayerModel* player = PlayerModel::Instance();
    if (MatchModel::Instance()->CheckInfiniteHeart() || !player->IsHeartOpened()) return false;
    const std::string today = PlayerModel::TodayKey();
    const int h = DateTime::Now().Hour();
    auto role = player->GameRecordRole();
    if (today != role->todayRewardTime) {
        StartDay(today);
        // On a new day nothing can be claimed yet, so the id check is skipped.
        return OpemUI(h, GetTodayRewardConfig(h));
    }
    std::optional<TodayRewardConfig> config = GetTodayRewardConfig(h);
    if (!config) return false;
    rewardIds = SplitIds(role->todayRewardIds);
    for (const std::string& id : rewardIds)
        if (id == std::to_string(config->Id)) return false;
    return OpemUI(h, config);
}

std::optional<TodayRewardConfig> TodayRewardManager::GetTodayRewardConfig(int h) const {
    // Both ends count: hour 12 is in the first window and 13 in the second. Together they cover
    // hours 0 to 23.
    for (const TodayRewardConfig& config : configs)
        if (config.minH <= h && h <= config.maxH) return config;
    return std::nullopt;
}

bool TodayRewardManager::OpemUI(int h, const std::optional<TodayRewardConfig>& config) {
    // Without the popup the chain goes on; the window stays claimable for when it comes.
    if (!UIDefine::IsBuilt(UIDefine::Name::TodayReward)) return false;
    engine::Log::Info("OpenUI " + std::to_string(h));
    OpenUICommandParam param;
    param.UIName = UIDefine::Name::TodayReward;
    // Order and types must match what TodayRewardUIView reads: the int at 0 and the optional at 1.
    param.ShowParams = {h, config};
    UISignalManager::Instance()->OpenUISignal.Dispatch(param);
    return true;
}

void TodayRewardManager::GetReward(int /*h*/, const std::optional<TodayRewardConfig>& config) {
    if (!config) return;
    PlayerModel* player = PlayerModel::Instance();
    auto role = player->GameRecordRole();
    // A popup opened before midnight and claimed after it counts for the new day only.
    const std::string today = PlayerModel::TodayKey();
    if (today != role->todayRewardTime) StartDay(today);
    // The window is the one the popup was opened with, so a popup opened at 12 h and claimed at 13
    // h uses up the morning window.
    MatchModel::Instance()->AddInfiniteHeart(config->rewardTime, true);
    role->todayRewardH = DateTime::Now().Hour();
    role->todayRewardTime = today;
    // The claims of the day are those stored; the in-memory list may be from an earlier check.
    rewardIds = SplitIds(role->todayRewardIds);
    rewardIds.push_back(std::to_string(config->Id));
    std::string joined;
    // Each id gets a comma after it, the form SplitIds reads: ids 1 and 2 are stored as "1,2,".
    for (const std::string& id : rewardIds) joined += id + ",";
    role->todayRewardIds = joined;
    // Saved last, so that the hour, the day and the ids are written together.
    player->SaveRole();
}
