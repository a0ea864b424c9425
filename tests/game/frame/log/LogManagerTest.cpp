/*
 * Drives the static log calls of LogManager and compares what reaches the captured log. The first
 * fixture freezes the wall clock and the time zone, so whole lines can be compared, stamp
 * included; the second leaves the time alone and drops the stamps through ClientLines. A call
 * builds its line from a level prefix, a stamp and the joined or formatted parts, then hands it to
 * the engine log and to an optional console hook. The switches and the hook sit on the shared
 * LogManager::Instance(), so tests set them there before they log.
 */
#include "game/frame/log/LogManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <thread>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace std::chrono;

// 2025-12-07 18:05:09.042 UTC
const engine::WallClock::TimePoint kInstant = sys_days{year{2025} / 12 / 7} + hours{18} + minutes{5} + seconds{9} + milliseconds{42};

// Fixture for whole-line comparisons. Stamps are written in local time, so both the instant and
// the zone have to be fixed for the expected strings to hold on every machine.
class LogManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The value is copied before SetZone runs, because setenv may invalidate the pointer
        // getenv returned. _hadTz keeps "not set" apart from "set to an empty text", which the
        // copied string alone could not tell.
        const char* tz = std::getenv("TZ");
        _oldTz = tz ? tz : "";
        _hadTz = tz != nullptr;
        SetZone("UTC0");
        engine::WallClock::PinTo(kInstant);
    }
    void TearDown() override {
        // TZ belongs to the whole process, so it is put back for later tests. A variable that was
        // not there is removed instead of being left empty, and tzset makes the C library read the
        // change.
        if (_hadTz) setenv("TZ", _oldTz.c_str(), 1); else unsetenv("TZ");
        tzset();
        WorldTest::TearDown();
    }
    static void SetZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    // An empty log gives an empty string, so a missing line shows as a failed comparison instead
    // of a call to back() on an empty vector.
    std::string Last() {
        auto m = log.Messages();
        return m.empty() ? std::string() : m.back();
    }

private:
    std::string _oldTz;
    bool _hadTz = false;
};

// Log and LogInfo both arrive as LogType::Log, so the D/ or I/ prefix is what tells them apart.
// The first four levels stamp day, time and milliseconds padded to three digits (42 becomes 042);
// the exception level stamps the full date as month/day/year, without milliseconds.
TEST_F(LogManagerTest, LevelPrefixesAndLocalStamps) {
    struct Case {
        void (*call)();
        engine::LogType type;
        const char* line;
    } cases[] = {
        {[] { LogManager::Log("a"); }, engine::LogType::Log, "D/[ClientLog]:07 18:05:09 042:a"},
        {[] { LogManager::LogInfo("a"); }, engine::LogType::Log, "I/[ClientLog]:07 18:05:09 042:a"},
        {[] { LogManager::LogWarning("a"); }, engine::LogType::Warning, "W/[ClientLog]:07 18:05:09 042:a"},
        {[] { LogManager::LogError("a"); }, engine::LogType::Error, "E/[ClientLog]:07 18:05:09 042:a"},
        {[] { LogManager::LogException("a"); }, engine::LogType::Exception, "FAULT_[ClientLog]:12/07/2025 18:05:09:a"},
    };
    for (const auto& c : cases) {
        log.Clear();
        c.call();
        auto entries = log.Entries();
        // Must be an ASSERT: the next lines index entry 0, which does not exist if the call logged
        // nothing.
        ASSERT_EQ(entries.size(), 1u) << c.line;
        EXPECT_EQ(entries[0].type, c.type) << c.line;
        EXPECT_EQ(entries[0].message, c.line);
    }
}

TEST_F(LogManagerTest, StampsFollowTheLocalZone) {
    // The sign in a POSIX zone string is reversed, so -8 lies east of UTC.
    SetZone("CST-8");  // UTC+8: the same instant is already the 8th, 02:05
    LogManager::LogError("x");
    EXPECT_EQ(Last(), "E/[ClientLog]:08 02:05:09 042:x");
    LogManager::LogException("x");
    EXPECT_EQ(Last(), "FAULT_[ClientLog]:12/08/2025 02:05:09:x");
}

