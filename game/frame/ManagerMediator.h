#pragma once
// The static locator of the hubs' services. Each call looks the member up again, so it always
// gives the hub's current member; nothing is cached. Reading one creates the hub when needed.
// The table store's and the scene-side services' accessors join with those services.
#include "game/frame/CommonManager.h"

class ConfigManager;

class ManagerMediator {
public:
    // The table store owns the game's config manager; until it lands, the owner registers it
    // here. Null before that.
    static ::ConfigManager* ConfigManager();
    static void SetConfigManager(::ConfigManager* manager);
    static ::GuidGenerator* GuidGenerator();
    static ::SystemTimeManager* SystemTimeManager();
    static ::CentreServerSystemTimeManager* CentreServerSystemTimeManager();
    static ::TaskQueueManager* TaskQueueManager();
    static ::DailyRefreshTimeManager* DailyRefreshTimeManager();
    static ::CentreServerDailyRefreshTimeManager* CentreServerDailyRefreshTimeManager();
};
