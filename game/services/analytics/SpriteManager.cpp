#include "game/services/analytics/SpriteManager.h"

#include "platform/sdk/Analytics.h"

void SpriteManager::SendRemoteConfigFailedEvent(const std::string& source) {
    sdk::Analytics::Track("RemoteConfgFailed", {{"source", source}});
}
