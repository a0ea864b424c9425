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
    // GameGPManager::ReportScore: the player's level to the leaderboard.
    static inline std::function<void()> ReportScore;
    // GameReportManager::GuideFinish: the first level was completed.
    static inline std::function<void()> GameReportGuideFinish;
    // The ad layer's events: unset, they go to the analytics builder as text properties.
    static inline std::function<void(const std::string&, const std::map<std::string, std::string>&)> SendEvent;
    // GameReportManager::Init(first install)
    static inline std::function<void(bool)> GameReportInit;
    // GooglePlayNotificationManager::Init
    static inline std::function<void()> NotificationsInit;
    // GameReportManager::GetDeviceId: the advertising id or the device id becomes the game's.
    static inline std::function<void()> GameReportGetDeviceId;

    // The hook's answer, or the neutral value when unset.
    static bool Ask(const std::function<bool()>& hook) { return hook && hook(); }
    static int Count(const std::function<int()>& hook) { return hook ? hook() : 0; }
    static void Run(const std::function<void()>& hook) {
        if (hook) hook();
    }
    static void Event(const std::string& name, const std::map<std::string, std::string>& properties = {});

    static void ResetForTests();
};
