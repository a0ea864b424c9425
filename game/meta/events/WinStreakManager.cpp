/*
 * Keeps the overall win streak and the day's event streak in one JSON record, and opens the event
 * screens and box rewards built on them. Getters load the record on first use, and those for
 * today's values also reset it when the day has changed; setters save at once. AddWinStreak and
 * ResetWinStreak take in match results, GetBoxStatus derives a box's state from wins and claims,
 * and the time methods work from the hour windows in TodayWinStreakConfigs.
 */
#include "game/meta/MetaScreens.h"
#include "game/meta/events/WinStreakManager.h"

#include <algorithm>
#include <any>

#include "engine/Log.h"
#include "game/data/save/PlayerPrefsSystem.h"
#include "game/data/tables/TableTemplates.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/shop/ShopManager.h"
#include "game/ui/UIDefine.h"

// --- the record ---

WinStreakManager::Prefs& WinStreakManager::Loaded() {
    if (isInit) return _prefs;
    isInit = true;
    // A first run has no stored text, so "{}" is read and leaves the defaults in place.
    const std::string text = PlayerPrefsSystem::Instance()->GetString(PrefsKey, "{}");
    engine::Log::Warning(std::string("load Prefs = ") + text);
    // A damaged text is logged by the reader and reads as the defaults; the next save replaces it.
    _prefs = Prefs{};
    engine::JsonRecord::FromJson(text, _prefs);
    // A record from an earlier day is cleared before anyone sees it. CheckDay and Save use _prefs
    // directly, so they do not come back into Loaded.
    CheckDay();
    return _prefs;
}

void WinStreakManager::Save() {
    const std::string text = engine::JsonRecord::ToJson(_prefs);
    engine::Log::Warning(std::string("Save Prefs = ") + text);
    PlayerPrefsSystem::Instance()->SetString(PrefsKey, text, true);
}

void WinStreakManager::CheckDay() {
    const std::string today = PlayerModel::TodayKey();
    if (_prefs.todayWinStreakTime == today) return;
    // Only the day's values are cleared; winStreak carries over from one day to the next.
    _prefs.todayWinStreak = 0;
    _prefs.todayWinStreakReset = 0;
    _prefs.todayWinStreakTime = today;
    _prefs.todayRewards.clear();
    Save();
}

int WinStreakManager::WinStreak() { return Loaded().winStreak; }

void WinStreakManager::SetWinStreak(int value) {
    Loaded().winStreak = value;
    Save();
}

int WinStreakManager::TodayWinStreak() {
    // The day is checked on every read, so a game left running past midnight starts again from 0.
    CheckWinStreakReset();
    return _prefs.todayWinStreak;
}

void WinStreakManager::SetTodayWinStreak(int value) {
    // Loaded checks the day only on first use. AddWinStreak reads the day's values before it
    // writes, which puts a day change in effect first.
    Loaded().todayWinStreak = value;
    Save();
}

int WinStreakManager::TodayWinStreakReset() {
    CheckWinStreakReset();
    return _prefs.todayWinStreakReset;
}

void WinStreakManager::SetTodayWinStreakReset(int value) {
    Loaded().todayWinStreakReset = value;
    Save();
}

std::shared_ptr<RoleSetting> WinStreakManager::GameRecordRole() { return PlayerModel::Instance()->GameRecordRole(); }

// --- the event ---

bool WinStreakManager::UnlockWinStreak() { return PlayerModel::Instance()->Level() > UnlockLevel; }

// The level itself counts here, while UnlockWinStreak needs a level above its limit.
bool WinStreakManager::IsUnlockTodayWinStreakLevel() { return PlayerModel::Instance()->Level() >= UnlockTodayLevel; }

int WinStreakManager::FindTodayWinStreakIndex() {
    const int hour = DateTime::Now().Hour();
    for (std::size_t i = 0; i < TodayWinStreakConfigs.size(); ++i)
        if (TodayWinStreakConfigs[i].first <= hour && hour < TodayWinStreakConfigs[i].second) return static_cast<int>(i);
    return -1;
}

bool WinStreakManager::IsUnlockTodayWinStreak() { return IsUnlockTodayWinStreakLevel() && FindTodayWinStreakIndex() >= 0; }

// One loss during the event hours makes the reset count non-zero and ends the streaking for the
// rest of the day.
bool WinStreakManager::IsWinStreaking() { return IsUnlockTodayWinStreak() && TodayWinStreakReset() == 0; }

void WinStreakManager::CheckWinStreakReset() {
    Loaded();
    CheckDay();
}

void WinStreakManager::AddWinStreak() {
    if (UnlockWinStreak()) SetWinStreak(WinStreak() + 1);
    const bool running = IsUnlockTodayWinStreak();
    // After a loss in the event, later wins that day no longer raise the event streak, but the
    // wins already made are kept.
    if (running && TodayWinStreakReset() == 0) SetTodayWinStreak(TodayWinStreak() + 1);
    engine::Log::Warning(std::string("AddWinStreak : IsUnlockTodayWinStreak = ") + (running ? "True" : "False") +
                         ", TodayWinStreakReset = " + std::to_string(TodayWinStreakReset()) +
                         ", TodayWinStreak = " + std::to_string(TodayWinStreak()));
}

