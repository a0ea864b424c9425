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
    ReportScore = {};
    GameReportGuideFinish = {};
    SendEvent = {};
    GameReportInit = {};
    NotificationsInit = {};
    GameReportGetDeviceId = {};
}
