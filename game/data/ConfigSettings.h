#pragma once
// Keys of outside services that the shipped configs carry. The value in the config file is the
// default; a setting of the same name in the environment (read once, on first use) replaces it
// when a config is read. These are secrets: nothing may log them.
#include <functional>
#include <string>
#include <string_view>

class ConfigSettings {
public:
    // The setting names, one per secret config field.
    static constexpr const char* SocialAppSecret = "TILEGAME_SOCIAL_APP_SECRET";
    static constexpr const char* MediationKey = "TILEGAME_MEDIATION_KEY";
    static constexpr const char* AnalyticsKey = "TILEGAME_ANALYTICS_KEY";
    static constexpr const char* AttributionKey = "TILEGAME_ATTRIBUTION_KEY";
    static constexpr const char* ChannelRegKey = "TILEGAME_CHANNEL_REG_KEY";

    // Replaces `field` by the setting's value when the setting is given and not empty.
    static void Apply(const char* setting, std::string& field);

    // Reads the settings again through `lookup` (the environment when empty).
    static void Load(const std::function<const char*(const char*)>& lookup);
    static void ResetForTests();
};
