#include "game/services/report/GameReportManager.h"

#include "engine/SystemInfo.h"
#include "game/services/analytics/SpriteManager.h"
#include "game/services/analytics/ThinkSDK.h"

void GameReportManager::Init() {
    if (IsInit) return;
    IsInit = true;
    // No advertising id was read yet: the phone id is the token.
    if (usertoken.empty()) usertoken = engine::SystemInfo::Facts().deviceUniqueIdentifier;
    if (ThinkSDK* sdk = ThinkSDK::Instance()) sdk->Init();
    if (SpriteManager* events = SpriteManager::GetSingleton()) events->SendAppActiveEvent(usertoken);
}
