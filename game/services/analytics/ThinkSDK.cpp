/*
 * Starts the analytics SDK and is the gate that events pass through. Init identifies the player,
 * installs the super properties and only then opens the gate with isInited; ordinary events before
 * that are dropped. An ordinary event is normalised, unpacked if it is an ad event, given the user
 * token and then tracked. First-time events take a shorter path of their own. The super properties
 * are one static table, changed in place and handed to the SDK again as a whole.
 */
#include "game/services/analytics/ThinkSDK.h"

#include "engine/Application.h"
#include "engine/SystemInfo.h"
#include "game/data/ConfigManager.h"
#include "game/data/Configs.h"
#include "game/data/save/RoleSetting.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/log/LogManager.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/report/GameReportManager.h"
#include "platform/sdk/Analytics.h"

namespace {

// Returns a copy, or default-built constants when the configuration is not available, so callers
// need no null check.
GameConstantsConfig Constants() {
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    auto constants = configs ? configs->GetConfig<GameConstantsConfig>() : nullptr;
    return constants ? *constants : GameConstantsConfig{};
}

std::string PhoneId() { return engine::SystemInfo::Facts().deviceUniqueIdentifier; }

std::string UserToken() {
    GameReportManager* report = GameReportManager::Instance();
    return report ? report->usertoken : std::string();
}

}  // namespace

namespace {
ThinkSDK::Table g_superProperties;  // null until first used
}

// Built on first use because the app code comes from the configuration, so the first call belongs
// after that is loaded. The code is not read again until the table is reset.
ThinkSDK::Table& ThinkSDK::SuperProperties() {
    if (g_superProperties.is_null()) {
        g_superProperties = Table::object();
        g_superProperties["appcode"] = Constants().ANALYTICS_KEY;
    }
    return g_superProperties;
}

// Works on a copy and leaves the caller's table alone. A nested object {"b":1} becomes that same
// text; a table that is not an object gives an empty one.
ThinkSDK::Table ThinkSDK::Normalised(const Table& properties) {
    Table copy = Table::object();
    if (!properties.is_object()) return copy;
    for (const auto& [key, value] : properties.items()) {
        if (value.is_string() || value.is_boolean() || value.is_number() || value.is_array())
            copy[key] = value;
        else if (value.is_null())
            copy[key] = "";
        else
            copy[key] = value.dump();
    }
    return copy;
}

void ThinkSDK::Init() {
    isInited = false;
    GameConstantsConfig constants = Constants();
    ThinkAppID = constants.ANALYTICS_ID;
    ThinkURL = constants.ANALYTICS_URL;
    sdk::Analytics::Start(ThinkAppID, ThinkURL);
    // The ids go into the log only where the log may carry identifiers.
    if (LogManager::Instance()->IdentifiersAllowed())
        LogManager::LogWarning("ThinkSDK Inited:tkDeviceId: ", sdk::Analytics::DeviceId(), ",myDeviceId: ", PhoneId());
    else
        LogManager::LogWarning("ThinkSDK Inited");
    sdk::Analytics::Identify(PhoneId());
    ThinkAccountID = constants.ANALYTICS_KEY + "@" + PhoneId();
    sdk::Analytics::Login(ThinkAccountID);
    // Set before automatic tracking is switched on, so that automatic events find these properties
    // in place.
    sdk::Analytics::SetSuperProperties(SuperProperties());
    sdk::Analytics::EnableAutoTrack(1 | 2 | 16 | 32);
    // Must precede APP_Open below, which SendAnalyticsEvent would otherwise drop.
    isInited = true;
    SetDynamicProperty();
    SendAnalyticsEvent("APP_Open", Table());
}

void ThinkSDK::SetDynamicProperty() {
    sdk::Analytics::SetSuperProperties(SuperProperties());
    sdk::Analytics::SetUserProperties(DynamicSuperProperties);
}

// A level given before Init is not remembered; the caller has to set it again afterwards.
void ThinkSDK::SetLevelProperty(int level) {
    if (!isInited) return;
    SuperProperties()["vl_level"] = level;
    sdk::Analytics::SetSuperProperties(SuperProperties());
}

