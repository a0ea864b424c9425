#include "game/data/Configs.h"

#include "game/core/StringUtils.h"
#include "game/data/ConfigSettings.h"

void ClientConfig::OnAfterDeserialize() { ConfigSettings::Apply(ConfigSettings::SocialAppSecret, SocialAppSecret); }

std::vector<std::int32_t> GameConstantsConfig::ActorLevelGolds() const {
    return StringUtils::ToIntArray(ActorLevelGoldCount, "|");
}

void GameConstantsConfig::OnAfterDeserialize() {
    ConfigSettings::Apply(ConfigSettings::MediationKey, MEDIATION_KEY);
    ConfigSettings::Apply(ConfigSettings::AnalyticsKey, ANALYTICS_KEY);
    ConfigSettings::Apply(ConfigSettings::AttributionKey, ATTRIBUTION_KEY);
}

void ChannelConfig::OnAfterDeserialize() { ConfigSettings::Apply(ConfigSettings::ChannelRegKey, FeiDouThirdRegKey); }
