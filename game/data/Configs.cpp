/*
 * Lets environment settings replace secret fields once a config is read, and derives two values
 * from stored fields.
 */
#include "game/data/Configs.h"

#include "game/core/StringUtils.h"
#include "game/data/ConfigSettings.h"
#include "game/frame/ClientSDKManager.h"

void ClientConfig::OnAfterDeserialize() { ConfigSettings::Apply(ConfigSettings::SocialAppSecret, SocialAppSecret); }

float ClientGameConfig::HallCameraAmendFieldOfView() const {
    ClientSDKManager* hub = ClientSDKManager::Instance();
    float diff = hub && hub->ScreenDevice ? hub->ScreenDevice->ScreenRatioDiff() : 0.0f;
    // A ratio difference of 0.2 adds 2, so 50 becomes 52; without a hub or device 50 stays.
    return HallCameraFieldOfView + diff * 10;
}

std::vector<std::int32_t> GameConstantsConfig::ActorLevelGolds() const {
    // The caller gets its own list; changing it leaves the config text alone.
    return StringUtils::ToIntArray(ActorLevelGoldCount, "|");
}

void GameConstantsConfig::OnAfterDeserialize() {
    ConfigSettings::Apply(ConfigSettings::MediationKey, MEDIATION_KEY);
    ConfigSettings::Apply(ConfigSettings::AnalyticsKey, ANALYTICS_KEY);
    ConfigSettings::Apply(ConfigSettings::AttributionKey, ATTRIBUTION_KEY);
}

void ChannelConfig::OnAfterDeserialize() { ConfigSettings::Apply(ConfigSettings::ChannelRegKey, FeiDouThirdRegKey); }
