#pragma once
// The service hub of the logic side: it owns the GUID generator, the two game clocks, the HTTP
// manager, the timer service and the two daily-refresh managers, brings them up in a fixed
// order and ticks them in a fixed order every frame: clocks, countdowns, timers, daily
// refreshes, so a timer that fires already sees this frame's clock. The countdowns are the
// shared singleton's.
//
// The resource manager's and the table store's start-ups are its nested steps (tests put in
// their own); a step that is unset is skipped with a log line.
#include <functional>
#include <memory>

#include "engine/Routine.h"
#include "game/core/GuidGenerator.h"
#include "game/core/Singleton.h"
#include "game/data/DataManager.h"
#include "game/frame/HttpManager.h"
#include "game/frame/time/CountDownTimeManager.h"
#include "game/frame/time/DailyRefreshTimeManager.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/frame/time/TaskQueueManager.h"

class CommonManager : public Singleton<CommonManager> {
public:
    using StartUpStep = std::function<engine::Routine()>;

    // Creates the members in order; one that throws is logged and leaves it and the rest empty.
    CommonManager();

    ::DataManager* DataManager() const { return _dataManager.get(); }
    ::GuidGenerator* GuidGenerator() const { return _guidGenerator.get(); }
    ::SystemTimeManager* SystemTimeManager() const { return _systemTimeManager.get(); }
    ::CentreServerSystemTimeManager* CentreServerSystemTimeManager() const { return _centreServerSystemTimeManager.get(); }
    ::CentreServerDailyRefreshTimeManager* CentreServerDailyRefreshTimeManager() const {
        return _centreServerDailyRefreshTimeManager.get();
    }
    ::HttpManager* HttpManager() const { return _httpManager.get(); }
    ::TaskQueueManager* TaskQueueManager() const { return _taskQueueManager.get(); }
    ::DailyRefreshTimeManager* DailyRefreshTimeManager() const { return _dailyRefreshTimeManager.get(); }
    ::CountDownTimeManager* CountDownTimeManager() const { return _countDownTimeManager; }

    // Resources, then the GUID generator, then the tables and configs; each nested step is
    // waited for until it has finished.
    engine::Routine InitAsync();
    // One member's exception is logged and the next member still ticks.
    void Tick(float deltaSeconds);
    void OnHumanLogout();

    // The nested start-up steps; the resource step is the resource manager's own. Tests put
    // their own in to watch the order.
    static void SetResourceStartUp(StartUpStep step);
    static void SetTableStartUp(StartUpStep step);
    static void ResetForTests();

private:
    std::unique_ptr<::DataManager> _dataManager;
    std::unique_ptr<::GuidGenerator> _guidGenerator;
    std::unique_ptr<::SystemTimeManager> _systemTimeManager;
    std::unique_ptr<::CentreServerSystemTimeManager> _centreServerSystemTimeManager;
    std::unique_ptr<::CentreServerDailyRefreshTimeManager> _centreServerDailyRefreshTimeManager;
    std::unique_ptr<::HttpManager> _httpManager;
    std::unique_ptr<::TaskQueueManager> _taskQueueManager;
    std::unique_ptr<::DailyRefreshTimeManager> _dailyRefreshTimeManager;
    ::CountDownTimeManager* _countDownTimeManager = nullptr;
};
