#pragma once
// The builder every game event and ad event goes through: a property table, copied, handed to
// the analytics wrapper.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class AnalyticsTool {
public:
    using Table = nlohmann::ordered_json;

    static AnalyticsTool inst;

    // The shared table, cleared.
    Table& GetTempDic();
    static void EventBuild(const std::string& eventType, const Table& table);
    // Texts read as key, value, key, value; an odd count sends nothing.
    static void EventBuild(const std::string& eventType, const std::vector<std::string>& eventParams);
    static void EventBuild(const std::string& eventType);

private:
    Table tempDictionary = Table::object();
};
