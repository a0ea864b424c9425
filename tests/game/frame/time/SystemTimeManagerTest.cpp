/*
 * Checks the game clock's stamps, its calendar and reset arithmetic, and the texts it makes. A
 * stamp is the local wall time minus the Unix epoch as written in local time, so it equals Unix
 * milliseconds in standard time and runs an hour ahead in summer time. The tests therefore choose
 * a zone, pin the device clock and then build a SystemTimeManager, in that order. After that the
 * game clock runs on with the runtime's steps, while its separate run time grows through Tick.
 */
#include "game/frame/time/SystemTimeManager.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/game/frame/time/ClockFixture.h"

namespace {

using SystemTimeManagerTest = ClockTest;
constexpr std::int64_t kHour = SystemTimeManager::MilliSecondsPerHour;
constexpr std::int64_t kDay = SystemTimeManager::MilliSecondsPerDay;

TEST_F(SystemTimeManagerTest, StampIsUnixTimeInZonesWithoutSummerTime) {
    // Three offsets: none, eight hours ahead, and, as POSIX counts westward, five and a half hours
    // behind UTC.
    for (const char* zone : {"UTC0", "CST-8", "XYZ+5:30"}) {
        UseZone(zone);
        PinUtc(2026, 3, 10, 20, 30, 15, 250);
        SystemTimeManager clock;
        EXPECT_EQ(clock.ServerTime(), UnixMs(2026, 3, 10, 20, 30, 15, 250)) << zone;
        EXPECT_EQ(clock.StartTime(), clock.ServerTime()) << zone;
        // This form is in seconds and drops the 250 ms.
        EXPECT_EQ(SystemTimeManager::GetTimeStampBeforeGetServerTime(), UnixMs(2026, 3, 10, 20, 30, 15) / 1000) << zone;
    }
    // In UTC+8 local midnight of the 11th is 16:00 UTC of the 10th; the UTC form lags by 8 hours.
    UseZone("CST-8");
    PinUtc(2026, 3, 10, 20, 30);
    SystemTimeManager clock;
    EXPECT_EQ(clock.GetStartTimeOfToday(), UnixMs(2026, 3, 10, 16));
    EXPECT_EQ(
        SystemTimeManager::GetTimeStampBeforeGetServerTime() - SystemTimeManager::GetTimeStampBeforeGetServerTimeUtc(),
        8 * 3600);
}

TEST_F(SystemTimeManagerTest, SummerTimeStampsAreAnHourAheadOfUnixTime) {
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    PinUtc(2026, 1, 15, 12);
    EXPECT_EQ(SystemTimeManager().ServerTime(), UnixMs(2026, 1, 15, 12));
    PinUtc(2026, 7, 1, 12);
    SystemTimeManager summer;
    // 12:00 UTC is 08:00 in New York's summer, but the epoch there lies at 19:00 standard time,
    // five hours behind UTC. The difference of the two wall times is one hour more than the time
    // that really passed.
    EXPECT_EQ(summer.ServerTime(), UnixMs(2026, 7, 1, 12) + kHour);
    // Turning the stamp back into a date adds the same epoch, so the extra hour cancels out and
    // the text shows the right local time.
    EXPECT_EQ(SystemTimeManager::GetTimeMonthDayHourMinuteFormat(summer.ServerTime()), "07-01 08:00");
}

TEST_F(SystemTimeManagerTest, TheClockRunsAcrossTheSpringChange) {
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    PinLocal(2026, 3, 8, 1, 59, 59);  // one second before 02:00 EST becomes 03:00 EDT
    SystemTimeManager clock;
    std::int64_t before = clock.ServerTime();
    std::int64_t dayStart = clock.GetStartTimeOfToday();
    Runtime().Step(1.0f);
    // One real second passes, but the wall time goes from 01:59:59 to 03:00:00, so the stamp grows
    // by 3,601,000 ms.
    EXPECT_EQ(clock.ServerTime() - before, kHour + 1000);
    EXPECT_EQ(clock.GetStartTimeOfToday(), dayStart);
    EXPECT_EQ(SystemTimeManager::GetTimeYearMonthDayHourMinuteSecondFormat(clock.ServerTime()), "03-08 03:00:00");
    // A reset time inside the skipped hour counts as reached.
    EXPECT_EQ(clock.GetLastResetTime("02:30:00"), dayStart + 2 * kHour + 30 * 60000);
}

TEST_F(SystemTimeManagerTest, ConversionsAndStamps) {
    UseZone("CST-8");
    // The start of 1970 in UTC, as a clock eight hours ahead shows it.
    EXPECT_EQ(SystemTimeManager::EpochTime().Hour(), 8);
    DateTime t = DateTime::FromFields(2026, 5, 4, 3, 2, 1, 999);
    std::int64_t stamp = SystemTimeManager::ConvertDateTimeToUTC(t);
    // 03:02 on the 4th at UTC+8 is 19:02 on the 3rd in UTC.
    EXPECT_EQ(stamp, UnixMs(2026, 5, 3, 19, 2, 1, 999));
    EXPECT_EQ(SystemTimeManager::ConvertUTCDateTime(stamp), t);
    EXPECT_EQ(SystemTimeManager::GetTimeStamp(t), stamp / 1000);  // the second below, never up
    EXPECT_EQ(SystemTimeManager::GetTimeStamp(t) % 10, 1);
    EXPECT_EQ(SystemTimeManager::GetSecendTimesByDays(3), 259200);
}

TEST_F(SystemTimeManagerTest, BoundariesAndDays) {
    UseZone("CST-8");
    PinLocal(2026, 3, 8, 13, 45, 10);  // a Sunday
    SystemTimeManager clock;
    std::int64_t sunday = Stamp(2026, 3, 8, 13, 45, 10, 500);
    // Weekdays run from Monday as 1 to Sunday as 7. That is why the week of Sunday the 8th starts
    // on Monday the 2nd further down.
    EXPECT_EQ(clock.GetDayOfWeek(sunday), 7);
    EXPECT_EQ(clock.GetDayOfWeek(Stamp(2026, 3, 9, 0, 0, 0)), 1);
    EXPECT_EQ(clock.GetTodayOfWeek(), 7);
    EXPECT_EQ(clock.GetStartTimeOfThisDay(sunday), Stamp(2026, 3, 8));
    EXPECT_EQ(clock.GetStartTimeOfThisWeek(sunday), Stamp(2026, 3, 2));
    EXPECT_EQ(clock.GetStartTimeOfThisMonth(sunday), Stamp(2026, 3, 1));
    EXPECT_EQ(clock.GetStartTimeOfThisYear(sunday), Stamp(2026, 1, 1));
    EXPECT_EQ(clock.DaysInMonth(Stamp(2028, 2, 10)), 29);
    EXPECT_EQ(clock.DaysInMonth(Stamp(2026, 2, 10)), 28);

    std::int64_t lateSaturday = Stamp(2026, 3, 7, 23, 59, 59);
    // Counts changes of the calendar date, not spans of 24 hours: less than 14 hours lie between
    // the two, yet they are one day apart. The order of the arguments does not matter.
    EXPECT_EQ(clock.GetDaysBetween1And2(lateSaturday, sunday), 1);
    EXPECT_EQ(clock.GetDaysBetween1And2(sunday, lateSaturday), 1);
    // With one argument the other side is the current time, here the 8th.
    EXPECT_EQ(clock.GetDaysBetween1And2(Stamp(2026, 3, 1)), 7);
    EXPECT_EQ(clock.CompareToDay(lateSaturday, sunday), -1);
    EXPECT_EQ(clock.CompareToDay(lateSaturday, sunday, 1000), 0);  // shifted past midnight
    EXPECT_EQ(clock.CompareToWeek(Stamp(2026, 3, 2), sunday), 0);
    EXPECT_EQ(clock.CompareToMonth(Stamp(2026, 4, 1), sunday), 1);
    EXPECT_EQ(clock.CompareToYear(Stamp(2025, 12, 31), sunday), -1);
    EXPECT_TRUE(clock.IsToday(Stamp(2026, 3, 8, 0, 0, 0)));
    EXPECT_TRUE(clock.IsYesterdayOrEarlier(lateSaturday));
    EXPECT_TRUE(clock.IsTomorrowOrLater(Stamp(2026, 3, 9)));
    // This one counts full spans of 24 hours. From the 6th at 13:45:11 to now is one second short
    // of two days, so the answer is 1.
    EXPECT_EQ(clock.BetweenDaysWithCurrent(Stamp(2026, 3, 6, 13, 45, 11)), 1);
}

TEST_F(SystemTimeManagerTest, ResetMomentsAroundTheResetTime) {
    UseZone("CST-8");
    TimeSpan five(5, 0, 0);
    PinLocal(2026, 3, 10, 8);
    {
        SystemTimeManager clock;
        EXPECT_EQ(clock.GetLastResetTime(five), Stamp(2026, 3, 10, 5));
        EXPECT_EQ(clock.GetLastResetTime("05:00"), Stamp(2026, 3, 10, 5));
        std::int64_t reset = 0;
        EXPECT_FALSE(clock.TryGetTodayResetTime(five, reset));
        // The stamp of today's reset is written even though the call returned false, at 08:00 with
        // the reset already gone by.
        EXPECT_EQ(reset, Stamp(2026, 3, 10, 5));
        EXPECT_TRUE(clock.IsArriveTargerTime(five));
        EXPECT_EQ(clock.GetLastResetTime(2, five), Stamp(2026, 3, 10, 5));  // Tuesday 05:00
        // It is Tuesday, so this week's Wednesday is still to come and the reset of the 4th is the
        // last one.
        EXPECT_EQ(clock.GetLastResetTime(3, five), Stamp(2026, 3, 4, 5));   // last Wednesday
        EXPECT_FALSE(clock.IsArriveTargerTime(3, five));
        EXPECT_EQ(clock.GetTargetTimeToCurrentTime(3, five), 21 * 3600);
        // Monday 05:00 has passed this week, so the target is the 16th: six days less the three
        // hours from 05:00 to 08:00.
        EXPECT_EQ(clock.GetTargetTimeToCurrentTime(1, five), 6 * 86400 - 3 * 3600);  // next Monday's
    }
    PinLocal(2026, 3, 10, 4);
    SystemTimeManager early;
    EXPECT_EQ(early.GetLastResetTime(five), Stamp(2026, 3, 9, 5));
    EXPECT_EQ(early.GetLastResetTime("05:00:00"), Stamp(2026, 3, 10, 5) - kDay);
    EXPECT_THROW(early.GetLastResetTime("5 o'clock"), std::invalid_argument);

    // NeedReset flips exactly at the reset time.
    std::int64_t lastReset = Stamp(2026, 3, 9, 6);
    PinLocal(2026, 3, 10, 4, 59, 59);
    EXPECT_FALSE(SystemTimeManager().NeedReset(five, lastReset));
    PinLocal(2026, 3, 10, 5);
    EXPECT_TRUE(SystemTimeManager().NeedReset(five, lastReset));
}

TEST_F(SystemTimeManagerTest, DistancesToTargets) {
    UseZone("CST-8");
    PinLocal(2026, 3, 10, 23);
    SystemTimeManager clock;
    EXPECT_EQ(clock.GetCurrentTimeToTargerTime(TimeSpan(0, 0, 0)), 3600);
    EXPECT_EQ(clock.GetCurrentTimeToTargerTime(std::string_view(SystemTimeManager::ZeroRefreshTime)), 3603);
    EXPECT_EQ(clock.GetCurrentTimeToTargerTime(std::string_view()), -1);
    // 22:00 has gone by today, so the distance runs to tomorrow's.
    EXPECT_EQ(clock.GetCurrentTimeToTargerTime(TimeSpan(22, 0, 0)), 23 * 3600);
    EXPECT_EQ(clock.GetCurrentTimeInSecondsToTargerTime(TimeSpan(23, 30, 0)), 1800);
    std::int64_t now = clock.ServerTime();
    // Distances towards a target are in whole seconds with the rest cut off, 90.5 s giving 90, and
    // a target in the past gives 0.
    EXPECT_EQ(clock.GetCurrentTimeToTargerTime(now + 90500), 90);
    EXPECT_EQ(clock.GetCurrentTimeToTargerTime(now - 5000), 0);
    // Looks the other way, at the time since the target, and answers in milliseconds. The overload
    // that takes a weekday, tested above, answers in seconds, so mind the unit when changing a
    // call from one to the other.
    EXPECT_EQ(clock.GetTargetTimeToCurrentTime(now - 5000), 5000);
    EXPECT_EQ(clock.GetTargetTimeToCurrentTime(now + 5000), 0);
    EXPECT_EQ(clock.GetTargetTimeToCurrentTime(TimeSpan(5, 0, 0), TimeSpan(4, 0, 0)), kHour);
    EXPECT_EQ(clock.GetTargetTimeToCurrentTime(TimeSpan(4, 0, 0), TimeSpan(5, 0, 0)), 0);
    // The second argument is a length in minutes, counted from the stamp. Of 120 s, 30 are used up
    // and 90 remain.
    EXPECT_EQ(clock.GetRemainTimeSeconds(now - 30000, 2), 90);
    EXPECT_EQ(clock.GetRemainTimeSeconds(now - 300000, 2), 0);
    // A start 30 s in the future would give 150 s; the result is held at the full length of 120.
    EXPECT_EQ(clock.GetRemainTimeSeconds(now + 30000, 2), 120);
    EXPECT_FLOAT_EQ(clock.GetTimeDistanceAfterTimestampBySeconds(now - 1500), 1.5f);
    EXPECT_TRUE(clock.IsArriveTargerTime(TimeSpan(5, 0, 0), now));
    EXPECT_FALSE(clock.IsArriveTargerTime(TimeSpan(5, 0, 0), Stamp(2026, 3, 10, 4)));
    // Takes the 05:00 one day after the day of the stamp, which is the 10th, and it is 23:00 by
    // now.
    EXPECT_TRUE(clock.IsArriveSomeDayTargerTime(TimeSpan(5, 0, 0), Stamp(2026, 3, 9, 6), 1));

    EXPECT_TRUE(clock.IsInTimQuantumSystemTime("22:00", "23:30"));
    EXPECT_FALSE(clock.IsInTimQuantumSystemTime(TimeSpan(21, 0, 0), TimeSpan(23, 0, 0)));  // the end is open
    // 23:00 would lie inside a window running from 05:00 over midnight to 04:00. Such a range is
    // refused with an error, so a start after the end does not mean a night window.
    EXPECT_FALSE(clock.IsInTimQuantumSystemTime(TimeSpan(5, 0, 0), TimeSpan(4, 0, 0)));
    EXPECT_EQ(log.Count(engine::LogType::Error, "开始时间大于结束时间05:00:0004:00:00"), 1);
}

TEST_F(SystemTimeManagerTest, ServerTimeRunsOnFromTheValueSetAndRunTimeDropsFractions) {
    UseZone("UTC0");
    PinUtc(2026, 3, 10);
    SystemTimeManager clock;
    clock.SetServerTime(1000);
    Runtime().Step(2.5f);
    // The value set replaces the time read from the device, and the 2.5 s stepped since are added
    // to it.
    EXPECT_EQ(clock.ServerTime(), 3500);
    EXPECT_FLOAT_EQ(clock.GetSeconds(), 2.5f);
    EXPECT_EQ(clock.GetMilliSeconds(), 2500);
    // Run time comes from Tick alone: the 2.5 s stepped above do not show up in the total.
    for (int i = 0; i < 60; ++i) clock.Tick(1.0f / 60);
    EXPECT_EQ(clock.GetCurrentRunTime(), 960);  // 16 ms counted per 16.7 ms frame
    EXPECT_FLOAT_EQ(clock.GetCurrentRunTimeBySeconds(), 0.96f);
    clock.ResetTime();
    EXPECT_EQ(clock.GetCurrentRunTime(), 0);
    EXPECT_EQ(clock.GetMicroSeconds(), 0);
}

TEST_F(SystemTimeManagerTest, DurationTexts) {
    struct Case {
        std::string (*format)(int);
        int seconds;
        const char* text;
    };
    const int dayHourMinuteSecond = 86400 + 3600 + 60 + 1;
    // The formats differ in which units they leave out and how they pad. The first drops the hours
    // at zero, the HHMMSS one keeps them, and both let hours grow past 99. Some drop leading units
    // that are zero, GetDayHourMinuteSecondFormat shows all four, and GetUniformedTimeString pads
    // nothing.
    const Case cases[] = {
        {SystemTimeManager::GetTimeHourMinuteSecondFormat, 0, "00:00"},
        {SystemTimeManager::GetTimeHourMinuteSecondFormat, 3599, "59:59"},
        {SystemTimeManager::GetTimeHourMinuteSecondFormat, 3600, "01:00:00"},
        {SystemTimeManager::GetTimeHourMinuteSecondFormat, 100 * 3600 + 5, "100:00:05"},
        {SystemTimeManager::GetTimeHHMMSSFormat, 65, "00:01:05"},
        {SystemTimeManager::GetTimeHHMMSSFormat, 100 * 3600, "100:00:00"},
        {SystemTimeManager::GetTimeDayHourMinuteSecondFormat, 3599, "59:59"},
        {SystemTimeManager::GetTimeDayHourMinuteSecondFormat, 86399, "23:59:59"},
        {SystemTimeManager::GetTimeDayHourMinuteSecondFormat, dayHourMinuteSecond, "1天01:01:01"},
        {SystemTimeManager::GetTimeDayHourMinuteSecondFormat, 12 * 86400, "12天00:00:00"},
        {SystemTimeManager::GetTimeDayMinuteSecondFormat, 5, "05秒"},
        {SystemTimeManager::GetTimeDayMinuteSecondFormat, 59, "59秒"},
        {SystemTimeManager::GetTimeDayMinuteSecondFormat, 60, "01分00秒"},
        {SystemTimeManager::GetTimeDayMinuteSecondFormat, 3661, "01时01分01秒"},
        {SystemTimeManager::GetTimeDayMinuteSecondFormat, dayHourMinuteSecond, "01天01时01分01秒"},
        {SystemTimeManager::GetDayHourMinuteSecondFormat, 59, "00天00时00分59秒"},
        {SystemTimeManager::GetUniformedTimeString, 65, "1:5"},
        {SystemTimeManager::GetUniformedTimeString, 3600 + 120 + 3, "1:2:3"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.format(c.seconds), c.text) << c.seconds;

    struct Pattern {
        int seconds;
        const char* format;
        const char* text;
    };
    // The seconds are added to the first day of year 1 and the result is printed as a date. So
    // 90000 s, which is 25 hours, prints hour 01 and day 2, not one elapsed day. Negative input
    // gives an empty text.
    for (Pattern p : {Pattern{3725, "HH:mm:ss", "01:02:05"}, Pattern{90000, "HH:mm:ss", "01:00:00"},
                      Pattern{90000, "d'd' H\\h", "2d 1h"}, Pattern{46800, "h:mm tt", "1:00 PM"},
                      Pattern{0, "yyyy-MM-dd dddd", "0001-01-01 Monday"}, Pattern{-1, "HH", ""}})
        EXPECT_EQ(SystemTimeManager::GetTimeFormat(p.seconds, p.format), p.text) << p.format;
}

TEST_F(SystemTimeManagerTest, DateTexts) {
    UseZone("CST-8");
    PinLocal(2026, 3, 10, 12);
    SystemTimeManager clock;
    std::int64_t stamp = Stamp(2026, 2, 3, 4, 5, 6);
    EXPECT_EQ(SystemTimeManager::GetTimeMonthDayFormat(stamp), "02月03日");
    EXPECT_EQ(SystemTimeManager::GetTimeMonthDayHourMinuteFormat(stamp), "02-03 04:05");
    // Despite the method's name the text has no year, so stamps a year apart can read the same.
    EXPECT_EQ(SystemTimeManager::GetTimeYearMonthDayHourMinuteSecondFormat(stamp), "02-03 04:05:06");
    // From 10:30 the day before to 12:00 is 25 and a half hours. Hours are not folded into days,
    // and the stamp in the future below gives zeros.
    EXPECT_EQ(clock.GetTimeMinuteSecondFormat(Stamp(2026, 3, 9, 10, 30)), "25时30分");
    EXPECT_EQ(clock.GetTimeMinuteSecondFormat(Stamp(2026, 3, 10, 13)), "00时00分");
}

TEST_F(SystemTimeManagerTest, NearestTimeAndTimeSpanTexts) {
    std::vector<TimeSpan> spans{TimeSpan(8, 0, 0), TimeSpan(5, 30, 0), TimeSpan(22, 0, 0)};
    std::vector<TimeSpan> none;
    // Picks the smallest entry, whatever the current time is. An empty list yields the largest
    // span and a null list the smallest, so callers can tell the two apart.
    EXPECT_EQ(SystemTimeManager::GetNearestTime(&spans), TimeSpan(5, 30, 0));
    EXPECT_EQ(SystemTimeManager::GetNearestTime(&none), TimeSpan::MaxValue());
    EXPECT_EQ(SystemTimeManager::GetNearestTime(nullptr), TimeSpan::MinValue());

    struct Case {
        const char* text;
        const char* parsed;  // null: refused
    };
    // A number alone means days, blanks around the text are ignored, and a fraction is printed
    // with seven digits. Hours of 24 and minutes of 60 are refused and not carried over, and days
    // need a dot, so four parts joined by colons fail.
    for (Case c : {Case{"05:00", "05:00:00"}, Case{" 1.02:03:04.5 ", "1.02:03:04.5000000"},
                   Case{"-00:00:03", "-00:00:03"}, Case{"3", "3.00:00:00"}, Case{"24:00:00", nullptr},
                   Case{"12:60", nullptr}, Case{"", nullptr}, Case{"1:2:3:4", nullptr}, Case{"ab:cd", nullptr}}) {
        if (c.parsed)
            EXPECT_EQ(TimeSpan::Parse(c.text).ToString(), c.parsed) << c.text;
        else
            EXPECT_THROW(TimeSpan::Parse(c.text), std::invalid_argument) << c.text;
    }
}

}  // namespace
