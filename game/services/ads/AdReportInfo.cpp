/*
 * Converts between the ad bridge's JSON text and its structures. Phase turns a report into an
 * AdReportInfo and ToString writes one back under the same keys. Parsing runs with exceptions off,
 * so malformed text ends in a null report or a default value.
 */
#include "game/services/ads/AdReportInfo.h"

#include <nlohmann/json.hpp>

namespace ZqSDK {
namespace {

// A missing or null key leaves the field as it was. Other values that are not strings are kept as
// their JSON text: 12 becomes "12".
void ReadText(const nlohmann::json& j, const char* key, std::optional<std::string>& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    out = it->is_string() ? it->get<std::string>() : it->dump();
}

// Accepts JSON numbers only: a quoted "1.5" is passed over and the field keeps its initial value.
template <class N>
void ReadNumber(const nlohmann::json& j, const char* key, N& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number()) out = it->get<N>();
}

// An absent text is written as null, which ReadText reads back as absent.
void WriteText(nlohmann::json& j, const char* key, const std::optional<std::string>& value) {
    j[key] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace

// The inner pairs each start with a string, so the library builds an object and not an array.
std::string CustomData::ToJson() const { return nlohmann::json{{"userId", userId}, {"customData", customData}}.dump(); }

std::shared_ptr<const AdReportInfo> AdReportInfo::Phase(const std::string& adInfoStr) {
    if (adInfoStr.empty()) return nullptr;
    nlohmann::json j = nlohmann::json::parse(adInfoStr, nullptr, false);
    // Valid JSON of another kind, such as [1], is refused too, because the fields are looked up by
    // key.
    if (j.is_discarded() || !j.is_object()) return nullptr;
    auto info = std::make_shared<AdReportInfo>();
    ReadText(j, "adgroup_name", info->adgroup_name);
    ReadText(j, "adnode_name", info->adnode_name);
    ReadText(j, "countryCode", info->countryCode);
    ReadText(j, "adUnitId", info->adUnitId);
    ReadText(j, "adFormat", info->adFormat);
    ReadNumber(j, "vl_revenue", info->vl_revenue);
    ReadText(j, "networkName", info->networkName);
    ReadNumber(j, "network_firm_id", info->network_firm_id);
    ReadText(j, "networkplacement", info->networkplacement);
    ReadText(j, "mediation", info->mediation);
    ReadNumber(j, "vl_mediation", info->vl_mediation);
    ReadText(j, "custom_data", info->custom_data);
    return info;
}

std::string AdReportInfo::ToString() const {
    nlohmann::json j = nlohmann::json::object();
    WriteText(j, "adgroup_name", adgroup_name);
    WriteText(j, "adnode_name", adnode_name);
    WriteText(j, "countryCode", countryCode);
    WriteText(j, "adUnitId", adUnitId);
    WriteText(j, "adFormat", adFormat);
    j["vl_revenue"] = vl_revenue;
    WriteText(j, "networkName", networkName);
    j["network_firm_id"] = network_firm_id;
    WriteText(j, "networkplacement", networkplacement);
    WriteText(j, "mediation", mediation);
    j["vl_mediation"] = vl_mediation;
    WriteText(j, "custom_data", custom_data);
    return j.dump();
}

// The default covers unreadable text, a non-object and a missing key. With {"a":5}, key "a" gives
// "5" and key "b" the default; a null value gives the text "null".
std::string JsonUtils::GetJsonValue(const std::string& json, const std::string& key, const std::string& defaultValue) {
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return defaultValue;
    auto it = j.find(key);
    if (it == j.end()) return defaultValue;
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace ZqSDK
