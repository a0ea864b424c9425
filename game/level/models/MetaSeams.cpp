#include "game/level/models/MetaSeams.h"

#include "game/services/analytics/AnalyticsTool.h"

void MetaSeams::Event(const std::string& name, const std::map<std::string, std::string>& properties) {
    if (SendEvent) {
        SendEvent(name, properties);
        return;
    }
    AnalyticsTool::Table table = AnalyticsTool::Table::object();
    for (const auto& [key, value] : properties) table[key] = value;
    AnalyticsTool::EventBuild(name, table);
}

void MetaSeams::ResetForTests() {
    IsBuyRemoveAD = {};
    OpenBuyRemoveADS = {};
    CheckSpecial = {};
    ShopIsInit = {};
    ShopGiftID1 = {};
    ShopGiftID2 = {};
    HaveBuyGift1 = {};
    HaveBuyGift2 = {};
    SpecialTime = {};
    IsWinStreaking = {};
    OpenTodayWinStreak = {};
    CheckWinStreakReset = {};
    AddWinStreak = {};
    ResetWinStreak = {};
    ReportScore = {};
    GameReportGuideFinish = {};
    CheckTodayReward = {};
    SendEvent = {};
    GameReportInit = {};
    NotificationsInit = {};
    GameReportGetDeviceId = {};
}
