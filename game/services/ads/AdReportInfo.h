#pragma once
// What passes over the native ad boundary besides the type names: the custom data of a load
// request, and the ad information each callback carries as JSON text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ZqSDK {

struct CustomData {
    std::string userId;
    std::string customData;
    // A JSON object whose keys are the field names.
    std::string ToJson() const;
};

struct AdReportInfo {
    // Missing keys keep these defaults; a null text reads as nothing.
    std::optional<std::string> adgroup_name;
    std::optional<std::string> adnode_name;
    std::optional<std::string> countryCode;
    std::optional<std::string> adUnitId;
    std::optional<std::string> adFormat;
    double vl_revenue = 0;
    std::optional<std::string> networkName;
    std::int32_t network_firm_id = 0;
    std::optional<std::string> networkplacement;
    std::optional<std::string> mediation;
    std::int32_t vl_mediation = 0;
    std::optional<std::string> custom_data;

    // Null for a text that is empty or no JSON object.
    static std::shared_ptr<const AdReportInfo> Phase(const std::string& adInfoStr);
    // The record written back as JSON text.
    std::string ToString() const;
};
using AdInfo = std::shared_ptr<const AdReportInfo>;

class JsonUtils {
public:
    // The value under the key as text, or the default when the text is no JSON object or
    // lacks the key.
    static std::string GetJsonValue(const std::string& json, const std::string& key, const std::string& defaultValue);
};

}  // namespace ZqSDK