void WinStreakManager::ResetWinStreak() {
    if (UnlockWinStreak()) SetWinStreak(0);
    // A loss outside the event hours leaves today alone.
    const bool running = IsUnlockTodayWinStreak();
    // The loss is only counted; todayWinStreak is not set back, so boxes already reached can still
    // be claimed.
    if (running) SetTodayWinStreakReset(TodayWinStreakReset() + 1);
    // As the win's line, so that a log shows every loss the event was told of.
    engine::Log::Warning(std::string("ResetWinStreak : IsUnlockTodayWinStreak = ") + (running ? "True" : "False") +
                         ", TodayWinStreakReset = " + std::to_string(TodayWinStreakReset()));
}

// --- boxes ---

WinStreakManager::BoxStatus WinStreakManager::GetBoxStatus(int target) {
    // Wins are compared before claims. With 12 wins the boxes at 5 and 10 are reached and the one
    // at 20 is not.
    if (TodayWinStreak() < target) return BoxStatus::未完成;
    return IsGetTodayWinStreakReward(target) ? BoxStatus::已领取 : BoxStatus::已完成未领取;
}

bool WinStreakManager::IsGetTodayWinStreakReward(int winCnt) {
    CheckWinStreakReset();
    return std::find(_prefs.todayRewards.begin(), _prefs.todayRewards.end(), winCnt) != _prefs.todayRewards.end();
}

// Neither the wins nor an earlier claim is checked here; the caller must do so first, as
// TodayWinStreakUIView::Claim does with GetBoxStatus.
bool WinStreakManager::GetTodayWinStreakReward(int winCnt) {
    const auto& rows = TableTemplateWinstreak::DataList;
    auto row = std::find_if(rows.begin(), rows.end(), [winCnt](const TableTemplateWinstreak* r) { return r->WinCount == winCnt; });
    if (row == rows.end()) {
        // A box is never marked claimed without its reward.
        engine::Log::Error("GetTodayWinStreakReward: no win_streak row for " + std::to_string(winCnt) + " wins");
        return false;
    }
    // The day check comes before the claim is added, since it clears the list when the day has
    // changed.
    CheckWinStreakReset();
    _prefs.todayRewards.push_back(winCnt);
    // The claim is saved before the goods are handed out, so a stop in between cannot lead to a
    // second grant.
    Save();
    // The reward screen grants at its claim; without it the box's goods are granted here.
    if (UIDefine::IsBuilt(UIDefine::Name::GetReward))
        MetaScreens::Open(UIDefine::Name::GetReward, {(*row)->RewardList});
    else
        ShopManager::Instance()->AddItems((*row)->RewardList, "", 1);
    return true;
}

// --- screens and times ---

bool WinStreakManager::OpenTodayWinStreak(bool isCheckFirstOpen) {
    if (!IsUnlockTodayWinStreakLevel()) return false;
    if (FindTodayWinStreakIndex() < 0) {
        // With isCheckFirstOpen the trailer opens by itself once; a call without it opens the
        // trailer each time.
        if (isCheckFirstOpen && isFirstOpenUnStary) return false;
        if (!UIDefine::IsBuilt(UIDefine::Name::TrailerTodayWinStreak)) return false;
        // The flag is set only after the screen is known to be built, so a call that opens nothing
        // does not use up the first opening.
        if (isCheckFirstOpen) isFirstOpenUnStary = true;
        MetaScreens::Open(UIDefine::Name::TrailerTodayWinStreak);
        return true;
    }
    // After the first automatic opening, the screen comes up by itself only while a reached box is
    // still unclaimed.
    if (isCheckFirstOpen && isFirstOpen) {
        const bool waiting = std::any_of(RewardBoxCounts.begin(), RewardBoxCounts.end(),
                                         [this](int count) { return GetBoxStatus(count) == BoxStatus::已完成未领取; });
        if (!waiting) return false;
    }
    if (!UIDefine::IsBuilt(UIDefine::Name::TodayWinStreak)) return false;
    if (isCheckFirstOpen) isFirstOpen = true;
    MetaScreens::Open(UIDefine::Name::TodayWinStreak);
    return true;
}

std::int64_t WinStreakManager::GetTodayWinStreakOverTime(bool isRefresh) {
    const DateTime now = DateTime::Now();
    // Only a refresh moves the stored end. Other calls keep measuring against it, so the time left
    // runs down past the end hour instead of dropping out with the window.
    if (isRefresh) {
        const int index = FindTodayWinStreakIndex();
        if (index >= 0) {
            // The end is today's date at the window's end hour: a window ending at 22 gives 22:00
            // today.
            overWinStreak = DateTime::FromFields(now.Year(), now.Month(), now.Day(), TodayWinStreakConfigs[index].second);
            isOverWinStreak = true;
        } else {
            overWinStreak = DateTime();
            isOverWinStreak = false;
        }
    }
    if (!isOverWinStreak) return 0;
    // Whole seconds, cut toward zero: 1.9 s left gives 1 and half a second gives 0. Well past the
    // end the result is negative.
    return (overWinStreak - now).Ticks() / TimeSpan::TicksPerSecond;
}

bool WinStreakManager::GetTodayWinStreakStartTime(DateTime& startTime) {
    const DateTime now = DateTime::Now();
    for (const auto& [start, end] : TodayWinStreakConfigs) {
        // Only hours are compared, and the first window in table order that passes is taken. When
        // none does, startTime is left as it was.
        if (start < now.Hour()) continue;
        startTime = DateTime::FromFields(now.Year(), now.Month(), now.Day(), start);
        return true;
    }
    return false;
}
