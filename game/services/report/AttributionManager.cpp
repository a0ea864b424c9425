#include "game/services/report/AttributionManager.h"

#include "engine/Log.h"
#include "game/data/ConfigManager.h"
#include "game/data/Configs.h"
#include "game/data/save/RoleSetting.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/time/DateTime.h"
#include "game/level/models/PlayerModel.h"
#include "platform/sdk/Attribution.h"

namespace com::quenn::game {

void AttributionManager::Init() {
    engine::Log::Warning("Attribution : Init called");
    PlayerModel* player = PlayerModel::Instance();
    auto role = player->GameRecordRole();
    if (!role->AttributionActived && role->LunchTime != 0 &&
        DateTime::Now() - player->LunchTime() > TimeSpan(24, 0, 0)) {
        engine::Log::Warning("Attribution : the install is older than 24 hours, not started");
        return;
    }
    engine::Log::Warning("Attribution : start");
    // Marked before the key is looked at: an empty key leaves it unstarted but marked.
    role->AttributionActived = true;
    player->SaveRole();
    GetApiKey();
    if (ApiKey.empty()) return;
    sdk::Attribution::GetClient(ApiKey)->SetStoreType(sdk::AttributionStore::GooglePlay);
    InitConnect();
}

void AttributionManager::GetApiKey() {
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    const auto& constants = configs ? configs->GameConstantsConfig : nullptr;
    ApiKey = constants ? constants->ATTRIBUTION_KEY : std::string();
}

void AttributionManager::InitConnect() {
    if (!PlayerModel::Instance()->GameRecordRole()->AttributionActived || ApiKey.empty()) return;
    sdk::Attribution::GetClient(ApiKey)->Connect();
}

}  // namespace com::quenn::game
