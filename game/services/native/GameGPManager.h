#pragma once
// The games-service sign-in: silent at start for a player who signed in on an earlier run,
// never asked of one who did not; the player's level is the score of the game's one leaderboard.
// The service itself is the platform's games-service package.
#include <string>

#include "game/core/Singleton.h"

namespace com::velmora::ChannelSDK {

class GameGPManager : public Singleton<GameGPManager> {
public:
    bool LoginSuccess = false;
    bool NeedOpenLeaderboard = false;
    bool IsInit = false;

    // The leaderboard's id, given by the games service: a setting of the build.
    static const std::string LeaderboardId;

    // Called 0.5 s after Home opens: only a player who signed in before is signed in again.
    void InitWhenStart();
    // The first call activates the games platform; later calls only say so.
    void Init();
    void Login();
    void LoginEnd();
    // Called at each level-complete show: a signed-in player's level goes to the leaderboard.
    void ReportScore();
    // The leaderboard button: shown at once when signed in, else after a sign-in.
    void OpenLeaderboard();
};

}  // namespace com::velmora::ChannelSDK
