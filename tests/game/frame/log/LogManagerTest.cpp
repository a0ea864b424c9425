#include "game/frame/log/LogManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/game/core/ClientLogLines.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::LogType;

class LogManagerTest : public WorldTest {};

TEST_F(LogManagerTest, PartsJoinOnTheSharedBuilder) {
    const char* none = nullptr;
    LogManager::LogError("a", none, 5);
    auto lines = log.Messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("E/[ClientLog]:", 0), 0u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), ":a5");
    LogManager::LogInfo(ClientLogType::Exception, 0.5f);
    EXPECT_EQ(ClientLines(log, LogType::Log), std::vector<std::string>{"Exception0.5"});
}

TEST_F(LogManagerTest, FormatFormsFillWithArgumentsAndKeepTheTextWithout) {
    LogManager::LogErrorFormat("{0}-{1}", 1, 2);
    LogManager::LogErrorFormat("{0}-{1}");
    LogManager::LogWarningFormat("{0:D2}:{1:X2}", 7, 255);
    LogManager::LogInfoFormat("{0} {{x}}", ClientLogType::Warning);
    LogManager::LogFormat("debug {0}", true);
    EXPECT_EQ(ClientLines(log, LogType::Error), (std::vector<std::string>{"1-2", "{0}-{1}"}));
    EXPECT_EQ(ClientLines(log, LogType::Warning), std::vector<std::string>{"07:FF"});
    EXPECT_EQ(ClientLines(log, LogType::Log), (std::vector<std::string>{"Warning {x}", "debug True"}));
}

TEST_F(LogManagerTest, ExceptionFormatGoesToTheExceptionLevel) {
    LogManager::LogExceptionFormat("failed: {0}", std::runtime_error("disk"));
    ASSERT_EQ(log.Count(LogType::Exception), 1);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(ClientLines(log, LogType::Exception), std::vector<std::string>{"failed: std.runtime_error: disk"});
    EXPECT_EQ(log.Messages()[0].rfind("FAULT_[ClientLog]:", 0), 0u);
}

TEST_F(LogManagerTest, ABadFormatLogsItsOwnErrorAndAnEmptyLine) {
    LogManager::LogWarningFormat("{1}", 1);
    EXPECT_EQ(ClientLines(log, LogType::Error).size(), 1u);
    EXPECT_EQ(ClientLines(log, LogType::Warning), std::vector<std::string>{""});
}

TEST_F(LogManagerTest, AConsoleHookThatLogsDoesNotDeadlock) {
    int calls = 0;
    LogManager::Instance()->SetAddLogInConsoleDelegate([&](const LogManager::ConsoleLogData& data) {
        if (++calls == 1) LogManager::LogInfoFormat("hook saw {0}", data.Type);
    });
    LogManager::LogErrorFormat("x{0}", 1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ClientLines(log, LogType::Log), std::vector<std::string>{"hook saw Error"});
}

}  // namespace
