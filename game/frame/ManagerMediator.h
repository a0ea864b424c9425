#pragma once
// The static locator of the hubs' services. Each call looks the member up again, so it always
// gives the hub's current member; nothing is cached. Reading one creates the hub when needed.
// The scene-side services' accessors join with those services.
#include "game/data/DataManager.h"
#include "game/frame/CommonManager.h"

class ManagerMediator {
public:
    // The table store being registered (the hub's in the game), its configs and its texts.
    static ::DataManager* DataManager() { return ::DataManager::Current(); }
    static ::ConfigManager* ConfigManager();
    static ::TextDict* TextDict();
    static ::GuidGenerator* GuidGenerator();
    static ::SystemTimeManager* SystemTimeManager();
    static ::CentreServerSystemTimeManager* CentreServerSystemTimeManager();
    static ::TaskQueueManager* TaskQueueManager();
    static ::DailyRefreshTimeManager* DailyRefreshTimeManager();
    static ::CentreServerDailyRefreshTimeManager* CentreServerDailyRefreshTimeManager();
};
