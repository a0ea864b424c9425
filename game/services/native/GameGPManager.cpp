#include "game/services/native/GameGPManager.h"

#include <string>

#include "game/frame/log/LogManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "platform/sdk/GamesService.h"

namespace com::velmora::ChannelSDK {

void GameGPManager::InitWhenStart() {
    if (!PlayerModel::Instance()->HadLogin()) return;
    NeedOpenLeaderboard = false;
    Init();
    Login();
}

void GameGPManager::Init() {
    if (IsInit) {
        LogManager::LogWarning("GP Init Have Called");
        return;
    }
    IsInit = true;
    sdk::GamesService::Activate();
    LogManager::LogWarning("GP Init Finish");
}

void GameGPManager::Login() {
    const bool authenticated = sdk::GamesService::IsAuthenticated();
    LogManager::LogWarning("GP Login Called : authenticated = ", authenticated);
    if (authenticated) {
        LoginEnd();
        return;
    }
    sdk::GamesService::Authenticate([](bool success, const std::string& info) {
        LogManager::LogWarning("GP Login Finish : success = ", success, ", info = ", info);
        GameGPManager* self = GameGPManager::Instance();
        if (success) {
            self->LoginEnd();
            return;
        }
        self->LoginSuccess = false;
        GameModel::Instance()->IsGpPlay = false;
    });
}

void GameGPManager::LoginEnd() {
    LoginSuccess = true;
    PlayerModel* player = PlayerModel::Instance();
    if (!player->HadLogin()) player->SetHadLogin(true);
}

}  // namespace com::velmora::ChannelSDK