// A null C string adds nothing and does not end the line: "a", null and 5 give "a5". Bools are
// written True and False, and blanks appear just where a part holds them.
TEST_F(LogManagerTest, PartsJoinWithoutSeparatorsAndSkipNulls) {
    const char* none = nullptr;
    LogManager::LogError("a", none, 5);
    EXPECT_EQ(Last(), "E/[ClientLog]:07 18:05:09 042:a5");
    LogManager::LogInfo("flag ", true, " ", false, " n=", -3, " f=", 0.5f);
    EXPECT_EQ(Last(), "I/[ClientLog]:07 18:05:09 042:flag True False n=-3 f=0.5");
}

// The exception's type is written with a dot in place of the C++ scope marks, then a colon and
// what(). It is logged once, at the exception level, and does not count as an error as well.
TEST_F(LogManagerTest, ExceptionPartWritesItsTypeAndMessage) {
    LogManager::LogException(std::runtime_error("disk full"));
    EXPECT_EQ(Last(), "FAULT_[ClientLog]:12/07/2025 18:05:09:std.runtime_error: disk full");
    EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(LogManagerTest, DebugLinesNeedDebugBuildOrTheReleaseSwitch) {
    // With the release switch off, the debug-build flag alone decides about Log. LogInfo does not
    // depend on it and passes in the release setting too.
    LogManager::Instance()->DebugLogInReleaseBuild = false;
    engine::Application::SetDebugBuild(false);
    LogManager::Log("hidden");
    LogManager::LogInfo("shown");
    EXPECT_FALSE(log.Contains("hidden"));
    EXPECT_TRUE(log.Contains("shown"));
    engine::Application::SetDebugBuild(true);
    LogManager::Log("debug build");
    EXPECT_TRUE(log.Contains("debug build"));
}

// IsShowLog stands above the levels: even errors and exceptions are dropped while it is false.
TEST_F(LogManagerTest, ShowLogOffDropsEveryLevel) {
    LogManager::Instance()->IsShowLog = false;
    LogManager::LogError("e");
    LogManager::LogException("x");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LogManagerTest, ConsoleHookGetsTypeAndLineAndMayLogAgain) {
    std::vector<LogManager::ConsoleLogData> seen;
    LogManager::Instance()->SetAddLogInConsoleDelegate([&](const LogManager::ConsoleLogData& d) {
        seen.push_back(d);
        // The size check ends the recursion. The warning makes seen hold 1 entry, the nested info
        // line calls the hook again and makes it 2, and that second call logs nothing. The push
        // comes first, so the outer line is seen[0].
        if (seen.size() == 1) LogManager::LogInfo("from the hook");  // same thread: must not deadlock
    });
    LogManager::LogWarning("w");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Type, ClientLogType::Warning);
    EXPECT_EQ(seen[0].ConsoleLog, "W/[ClientLog]:07 18:05:09 042:w");
    EXPECT_EQ(seen[1].Type, ClientLogType::Log);
    // A null delegate takes the hook out: "w2" still reaches the log while seen stays at 2.
    LogManager::Instance()->SetAddLogInConsoleDelegate(nullptr);
    LogManager::LogWarning("w2");
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(log.Contains("w2"));
}

TEST_F(LogManagerTest, LinesFromManyThreadsNeverInterleave) {
    // Leaves the pinned instant for the running clock, so the checks below look at the shape of a
    // line and not at its time.
    engine::WallClock::UseSystem();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) LogManager::LogInfo("thread ", t, " line ", i, " end");
        });
    // Reading starts after the joins, when all 8 x 200 = 1600 lines have been written.
    for (auto& th : threads) th.join();
    auto messages = log.Messages();
    ASSERT_EQ(messages.size(), 1600u);
    for (const auto& m : messages) {
        ASSERT_EQ(m.rfind("I/[ClientLog]:", 0), 0u) << m;
        ASSERT_EQ(m.substr(m.size() - 4), " end") << m;
        // The message text holds no colon, so a fifth one, or a missing one, would mean that two
        // lines were mixed.
        ASSERT_EQ(std::count(m.begin(), m.end(), ':'), 4) << m;  // prefix, two in the time, separator
    }
}

