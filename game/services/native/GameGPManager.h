#pragma once
// The games-service sign-in: silent at start for a player who signed in on an earlier run,
// never asked of one who did not. The service itself is the platform's games-service package.
#include "game/core/Singleton.h"

namespace com::velmora::ChannelSDK {

class GameGPManager : public Singleton<GameGPManager> {
public:
    bool LoginSuccess = false;
    bool NeedOpenLeaderboard = false;
    bool IsInit = false;

    // Called 0.5 s after Home opens: only a player who signed in before is signed in again.
    void InitWhenStart();
    // The first call activates the games platform; later calls only say so.
    void Init();
    void Login();
    void LoginEnd();
};

}  // namespace com::velmora::ChannelSDK
