#pragma once
// SEAM: the meta-game and platform services the level models call that have not landed yet
// (shop, ad show rules, win streak, daily reward, the screen stack's popup count, analytics,
// the report and user-report clients). Each call goes to its owner once that code is merged;
// until then whoever owns the service (the boot, a test) fills these in. An unset hook does
// nothing and reads as false, 0 or empty.
#include <functional>
#include <map>
#include <optional>
#include <string>

class MetaSeams {
public:
    // ShopManager
    static inline std::function<bool()> IsBuyRemoveAD;
    static inline std::function<void()> CheckSpecial;
    static inline std::function<bool()> ShopIsInit;
    static inline std::function<int()> ShopGiftID1;
    static inline std::function<int()> ShopGiftID2;
    static inline std::function<bool()> HaveBuyGift1;
    static inline std::function<bool()> HaveBuyGift2;
    // ShopManager::GetSpecialTime: seconds left of the special-offer period.
    static inline std::function<int()> SpecialTime;
    // ShopManager::OpenBuyRemoveADS(source): the ad-removal offer.
    static inline std::function<void(const std::string&)> OpenBuyRemoveADS;
    // BlockManager::UserTagInfo->payTotal: none until the user report has answered.
    static inline std::function<std::optional<int>()> UserReportPayTotal;
    // WinStreakManager::IsWinStreaking, WinStreakManager::OpenTodayWinStreak(first-open check):
    // whether the event or its trailer popup opened.
    static inline std::function<bool()> IsWinStreaking;
    static inline std::function<bool(bool)> OpenTodayWinStreak;
    // WinStreakManager::CheckWinStreakReset: ends a streak whose day has passed.
    static inline std::function<void()> CheckWinStreakReset;
    // WinStreakManager::AddWinStreak, WinStreakManager::ResetWinStreak: a won and a lost level.
    static inline std::function<void()> AddWinStreak;
    static inline std::function<void()> ResetWinStreak;
    // TodayRewardManager::CheckTodayReward: whether the daily-reward popup opened.
    static inline std::function<bool()> CheckTodayReward;
    // GameReportManager::Init(first install)
    static inline std::function<void(bool)> GameReportInit;
    // ZorrelDefine::SetServerUrl, BlockManager::Init
    static inline std::function<void(const std::string&)> SetServerUrl;
    static inline std::function<void()> BlockManagerInit;
    // BlockManager::DoUserReport: the user report, run when the device id, the activation or
    // the IP information becomes known.
    static inline std::function<void()> DoUserReport;

    // The hook's answer, or the neutral value when unset.
    static bool Ask(const std::function<bool()>& hook) { return hook && hook(); }
    static int Count(const std::function<int()>& hook) { return hook ? hook() : 0; }
    static void Run(const std::function<void()>& hook) {
        if (hook) hook();
    }
    static void ResetForTests();
};
