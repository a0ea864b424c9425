/*
 * Turns a table, a flat list of texts or a bare name into one ThinkSDK call, and lends out a
 * single scratch table.
 */
#include "game/services/analytics/AnalyticsTool.h"

#include "game/services/analytics/ThinkSDK.h"

AnalyticsTool AnalyticsTool::inst;

// Empties what an earlier caller still refers to, so fill and send before asking again.
AnalyticsTool::Table& AnalyticsTool::GetTempDic() {
    tempDictionary = Table::object();
    return tempDictionary;
}

void AnalyticsTool::EventBuild(const std::string& eventType, const Table& table) {
    Table copy = table.is_object() ? table : Table::object();
    if (ThinkSDK* sdk = ThinkSDK::Instance()) sdk->SendAnalyticsEvent(eventType, copy);
}

void AnalyticsTool::EventBuild(const std::string& eventType, const std::vector<std::string>& eventParams) {
    if (eventParams.size() % 2 != 0) return;
    Table& table = inst.GetTempDic();
    // {"source", "shop"} becomes source = "shop"; a repeated key keeps its last value.
    for (std::size_t i = 0; i < eventParams.size(); i += 2) table[eventParams[i]] = eventParams[i + 1];
    EventBuild(eventType, table);
}

void AnalyticsTool::EventBuild(const std::string& eventType) {
    if (ThinkSDK* sdk = ThinkSDK::Instance()) sdk->SendAnalyticsEvent(eventType, Table());
}
