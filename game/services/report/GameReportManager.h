#pragma once
// Install activation tracking. So far the analytics start and its user token: empty until the
// activation client knows the advertising or the device id and sets it.
#include <string>

#include "game/core/Singleton.h"

class GameReportManager : public Singleton<GameReportManager> {
public:
    std::string usertoken;

    // Starts the analytics and sends "APP_Active" with the token known so far.
    void Init();
};
