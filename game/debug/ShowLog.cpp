#include "game/debug/ShowLog.h"

void ShowLog::Awake() { LogManager::Instance()->SetAddLogInConsoleDelegate(&ShowLog::AddLogInConsole); }

void ShowLog::AddLogInConsole(const LogManager::ConsoleLogData& logData) {
    if (s_Logs.size() >= MaxLogCount) s_Logs.pop_front();
    s_Logs.push_back(logData);
}
