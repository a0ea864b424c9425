/*
 * Checks TimeUtil in a fixed time zone with a pinned wall clock, so that exact numbers can be
 * expected. The first fixture covers duration texts, clock readings and conversions, where the
 * difference between UTC, local time and the zone's 1970 offset matters. The second runs the
 * network time routine frame by frame against a loopback server and checks its answer, its
 * fallback to the device clock and its failure on a malformed reply.
 */
#include "toolkit/TimeUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "engine/Clock.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "toolkit/ToolkitSettings.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestWorld.h"

using Halvex::DateTime;
using Halvex::TimeUtil;
using namespace std::chrono;

namespace {

// Builds the time from calendar fields as they stand, with no zone applied, so the same helper
// serves for expected UTC and expected local values.
DateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms = 0) {
    return DateTime(local_days(year(y) / mo / d).time_since_epoch() + hours(h) + minutes(mi) + seconds(s) + milliseconds(ms));
}

// Central European time: +1 in winter (and in 1970), +2 in summer.
class TimeUtilTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Copied before setenv replaces the value. It stays empty if TZ was not set, so that
        // TearDown can tell unset from set.
        if (const char* tz = std::getenv("TZ")) oldTz = tz;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // The C library keeps the zone it has read, so it must be told to read TZ again, here and
        // after the old value is put back.
        tzset();
    }
    void TearDown() override {
        if (oldTz) setenv("TZ", oldTz->c_str(), 1);
        else unsetenv("TZ");
        tzset();
        WorldTest::TearDown();
    }
    // 2026-07-15 22:30:15.5 UTC, which is already the 16th in local summer time.
    void PinSummerNight() {
        engine::WallClock::PinTo(system_clock::time_point(seconds(1784154615)) + milliseconds(500));
    }
    std::optional<std::string> oldTz;
};

TEST_F(TimeUtilTest, DurationTexts) {
    // A unit starts just past or at its limit: 86400 is still "24 小时", 86401 is a day, and 3600 is
    // already an hour. For -125 the division gives -2 and the remainder -5; being below 10, it
    // gets a 0 in front, hence "-2:0-5".
    const std::pair<std::int64_t, const char*> timeStr[] = {
        {86400, "24 小时"}, {86401, "1 天"}, {3600, "1 小时"}, {3599, "59:59"}, {600, "10:00"},
        {599, "9:59"},      {125, "2:05"},   {0, "0:00"},      {-125, "-2:0-5"}, {754, "12:34"},
    };
    for (auto [seconds, text] : timeStr) EXPECT_EQ(TimeUtil::GetTimeStr(seconds), text) << seconds;
    EXPECT_EQ(TimeUtil::GetTimeStrToMMSS(754), "12:34");
    EXPECT_EQ(TimeUtil::GetTimeStrToMMSS(5), "00:05");
    // Minutes are not carried into hours: 3725 = 62 * 60 + 5.
    EXPECT_EQ(TimeUtil::GetTimeStrToMMSS(3725), "62:05");

    EXPECT_EQ(TimeUtil::FormatSecondToHMS(3725, "{0}:{1}:{2}"), "01:02:05");
    // 90061 is 86400 + 3600 + 60 + 1. Without a day field the day goes into the hours, 24 + 1 =
    // 25.
    EXPECT_EQ(TimeUtil::FormatSecondToHMS(90061, "{0}:{1}:{2}"), "25:01:01");
    EXPECT_EQ(TimeUtil::FormatSecondToDHM(90061, "{0}d {1}h {2}m"), "01d 01h 01m");
    EXPECT_EQ(TimeUtil::FormatSecondToHM(90061, "{0}:{1}"), "25:01");
    EXPECT_EQ(TimeUtil::FormatSecondToMMSS(3725, "{1}s of {0}m"), "05s of 62m");
    // Both parts carry the sign, and padding to two digits leaves it out of the count.
    EXPECT_EQ(TimeUtil::FormatSecondToMMSS(-65, "{0}:{1}"), "-01:-05");
    // Doubled braces are literal ones. The padded texts "01" and "05" are then aligned, to the
    // right in 4 places and to the left in 3.
    EXPECT_EQ(TimeUtil::FormatSecondToMMSS(65, "{{{0,4}}}|{1,-3}|"), "{  01}|05 |");
}

TEST_F(TimeUtilTest, ABadFormatTextIsLoggedAndKept) {
    // The caller gets its own format text back, with one error logged per call.
    EXPECT_EQ(TimeUtil::FormatSecondToHM(60, "{0}:{2}"), "{0}:{2}");
    EXPECT_EQ(TimeUtil::FormatSecondToHM(60, "{0"), "{0");
    EXPECT_EQ(log.Count(engine::LogType::Error, "[TimeUtil]"), 2);
}

