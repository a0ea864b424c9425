#pragma once
// Install activation tracking. So far the analytics start and its user token: empty until the
// start, which takes the phone id unless the advertising id was set before.
#include <memory>
#include <string>

#include "game/core/Singleton.h"
#include "game/services/report/IPInfoData.h"

class GameReportManager : public Singleton<GameReportManager> {
public:
    std::string usertoken;
    bool IsInit = false;
    // The IP information of this run; none until it was read.
    std::shared_ptr<IPInfoData> IPInfo;

    // Once per run: starts the analytics and sends "APP_Active" with the token known so far.
    void Init();
};
