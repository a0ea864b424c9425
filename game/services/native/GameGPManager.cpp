/*
 * Signs the player in to the games service, sends the level as a score and shows the leaderboard.
 * A request to open the board without a sign-in is remembered in NeedOpenLeaderboard; Login then
 * ends in LoginEnd, at once or from the service's callback, and LoginEnd carries the request out.
 * The player record remembers a successful sign-in, which is what permits the silent one on later
 * runs.
 */
#include "game/services/native/GameGPManager.h"

#include <string>

#include "game/frame/log/LogManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "platform/sdk/GamesService.h"

namespace com::velmora::ChannelSDK {

const std::string GameGPManager::LeaderboardId = TILEGAME_LEADERBOARD_ID;

void GameGPManager::InitWhenStart() {
    if (!PlayerModel::Instance()->HadLogin()) return;
    // Dropped so that a silent sign-in does not bring up the leaderboard by itself.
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
    // The answer comes through a callback, so the manager is fetched from Instance() when it
    // arrives. LoginSuccess changes only then.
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
    // The level is sent before the board is shown, as the player asked to see it while still
    // signed out.
    if (NeedOpenLeaderboard) {
        ReportScore();
        OpenLeaderboard();
        NeedOpenLeaderboard = false;
    }
}

void GameGPManager::ReportScore() {
    // This level is not kept for later: the call only tries the silent sign-in, which does nothing
    // for a player who never signed in.
    if (!sdk::GamesService::IsAuthenticated()) {
        InitWhenStart();
        return;
    }
    sdk::GamesService::ReportScore(LeaderboardId, PlayerModel::Instance()->Level(), [](bool success) {
        LogManager::LogWarning("GP Report Level Finish ： ", success);
    });
}

void GameGPManager::OpenLeaderboard() {
    GameModel::Instance()->IsGpPlay = true;
    if (sdk::GamesService::IsAuthenticated()) {
        sdk::GamesService::ShowLeaderboard(LeaderboardId);
        LogManager::LogWarning("GP Show Leaderboard");
        return;
    }
    // Must be set before Login, because an already authenticated player reaches LoginEnd within
    // that call.
    NeedOpenLeaderboard = true;
    Init();
    Login();
}

}  // namespace com::velmora::ChannelSDK