// Lines checked without their stamps.
class LogManagerFormatTest : public WorldTest {};

using engine::LogType;


// Checks the start and the end of the line apart because the stamp between them varies. Ending in
// ":a5" proves that the null part left nothing behind; an enum part is written by its name, so
// Exception and 0.5f give "Exception0.5".
TEST_F(LogManagerFormatTest, PartsJoinOnTheSharedBuilder) {
    const char* none = nullptr;
    LogManager::LogError("a", none, 5);
    auto lines = log.Messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("E/[ClientLog]:", 0), 0u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), ":a5");
    LogManager::LogInfo(ClientLogType::Exception, 0.5f);
    EXPECT_EQ(ClientLines(log, LogType::Log), std::vector<std::string>{"Exception0.5"});
}

// With arguments the text is a format: D2 pads 7 to "07", X2 turns 255 into "FF", and doubled
// braces come out single. Without arguments it is written as it stands, so "{0}-{1}" keeps its
// braces and does not throw.
TEST_F(LogManagerFormatTest, FormatFormsFillWithArgumentsAndKeepTheTextWithout) {
    LogManager::LogErrorFormat("{0}-{1}", 1, 2);
    LogManager::LogErrorFormat("{0}-{1}");
    LogManager::LogWarningFormat("{0:D2}:{1:X2}", 7, 255);
    LogManager::LogInfoFormat("{0} {{x}}", ClientLogType::Warning);
    LogManager::LogFormat("debug {0}", true);
    EXPECT_EQ(ClientLines(log, LogType::Error), (std::vector<std::string>{"1-2", "{0}-{1}"}));
    EXPECT_EQ(ClientLines(log, LogType::Warning), std::vector<std::string>{"07:FF"});
    EXPECT_EQ(ClientLines(log, LogType::Log), (std::vector<std::string>{"Warning {x}", "debug True"}));
}

TEST_F(LogManagerFormatTest, ExceptionFormatGoesToTheExceptionLevel) {
    LogManager::LogExceptionFormat("failed: {0}", std::runtime_error("disk"));
    ASSERT_EQ(log.Count(LogType::Exception), 1);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(ClientLines(log, LogType::Exception), std::vector<std::string>{"failed: std.runtime_error: disk"});
    EXPECT_EQ(log.Messages()[0].rfind("FAULT_[ClientLog]:", 0), 0u);
}

// Index 1 with a single argument is out of range. The error reaches the caller before any line is
// written.
TEST_F(LogManagerFormatTest, ABadFormatFailsToTheCallerAndWritesNothing) {
    EXPECT_THROW(LogManager::LogWarningFormat("{1}", 1), FormatError);
    EXPECT_TRUE(log.Entries().empty());
    // The lock was let go: the next line goes through.
    LogManager::LogWarningFormat("{0}", 1);
    EXPECT_EQ(ClientLines(log, LogType::Warning), std::vector<std::string>{"1"});
}

// The same nesting through the format calls: the error makes calls 1, the info line logged inside
// the hook makes it 2, and the counter stops it there.
TEST_F(LogManagerFormatTest, AConsoleHookThatLogsDoesNotDeadlock) {
    int calls = 0;
    LogManager::Instance()->SetAddLogInConsoleDelegate([&](const LogManager::ConsoleLogData& data) {
        if (++calls == 1) LogManager::LogInfoFormat("hook saw {0}", data.Type);
    });
    LogManager::LogErrorFormat("x{0}", 1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ClientLines(log, LogType::Log), std::vector<std::string>{"hook saw Error"});
}

}  // namespace
