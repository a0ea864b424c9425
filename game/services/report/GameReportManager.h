#pragma once
// Install activation tracking. So far the analytics start and its user token: empty until the
// start, which takes the phone id unless the advertising id was set before.
#include <string>

#include "game/core/Singleton.h"

class GameReportManager : public Singleton<GameReportManager> {
public:
    std::string usertoken;
    bool IsInit = false;

    // Once per run: starts the analytics and sends "APP_Active" with the token known so far.
    void Init();
};
