#pragma once
// The on-screen log console's store: from its creation on it takes every line the client log
// prints, enabled or not, and keeps the last MaxLogCount of them for the whole run, oldest
// first.
#include <deque>

#include "engine/Component.h"
#include "game/frame/log/LogManager.h"

class ShowLog : public engine::Behaviour {
public:
    static constexpr std::size_t MaxLogCount = 100;

    static void AddLogInConsole(const LogManager::ConsoleLogData& logData);
    static const std::deque<LogManager::ConsoleLogData>& Logs() { return s_Logs; }
    static void _ClearLogs() { s_Logs.clear(); }

protected:
    void Awake() override;

private:
    static inline std::deque<LogManager::ConsoleLogData> s_Logs;
};
