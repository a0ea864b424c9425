/*
 * Turns each level call into one stamped line and passes it to the engine log and the console
 * hook. The static Write takes the shared lock, finds the instance, filters debug lines, builds
 * the prefix and picks the sink for the level; the sink then applies IsShowLog. Without an
 * instance the line is dropped.
 */
#include "game/frame/log/LogManager.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Log.h"

std::recursive_mutex LogManager::s_LogLock;

namespace {

struct LocalStamp {
    std::tm tm{};
    int millis = 0;
};

LocalStamp NowLocal() {
    auto now = engine::WallClock::Now();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    LocalStamp s;
    s.millis = static_cast<int>(ms % 1000);
    // Division truncates toward zero, so a time before the epoch leaves a negative remainder. -250
    // ms gives 0 s and -250 ms, corrected to -1 s and 750 ms.
    if (s.millis < 0) {
        s.millis += 1000;
        --secs;
    }
    localtime_r(&secs, &s.tm);
    return s;
}

}  // namespace

LogManager::LogManager() {
    // AssetBuildPipeLine gets no stopwatch here, so a lookup by type has to allow for a missing
    // entry.
    for (StopWatchType type : {StopWatchType::UI, StopWatchType::PreloadScene, StopWatchType::PreloadSceneSingleDetail,
                               StopWatchType::Monitoring})
        _stopwatchDict.emplace(type, engine::Stopwatch{});
}

bool LogManager::IdentifiersAllowed() const { return engine::Application::IsDebugBuild() || DebugLogInReleaseBuild; }

std::string LogManager::ShortStamp() {
    LocalStamp s = NowLocal();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d %02d:%02d:%02d %03d", s.tm.tm_mday, s.tm.tm_hour, s.tm.tm_min, s.tm.tm_sec,
                  s.millis);
    return buf;
}

std::string LogManager::GeneralStamp() {
    LocalStamp s = NowLocal();
    char buf[40];
    // The calendar fields count months from 0 and years from 1900, hence the two additions.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", s.tm.tm_mon + 1, s.tm.tm_mday, s.tm.tm_year + 1900,
                  s.tm.tm_hour, s.tm.tm_min, s.tm.tm_sec);
    return buf;
}

void LogManager::Write(Level level, const std::function<std::string()>& join) {
    // Held until the sink returns, so lines from different threads do not interleave. It is
    // recursive because joining the parts or running the hook may log again on this thread.
    std::lock_guard lock(s_LogLock);
    LogManager* self = Instance();
    if (!self) return;
    if (level == Level::Debug && !self->DebugLogInReleaseBuild && !engine::Application::IsDebugBuild()) return;
    std::string line;
    switch (level) {
        case Level::Debug: line = "D/[ClientLog]:" + ShortStamp(); break;
        case Level::Info: line = "I/[ClientLog]:" + ShortStamp(); break;
        case Level::Warning: line = "W/[ClientLog]:" + ShortStamp(); break;
        case Level::Error: line = "E/[ClientLog]:" + ShortStamp(); break;
        case Level::Exception: line = "FAULT_[ClientLog]:" + GeneralStamp(); break;
    }
    line += ':';
    // The parts are joined only now, so a debug line filtered out above costs no text building; a
    // line stopped later by IsShowLog has already been joined.
    line += join();
    switch (level) {
        case Level::Debug:
        case Level::Info: self->_Log(line); break;
        case Level::Warning: self->_LogWarning(line); break;
        case Level::Error: self->_LogError(line); break;
        case Level::Exception: self->_LogException(line); break;
    }
}

void LogManager::_Log(const std::string& message) {
    if (!IsShowLog) return;
    engine::Log::Info(message);
    AddLogInConsole(ClientLogType::Log, message);
}

void LogManager::_LogWarning(const std::string& message) {
    if (!IsShowLog) return;
    engine::Log::Warning(message);
    AddLogInConsole(ClientLogType::Warning, message);
}

void LogManager::_LogError(const std::string& message) {
    if (!IsShowLog) return;
    engine::Log::Error(message);
    AddLogInConsole(ClientLogType::Error, message);
}

void LogManager::_LogException(const std::string& message) {
    if (!IsShowLog) return;
    engine::Log::Exception(message);
    AddLogInConsole(ClientLogType::Exception, message);
}

void LogManager::AddLogInConsole(ClientLogType type, const std::string& linkedContent) {
    // For level calls the hook runs inside the log lock: a slow hook holds up every logging
    // thread, and one that logs must end its own recursion.
    if (_addLogInConsoleDelegate) _addLogInConsoleDelegate(ConsoleLogData{type, linkedContent});
}

void LogManager::SetAddLogInConsoleDelegate(AddLogInConsoleDelegate dele) {
    // Taking the log lock keeps the hook from being replaced while another thread's level call is
    // running it.
    std::lock_guard lock(s_LogLock);
    _addLogInConsoleDelegate = std::move(dele);
}