TEST_F(TimeUtilTest, ClockReadingsFollowTheLocalZone) {
    PinSummerNight();
    EXPECT_EQ(TimeUtil::TodayYYYYMMDD(), "2026-July-16");
    // Halves round to the even neighbour.
    EXPECT_EQ(TimeUtil::GetTimeStampByUtcNow(), 1784154616);
    EXPECT_EQ(TimeUtil::GetTimeStampStrByUtcNow(), "1784154616");
    EXPECT_EQ(TimeUtil::GetMillisecondsByUtcNow(), 1784154615500);
    // Counts local time as if it were UTC: 7200 seconds more than the UTC stamp above.
    EXPECT_EQ(TimeUtil::CurrentSeconds(), 1784161816);
    EXPECT_EQ(TimeUtil::CurrentMillieconds(), 1784161815500);
    // The UTC day began at 1784154615 - 81015 seconds, while the next reading is the local
    // midnight of the 16th, counted in local time.
    EXPECT_EQ(TimeUtil::GetZeroMillisecondsByUtcNow(), 1784073600000);
    EXPECT_EQ(TimeUtil::GetZeroSecondsByNow(), 1784160000);
    // Local time is 00:30:15.5, so 1815.5 seconds have passed and 84584.5 are left. Rounded to
    // even these are 1816 and 84584, which still add up to a full day.
    EXPECT_EQ(TimeUtil::GetTotalSecondNow(), 1816);
    EXPECT_EQ(TimeUtil::GetTotalLeftSecondNow(), 84584);
    EXPECT_EQ(TimeUtil::GetTotalSecondNow() + TimeUtil::GetTotalLeftSecondNow(), 86400);
    // Converted with the zone's 1970 offset (+1), so an hour off Unix time in summer.
    EXPECT_EQ(TimeUtil::GetUtcSecond(), 1784158215u);
}

TEST_F(TimeUtilTest, Conversions) {
    // The flag says whether the stamp is in milliseconds; the result is UTC, not local.
    EXPECT_EQ(TimeUtil::FormatDate(TimeUtil::GetDateTimeByTimeStamp(1784154615500, true), "yyyy-MM-dd HH:mm:ss.fff"),
              "2026-07-15 22:30:15.500");
    EXPECT_EQ(TimeUtil::GetDateTimeByTimeStamp(1784154615, false), At(2026, 7, 15, 22, 30, 15));
    EXPECT_EQ(TimeUtil::GetTimeStampByDateTime(At(2026, 7, 15, 22, 30, 15, 500)), 1784154616);
    // 16.5 rounds down to the even 16 while 15.5 above rounds up to it, so two times a second
    // apart share one stamp.
    EXPECT_EQ(TimeUtil::GetTimeStampByDateTime(At(2026, 7, 15, 22, 30, 16, 500)), 1784154616);
    // These three work in local time, one hour ahead of UTC in 1970.
    EXPECT_EQ(TimeUtil::GetDatetimeFromUtcsecond(0), At(1970, 1, 1, 1, 0, 0));
    EXPECT_EQ(TimeUtil::UtcsecondToMDYHMS(86400, "MM/dd/yyyy HH:mm:ss"), "01/02/1970 01:00:00");
    EXPECT_EQ(TimeUtil::GetUtcSecond(At(1970, 1, 1, 1, 0, 42)), 42u);

    EXPECT_FALSE(TimeUtil::IsSameDay(At(2026, 3, 1, 23, 59, 0), At(2026, 3, 2, 0, 1, 0)));
    EXPECT_TRUE(TimeUtil::IsSameDay(At(2026, 3, 1, 0, 0, 0), At(2026, 3, 1, 23, 59, 59)));
    // Same day and month, but the year counts too.
    EXPECT_FALSE(TimeUtil::IsSameDay(At(2025, 3, 1, 12, 0, 0), At(2026, 3, 1, 12, 0, 0)));

    // Text in quotes and a letter after a backslash are copied as they are, so the M and the d
    // there are not replaced.
    EXPECT_EQ(TimeUtil::FormatDate(At(2026, 12, 6, 15, 4, 9, 70), "dddd ddd d MMM M yy h:m:s tt 'y\"M' \\d"),
              "Sunday Sun 6 Dec 12 26 3:4:9 PM y\"M d");
}

