/*
 * Builds the logic services, starts them up and drives them each frame. The constructor makes the
 * members in dependency order, InitAsync then awaits the resource step, sets up the GUID generator
 * and awaits the table step, and Tick advances what exists. The two steps are replaceable
 * functions held at file level, so a replacement applies to the next InitAsync. A member may be
 * null after a failed construction, which is why the methods test each one before use.
 */
#include "game/frame/CommonManager.h"

#include <exception>
#include <utility>

#include "game/assets/ResourceManager.h"
#include "game/frame/log/LogManager.h"

namespace {

engine::Routine ResourceStartUp() { return ResourceManager::Instance()->InitAsync(); }
engine::Routine TableStartUp() { return CommonManager::Instance()->DataManager()->RegisterAsync(); }

// An empty function here means that InitAsync skips the step.
CommonManager::StartUpStep s_resourceStartUp = ResourceStartUp;
CommonManager::StartUpStep s_tableStartUp = TableStartUp;

}  // namespace

// The refresh managers and the task queue take references to members made above them, so a new
// member must come after whatever it is given. The header declares the members in a matching
// order, so these users are also destroyed before the clocks and the generator they refer to.
CommonManager::CommonManager() {
    try {
        _dataManager = std::make_unique<::DataManager>();
        _guidGenerator = std::make_unique<::GuidGenerator>();
        _systemTimeManager = std::make_unique<::SystemTimeManager>();
        // The centre-server refresh reads its clock from the start, so the clock comes first.
        _centreServerSystemTimeManager = std::make_unique<::CentreServerSystemTimeManager>();
        _centreServerDailyRefreshTimeManager =
            std::make_unique<::CentreServerDailyRefreshTimeManager>(*_centreServerSystemTimeManager, *_guidGenerator);
        _httpManager = std::make_unique<::HttpManager>();
        _taskQueueManager = std::make_unique<::TaskQueueManager>(*_guidGenerator);
        _dailyRefreshTimeManager = std::make_unique<::DailyRefreshTimeManager>(*_systemTimeManager, *_guidGenerator);
        // The countdown manager is a singleton that this class does not own, so it is kept as a
        // plain pointer and lent the hub's generator.
        _countDownTimeManager = ::CountDownTimeManager::Instance();
        if (_countDownTimeManager) _countDownTimeManager->SetGuidGenerator(_guidGenerator.get());
    } catch (const std::exception& e) {
        LogManager::LogException(e);
    }
}

engine::Routine CommonManager::InitAsync() {
    if (s_resourceStartUp) {
        co_await s_resourceStartUp();
        LogManager::LogInfo("CommonManager.InitAsync: resource manager ready");
    } else {
        LogManager::LogInfo("CommonManager.InitAsync: no resource store yet, resources skipped");
    }
    if (_guidGenerator) _guidGenerator->Init();
    LogManager::LogInfo("CommonManager.InitAsync: GUID generator ready");
    if (s_tableStartUp) {
        co_await s_tableStartUp();
        LogManager::LogInfo("CommonManager.InitAsync: tables and configs loaded");
    } else {
        LogManager::LogInfo("CommonManager.InitAsync: no table store yet, tables and configs skipped");
    }
}

void CommonManager::Tick(float deltaSeconds) {
    if (_systemTimeManager) LogManager::Guarded([&] { _systemTimeManager->Tick(deltaSeconds); });
    if (_centreServerSystemTimeManager) LogManager::Guarded([&] { _centreServerSystemTimeManager->Tick(deltaSeconds); });
    if (_countDownTimeManager) LogManager::Guarded([&] { _countDownTimeManager->Tick(deltaSeconds); });
    if (_taskQueueManager) LogManager::Guarded([&] { _taskQueueManager->Tick(deltaSeconds); });
    // The daily refreshes take no time step: they were built with the clocks, which have already
    // moved on in this frame.
    if (_dailyRefreshTimeManager) LogManager::Guarded([&] { _dailyRefreshTimeManager->Tick(); });
    if (_centreServerDailyRefreshTimeManager) LogManager::Guarded([&] { _centreServerDailyRefreshTimeManager->Tick(); });
}

void CommonManager::OnHumanLogout() {
    if (_dailyRefreshTimeManager) _dailyRefreshTimeManager->OnHumanLogout();
    if (_centreServerDailyRefreshTimeManager) _centreServerDailyRefreshTimeManager->OnHumanLogout();
}

void CommonManager::SetResourceStartUp(StartUpStep step) { s_resourceStartUp = std::move(step); }
void CommonManager::SetTableStartUp(StartUpStep step) { s_tableStartUp = std::move(step); }

void CommonManager::ResetForTests() {
    // Tests start without the table store's frames and put it in where they want it.
    s_resourceStartUp = ResourceStartUp;
    // Null makes InitAsync skip the tables, while the resource step goes back to its default.
    s_tableStartUp = nullptr;
}