void ThinkSDK::SendAnalyticsEvent(const std::string& eventName, const Table& properties) {
    if (!isInited) return;
    LogManager::Log("ThinkSDK SendAnalyticsEvent: ", eventName);
    Table table = Normalised(properties);
    std::string name = eventName;
    if (name.find("AD_") != std::string::npos) {
        std::string adType = "NONE";
        if (table.contains("adtype")) {
            const Table& v = table["adtype"];
            adType = v.is_string() ? v.get<std::string>() : v.dump();
        }
        // The presence of adunit decides on the suffix, its value does not: AD_Show with adtype
        // Reward becomes AD_Show_Reward, and without an adtype AD_Show_NONE.
        if (table.contains("adunit")) name += "_" + adType;
        if (table.contains("adInfoStr")) {
            const Table& v = table["adInfoStr"];
            // Parsing with exceptions off yields a discarded value for malformed text, which the
            // object check below catches. The reference v must not be used once the merge starts,
            // since adding members can move the table's storage.
            Table info = Table::parse(v.is_string() ? v.get<std::string>() : v.dump(), nullptr, false);
            if (!info.is_object()) {
                LogManager::LogError("ThinkSDK adInfoStr is not an ad record; event dropped: ", name);
                return;
            }
            // Scales a numeric revenue by 100, so 0.5 is sent as 50; a revenue in text form is
            // left as it is.
            if (info.contains("publisher_revenue") && info["publisher_revenue"].is_number())
                info["publisher_revenue"] = info["publisher_revenue"].get<double>() * 100;
            info["mPkgName"] = engine::Application::Identifier();
            info["toponAppId"] = ThinkAppID;
            // Lifts the ad record's members to the top level. Keys the event already has win, and
            // this also holds for the two added just above. A null becomes the text "null" here,
            // unlike the empty text in Normalised.
            for (const auto& [key, member] : info.items()) {
                if (table.contains(key)) continue;
                if (member.is_null())
                    table[key] = "null";
                else if (member.is_object() || member.is_array())
                    table[key] = member.dump();
                else
                    table[key] = member;
            }
            table.erase("adInfoStr");
        }
    }
    // Set after the merge, so it replaces any user_token from the event or the ad record.
    table["user_token"] = UserToken();
    sdk::Analytics::DebugLog("Send Event:" + name + ", dic:" + table.dump());
    if (name == "APP_Open" || name == "APP_Active") {
        Table user = Table::object();
        user["version"] = engine::Application::Version();
        user["language"] = engine::SystemInfo::Facts().systemLanguage;
        sdk::Analytics::SetUserProperties(user);
    }
    if (name == "Level_Up") {
        Table user = Table::object();
        // Taken from the player model, not from the event's vl_level.
        user["level"] = PlayerModel::Instance()->Level();
        sdk::Analytics::SetUserProperties(user);
    }
    sdk::Analytics::Track(name, table);
}

void ThinkSDK::SendFirstEvent(const std::string& eventName, const std::string& firstCheckId, const Table& properties) {
    Table table = Normalised(properties);
    if (eventName == "APP_Active") {
        PlayerModel* player = PlayerModel::Instance();
        Table user = Table::object();
        user["NoActionUser"] = GameReportManager::Instance()->HaveNoActionUser();
        user["user_channel"] = "default";
        std::string country = player->CountryCode();
        // An unknown country falls back to the device region here, but first_country below is set
        // only from a known one.
        user["country"] = country.empty() ? engine::SystemInfo::Facts().systemRegion : country;
        user["appcode"] = Constants().ANALYTICS_KEY;
        sdk::Analytics::SetUserProperties(user);
        if (!country.empty()) sdk::Analytics::SetUserPropertiesOnce(Table{{"first_country", country}});
        // Recorded only while the player is still at level 1.
        if (player->Level() == 1) sdk::Analytics::SetUserPropertiesOnce(Table{{"first_version", engine::Application::Version()}});
    }
    sdk::Analytics::TrackFirst(eventName, table, firstCheckId);
}

void ThinkSDK::ResetForTests() {
    ThinkAppID.clear();
    ThinkURL.clear();
    ThinkAccountID.clear();
    // A null table makes the next SuperProperties call build it afresh.
    g_superProperties = Table();
}
