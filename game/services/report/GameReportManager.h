#pragma once
// Install activation tracking. So far only its user token: empty until the activation client
// knows the advertising or the device id and sets it.
#include <string>

#include "game/core/Singleton.h"

class GameReportManager : public Singleton<GameReportManager> {
public:
    std::string usertoken;
};
