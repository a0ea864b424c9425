/*
 * Turns tick counts into calendar fields and back with integer arithmetic, without tables of
 * years. A tick value is first split by floor division into a day number and the ticks within that
 * day; the date fields come from the day number, the time fields from the rest. Floor division
 * keeps this right before 1970, where ticks are negative. Now and UtcNow share one reading of the
 * wall clock and differ in whether the zone offset is applied before the seconds become ticks.
 */
#include "game/frame/time/DateTime.h"

#include <chrono>
#include <ctime>

#include "engine/Clock.h"

namespace {

// Days from 1970-01-01 to the civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so a leap day falls at the end of its year and shifts no later
    // month. January and February belong to the year before.
    y -= m <= 2;
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yoe = y - era * 400;
    // Day of the March-based year, from 0. The fraction 153/5 reproduces the month lengths from
    // March on: 1 April gives (153 + 2) / 5 = 31.
    std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1970-01-01 itself: era 4, day 135080 of the era, 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    // The corrections take out the leap days passed so far, so that the last day of a leap year
    // does not spill into the next one.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp runs from 0 for March to 11 for February; January and February go back to the following
    // civil year in the return below.
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

// Rounds toward minus infinity, where plain division rounds toward zero. One tick before 1970 thus
// gives day -1 and the last tick of that day, not day 0 and a negative time.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::int64_t DayNumber(std::int64_t ticks) { return FloorDiv(ticks, TimeSpan::TicksPerDay); }
std::int64_t TicksOfDay(std::int64_t ticks) { return ticks - DayNumber(ticks) * TimeSpan::TicksPerDay; }

bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The wall clock's instant split into whole seconds and the ticks of the second.
void WallNow(std::time_t& seconds, std::int64_t& subTicks) {
    auto since = engine::WallClock::Now().time_since_epoch();
    std::int64_t ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(since).count();
    std::int64_t secs = FloorDiv(ticks, TimeSpan::TicksPerSecond);
    seconds = static_cast<std::time_t>(secs);
    subTicks = ticks - secs * TimeSpan::TicksPerSecond;
}

}  // namespace

DateTime DateTime::FromFields(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // Fields are not range-checked. Those after the month simply add up, so hour 24 gives midnight
    // of the next day.
    std::int64_t days = DaysFromCivil(year, month, day);
    return DateTime(days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                    second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::Now() {
    std::time_t seconds;
    std::int64_t subTicks;
    WallNow(seconds, subTicks);
    std::tm local{};
    // Applies the zone offset in force at this very instant, daylight saving included.
    localtime_r(&seconds, &local);
    // timegm reads the local fields as if they were UTC: the face in seconds from 1970.
    return DateTime(static_cast<std::int64_t>(timegm(&local)) * TimeSpan::TicksPerSecond + subTicks);
}

DateTime DateTime::UtcNow() {
    std::time_t seconds;
    std::int64_t subTicks;
    WallNow(seconds, subTicks);
    return DateTime(static_cast<std::int64_t>(seconds) * TimeSpan::TicksPerSecond + subTicks);
}

int DateTime::Year() const { return static_cast<int>(CivilFromDays(DayNumber(_ticks)).year); }
int DateTime::Month() const { return CivilFromDays(DayNumber(_ticks)).month; }
int DateTime::Day() const { return CivilFromDays(DayNumber(_ticks)).day; }
int DateTime::Hour() const { return static_cast<int>(TicksOfDay(_ticks) / TimeSpan::TicksPerHour); }
int DateTime::Minute() const { return static_cast<int>(TicksOfDay(_ticks) / TimeSpan::TicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(TicksOfDay(_ticks) / TimeSpan::TicksPerSecond % 60); }
int DateTime::Millisecond() const {
    return static_cast<int>(TicksOfDay(_ticks) / TimeSpan::TicksPerMillisecond % 1000);
}

int DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((DayNumber(_ticks) + 4) % 7 + 7) % 7);
}

int DateTime::DayOfYear() const {
    std::int64_t days = DayNumber(_ticks);
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 gives 0 and keeps the table index in range.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}