TEST_F(TimeUtilTest, DiffTimeCountsWholeMinutesEitherWay) {
    PinSummerNight();
    std::int64_t now = 1784154615500;
    // 5 minutes 59 seconds count as 5 whole minutes and stay within the limit; a full 6 don't.
    EXPECT_TRUE(TimeUtil::GetDiffTime(now - 5 * 60000 - 59000, 5));
    EXPECT_FALSE(TimeUtil::GetDiffTime(now - 6 * 60000, 5));
    EXPECT_TRUE(TimeUtil::GetDiffTime(now + 5 * 60000 + 30000, 5));
    EXPECT_FALSE(TimeUtil::GetDiffTime(now + 6 * 60000, 5));
    // This stamp is now - 360000, from the second call. The current second is rounded up to 616 in
    // the first line, while the second shows it cut to 15.
    EXPECT_TRUE(log.Contains("Diff Time timeStamp 1784154255500 = cur:1784154616"));
    EXPECT_TRUE(log.Contains("Diff Time DateTime 07/15/2026 22:24:15 = cur:07/15/2026 22:30:15"));
}

// The network time, against a time service on loopback.
class NetTimeTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The handler reads reply when a request comes in, so a test must set it before calling
        // Ask.
        server.Routes().Get("/cgi-bin/gts/time5a.pr", [this](const httplib::Request& req, httplib::Response& res) {
            if (req.get_param_value("a") != "1") res.status = 400;
            if (reply == "hold") server.Hold();
            res.set_content(reply, "text/plain");
        });
        server.Start();
        Halvex::ToolkitSettings::SetTimeServiceHost("127.0.0.1:" + std::to_string(server.Port()));
        engine::WallClock::PinTo(system_clock::time_point(seconds(1784154615)));
        host = engine::SceneObject::Create("host")->AddComponent<engine::Script>();
    }
    void TearDown() override {
        WorldTest::TearDown();
        server.Stop();
        Halvex::ToolkitSettings::Load(nullptr);
    }
    // Runs the routine until it ends; the value it gave, if any.
    std::optional<std::int64_t> Ask(double waitSeconds = 0.05) {
        std::optional<std::int64_t> got;
        int calls = 0;
        // The callback writes to locals by reference, so the routine has to end before Ask
        // returns.
        auto handle = host->StartRoutine(TimeUtil::GetTimeStampByNet([&](std::int64_t v) {
            got = v;
            ++calls;
        }));
        EXPECT_TRUE(PumpFrames([&] { return !handle.IsRunning(); }, 4000, waitSeconds));
        EXPECT_LE(calls, 1);
        return got;
    }

    LocalHttpServer server;
    std::string reply;
    engine::Script* host = nullptr;
};

TEST_F(NetTimeTest, AnsweredWithTheServicesNumber) {
    reply = "t=1735689600123";
    // The number after the "=" is handed on unchanged.
    EXPECT_EQ(Ask(), 1735689600123);
}

TEST_F(NetTimeTest, FallsBackToTheDeviceClock) {
    struct Case {
        const char* name;
        std::string reply;
        std::string host;  // empty: the test server
        double wait;
    };
    const Case cases[] = {
        {"blank reply", " \r\n", "", 0.05},
        {"refused", "", LocalHttpServer::RefusingUrl("").substr(7), 0.05},
        {"no host set", "", "-", 0.05},
        {"timed out", "hold", "", 0.002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reply = c.reply;
        // An empty host in a case already means the test server, so "-" stands for clearing the
        // setting.
        if (c.host == "-") Halvex::ToolkitSettings::SetTimeServiceHost("");
        else if (!c.host.empty()) Halvex::ToolkitSettings::SetTimeServiceHost(c.host);
        double before = engine::Time::RealtimeSinceStartupAsDouble();
        auto got = Ask(c.wait);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, TimeUtil::GetTimeStampByUtcNow());
        // The fallback is in seconds, while the service's number in the test above has millisecond
        // length; callers must tell the two apart.
        EXPECT_NEAR(static_cast<double>(*got), 1784154615.0, 40.0);
        if (c.reply == "hold") {
            // Measured with the engine's real time, because the wall clock is pinned; the small
            // allowance absorbs floating-point error.
            EXPECT_GE(engine::Time::RealtimeSinceStartupAsDouble() - before, TimeUtil::NetTimeTimeoutSeconds - 1e-6);
        }
        // Puts the test server back for the next case.
        Halvex::ToolkitSettings::SetTimeServiceHost("127.0.0.1:" + std::to_string(server.Port()));
    }
}

// A reply that is not blank but can't be read does not fall back to the device clock: the callback
// isn't called, and the routine ends with one logged exception per reply.
TEST_F(NetTimeTest, AReplyThatIsNoNumberEndsTheRoutineWithoutAnAnswer) {
    for (const char* bad : {"t=12ab", "t=", "x"}) {
        reply = bad;
        EXPECT_EQ(Ask(), std::nullopt) << bad;
    }
    EXPECT_EQ(log.Count(engine::LogType::Exception, "not a number"), 3);
}

}  // namespace
