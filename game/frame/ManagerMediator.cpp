#include "game/frame/ManagerMediator.h"

namespace {

::ConfigManager* s_ConfigManager = nullptr;

template <class M>
M* From(M* (CommonManager::*member)() const) {
    CommonManager* hub = CommonManager::Instance();
    return hub ? (hub->*member)() : nullptr;
}

}  // namespace

::GuidGenerator* ManagerMediator::GuidGenerator() { return From(&CommonManager::GuidGenerator); }
::SystemTimeManager* ManagerMediator::SystemTimeManager() { return From(&CommonManager::SystemTimeManager); }
::CentreServerSystemTimeManager* ManagerMediator::CentreServerSystemTimeManager() {
    return From(&CommonManager::CentreServerSystemTimeManager);
}
::TaskQueueManager* ManagerMediator::TaskQueueManager() { return From(&CommonManager::TaskQueueManager); }
::DailyRefreshTimeManager* ManagerMediator::DailyRefreshTimeManager() {
    return From(&CommonManager::DailyRefreshTimeManager);
}
::CentreServerDailyRefreshTimeManager* ManagerMediator::CentreServerDailyRefreshTimeManager() {
    return From(&CommonManager::CentreServerDailyRefreshTimeManager);
}

::ConfigManager* ManagerMediator::ConfigManager() { return s_ConfigManager; }
void ManagerMediator::SetConfigManager(::ConfigManager* manager) { s_ConfigManager = manager; }
