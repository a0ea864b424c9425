#include "game/services/report/GameReportManager.h"

#include "game/services/analytics/SpriteManager.h"
#include "game/services/analytics/ThinkSDK.h"

void GameReportManager::Init() {
    if (ThinkSDK* sdk = ThinkSDK::Instance()) sdk->Init();
    if (SpriteManager* events = SpriteManager::GetSingleton()) events->SendAppActiveEvent(usertoken);
}
