#pragma once
// The analytics event catalogue: one method per game event. Only the remote configuration's
// event is here so far; the others join with the screens and the board that send them.
#include <string>

#include "game/core/Singleton.h"

class SpriteManager : public BehaviourSingleton<SpriteManager> {
public:
    // "RemoteConfgFailed" with the property "source" ("TimeOut", "UseLocal" or "UseDefault").
    void SendRemoteConfigFailedEvent(const std::string& source);
};
