#pragma once
// The message to players: decides from the remote values whether this player is addressed,
// keeps the message and its gifts for the screens, marks a new message in the player record
// and tells the screens. Until the activation tracking knows the user token the values are
// kept and InitFromToken applies them later.
#include <memory>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/data/remote/RemoteConfigData.h"
#include "game/level/models/ItemReward.h"

class RemoteMessageManager : public Singleton<RemoteMessageManager> {
public:
    void Init(const RemoteConfigData& data);
    // Runs Init with the kept values, when there are any.
    void InitFromToken();

    int ID = 0;
    std::string Title;
    std::string Info;
    bool IsNormal = false;
    std::vector<ItemReward> GiftList;
    bool IsMine = false;
    bool HaveInit = false;

private:
    std::shared_ptr<RemoteConfigData> _remoteConfigData;
};
