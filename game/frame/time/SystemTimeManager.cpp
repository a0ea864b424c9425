/*
 * Supplies a running server time and the calendar questions built on it. Time is held as stamps,
 * milliseconds from the local clock face at Unix time zero; server time is the last value set plus
 * what the device clock has advanced since. Boundaries of days and weeks are found by converting a
 * stamp to its face and subtracting fields, and targets, resets and remaining times are then sums
 * on those boundaries. SetServerTime has to come before answers that must follow the server, since
 * until then the device clock stands in.
 */
#include "game/frame/time/SystemTimeManager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>

#include "game/core/CompositeFormat.h"
#include "game/frame/log/LogManager.h"

namespace {

// Guards the cached epoch below, which all instances share through static methods.
std::mutex g_epochLock;
std::optional<DateTime> g_epochTime;

std::string D2(std::int64_t v) { return CompositeFormat::Format("{0:D2}", v); }

int Sign(std::int64_t v) { return (v > 0) - (v < 0); }

std::string Padded(std::int64_t v, int width) {
    char buf[32];
    // The width is a minimum, so longer numbers keep all their digits.
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
    return buf;
}

// A custom date-and-time pattern in the invariant culture: d..dddd, M..MMMM, y..yyyyy, h, hh,
// H, HH, m, mm, s, ss, f and F up to seven, t, tt, quoted text, "\" and "%"; anything else is
// copied.
std::string FormatDateTime(DateTime t, std::string_view format) {
    static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // A run of one repeated character forms one pattern item: "HH:mm" is read as HH, a colon,
        // and mm.
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        int n = static_cast<int>(run);
        std::int64_t fraction = t.Ticks() % TimeSpan::TicksPerSecond;
        // The remainder is negative for times before 1970, which GetTimeFormat uses; this brings
        // it back to 0 up to a full second.
        if (fraction < 0) fraction += TimeSpan::TicksPerSecond;
        switch (c) {
            case 'd':
                if (n <= 2)
                    out += Padded(t.Day(), n);
                else
                    out += n == 3 ? std::string(kDays[t.DayOfWeek()], 3) : kDays[t.DayOfWeek()];
                break;
            case 'M':
                if (n <= 2)
                    out += Padded(t.Month(), n);
                else
                    out += n == 3 ? std::string(kMonths[t.Month() - 1], 3) : kMonths[t.Month() - 1];
                break;
            // For the year 2005, y gives 5, yy gives 05, yyyy gives 2005 and yyyyy gives 02005.
            case 'y': out += n == 2 ? Padded(t.Year() % 100, 2) : Padded(n == 1 ? t.Year() % 100 : t.Year(), n); break;
            // Hours 0 and 12 both show as 12.
            case 'h': out += Padded(t.Hour() % 12 == 0 ? 12 : t.Hour() % 12, std::min(n, 2)); break;
            case 'H': out += Padded(t.Hour(), std::min(n, 2)); break;
            case 'm': out += Padded(t.Minute(), std::min(n, 2)); break;
            case 's': out += Padded(t.Second(), std::min(n, 2)); break;
            case 'f':
            case 'F': {
                n = std::min(n, 7);
                // Digits are cut, not rounded: 1234567 ticks under fff give 123. The cap on n
                // leaves run alone, so surplus letters are still skipped.
                std::string digits = Padded(fraction, 7).substr(0, n);
                // For all zeros the search gives npos, and npos + 1 wraps to 0, which erases the
                // whole text.
                if (c == 'F') digits.erase(digits.find_last_not_of('0') + 1);
                out += digits;
                break;
            }
            case 't': out += n == 1 ? std::string(1, t.Hour() < 12 ? 'A' : 'P') : (t.Hour() < 12 ? "AM" : "PM"); break;
            case '\\':
            case '%':
                // Handles one character at a time, whatever the run: a backslash takes the next
                // character literally, while a percent sign just vanishes and leaves the following
                // letter to be read as a pattern.
                run = 1;
                if (c == '\\' && i + 1 < format.size()) {
                    out += format[i + 1];
                    run = 2;
                }
                break;
            case '\'':
            case '"': {
                std::size_t end = format.find(c, i + 1);
                // Without a closing quote, the rest of the pattern is literal text.
                if (end == std::string_view::npos) end = format.size();
                out.append(format.substr(i + 1, end - i - 1));
                // Steps over both quotes and the text between them, but never past the end of the
                // pattern.
                run = std::min(end + 1, format.size()) - i;
                break;
            }
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

}  // namespace

SystemTimeManager::SystemTimeManager() {
    ResetTime();
    // One reading goes to all three fields, so that server time starts out equal to the device's
    // own stamp.
    _serverTime = _clientTime = _startTime = CurrentStamp();
}

DateTime SystemTimeManager::EpochTime() {
    std::lock_guard lock(g_epochLock);
    // Read once and kept, so that stamps made at different times share one origin. In a zone eight
    // hours ahead at that instant, the origin is 1970-01-01 08:00.
    if (!g_epochTime) {
        std::time_t zero = 0;
        std::tm local{};
        localtime_r(&zero, &local);
        g_epochTime = DateTime(static_cast<std::int64_t>(timegm(&local)) * TimeSpan::TicksPerSecond);
    }
    return *g_epochTime;
}

void SystemTimeManager::ResetForTests() {
    std::lock_guard lock(g_epochLock);
    g_epochTime.reset();
}

std::int64_t SystemTimeManager::CurrentStamp() { return ConvertDateTimeToUTC(DateTime::Now()); }

std::int64_t SystemTimeManager::HourMinuteSecond(TimeSpan span) {
    // Takes the hour, minute and second parts alone; milliseconds of the span do not reach the
    // result.
    return span.Hours() * MilliSecondsPerHour + span.Minutes() * MilliSecondsPerMinute +
           span.Seconds() * MilliSecondsPerSecond;
}

// ---- clock and run time

std::int64_t SystemTimeManager::ServerTime() const { return _serverTime + CurrentStamp() - _clientTime; }

void SystemTimeManager::SetServerTime(std::int64_t value) {
    // The two fields belong together: the value, and the device stamp at which it held. Set to
    // 1000000 at device stamp 400000, server time reads 1002500 at device stamp 402500.
    _serverTime = value;
    ResetClientTime();
}

void SystemTimeManager::ResetTime() {
    // With both fields at 0, ServerTime gives the plain device stamp until a server value is set.
    _serverTime = 0;
    _clientTime = 0;
    _beginTime = DateTime::Now();
    _currentRunTime = 0;
}

// On its own this takes server time back to the last value set, as the time elapsed since then is
// dropped.
void SystemTimeManager::ResetClientTime() { _clientTime = CurrentStamp(); }

void SystemTimeManager::Tick(float deltaTimeInSecond) {
    // Run time is the sum of the frame deltas, each cut to whole milliseconds: a delta of 0.0167
    // adds 16.
    _currentRunTime += static_cast<std::int64_t>(deltaTimeInSecond * 1000.0f);
}

float SystemTimeManager::GetCurrentRunTimeBySeconds() const {
    return static_cast<float>(_currentRunTime) * SecondsPerMilliSecond;
}

float SystemTimeManager::GetSeconds() const {
    // Measured on the wall clock from the last ResetTime, so it advances without Tick, unlike the
    // run time above.
    return static_cast<float>((DateTime::Now() - _beginTime).Ticks()) * SecondsPerTicks;
}

std::int64_t SystemTimeManager::GetMilliSeconds() const { return static_cast<std::int64_t>(GetSeconds() * 1000.0f); }

std::int64_t SystemTimeManager::GetMicroSeconds() const { return static_cast<std::int64_t>(GetSeconds() * 1000000.0f); }

// ---- conversions and stamps

std::int64_t SystemTimeManager::ConvertDateTimeToUTC(DateTime time) {
    // Subtracts two local faces. The division rounds toward zero.
    return (time - EpochTime()).Ticks() / TimeSpan::TicksPerMillisecond;
}

// Exact inverse for whole milliseconds, so fields read from the result are those of the local
// face.
DateTime SystemTimeManager::ConvertUTCDateTime(std::int64_t utc) { return EpochTime().AddMilliseconds(utc); }

std::int64_t SystemTimeManager::GetTimeStampBeforeGetServerTime() { return CurrentStamp() / 1000; }

std::int64_t SystemTimeManager::GetTimeStampBeforeGetServerTimeUtc() {
    return ConvertDateTimeToUTC(DateTime::UtcNow()) / 1000;
}

std::int64_t SystemTimeManager::GetTimeStamp(DateTime dateTime) { return ConvertDateTimeToUTC(dateTime) / 1000; }

float SystemTimeManager::GetTimeDistanceAfterTimestampBySeconds(std::int64_t timeStamp) const {
    return static_cast<float>(ServerTime() - timeStamp) * SecondsPerMilliSecond;
}

// ---- boundaries and comparisons

std::int64_t SystemTimeManager::GetStartTimeOfThisDay(std::int64_t utc) const {
    DateTime t = ConvertUTCDateTime(utc);
    // Stamps follow the clock face, on which a day always has 24 hours. That is why subtracting
    // the fields lands on midnight, and why other methods may step by MilliSecondsPerDay.
    return utc - t.Hour() * MilliSecondsPerHour - t.Minute() * MilliSecondsPerMinute -
           t.Second() * MilliSecondsPerSecond - t.Millisecond();
}

std::int64_t SystemTimeManager::GetStartTimeOfThisWeek(std::int64_t utc) const {
    // Weeks begin on Monday: a Monday subtracts nothing, a Sunday six days.
    return GetStartTimeOfThisDay(utc) - (GetDayOfWeek(utc) - 1) * MilliSecondsPerDay;
}

std::int64_t SystemTimeManager::GetStartTimeOfThisMonth(std::int64_t utc) const {
    return GetStartTimeOfThisDay(utc) - (ConvertUTCDateTime(utc).Day() - 1) * MilliSecondsPerDay;
}

std::int64_t SystemTimeManager::GetStartTimeOfThisYear(std::int64_t utc) const {
    return GetStartTimeOfThisDay(utc) - (ConvertUTCDateTime(utc).DayOfYear() - 1) * MilliSecondsPerDay;
}

int SystemTimeManager::CompareToDay(std::int64_t left, std::int64_t right, std::int64_t delay) const {
    // The delay moves both stamps before they are cut to a day, and so moves the day's boundary.
    // With a delay of minus five hours days change at 05:00: 04:00 and 06:00 of one date become
    // 23:00 and 01:00, and the result is -1.
    return Sign(GetStartTimeOfThisDay(left + delay) - GetStartTimeOfThisDay(right + delay));
}

int SystemTimeManager::CompareToWeek(std::int64_t left, std::int64_t right, std::int64_t delay) const {
    return Sign(GetStartTimeOfThisWeek(left + delay) - GetStartTimeOfThisWeek(right + delay));
}

int SystemTimeManager::CompareToMonth(std::int64_t left, std::int64_t right, std::int64_t delay) const {
    return Sign(GetStartTimeOfThisMonth(left + delay) - GetStartTimeOfThisMonth(right + delay));
}

int SystemTimeManager::CompareToYear(std::int64_t left, std::int64_t right, std::int64_t delay) const {
    return Sign(GetStartTimeOfThisYear(left + delay) - GetStartTimeOfThisYear(right + delay));
}

int SystemTimeManager::GetDayOfWeek(std::int64_t utc) const {
    int day = ConvertUTCDateTime(utc).DayOfWeek();
    // Moves Sunday from 0 to 7, which the week arithmetic relies on.
    return day == 0 ? 7 : day;
}

int SystemTimeManager::DaysInMonth(std::int64_t utc) const {
    DateTime t = ConvertUTCDateTime(utc);
    return DateTime::DaysInMonth(t.Year(), t.Month());
}

std::int64_t SystemTimeManager::GetDaysBetween1And2(std::int64_t firstT, std::int64_t secondT) const {
    // Counts midnights between the two, in either order: 23:59 and 00:01 of the next day are 1
    // apart.
    std::int64_t diff = GetStartTimeOfThisDay(firstT) - GetStartTimeOfThisDay(secondT);
    return (diff < 0 ? -diff : diff) / MilliSecondsPerDay;
}

int SystemTimeManager::BetweenDaysWithCurrent(std::int64_t utc) const {
    // Counts full spans of 24 hours instead, so 23:59 seen from 00:01 gives 0. A stamp a day or
    // more ahead gives a negative count.
    return static_cast<int>((ServerTime() - utc) / MilliSecondsPerDay);
}

// ---- targets and resets

std::int64_t SystemTimeManager::GetTodayTargerTime(TimeSpan timeSpan) const {
    // "Today" is the day of the server time, not of the device clock.
    return GetStartTimeOfToday() + HourMinuteSecond(timeSpan);
}

std::int64_t SystemTimeManager::GetThisWeekTargerTime(int weekDay, TimeSpan timeSpan) const {
    // weekDay runs from 1 for Monday to 7 for Sunday, matching GetDayOfWeek.
    return GetStartTimeOfThisWeek(ServerTime()) + (weekDay - 1) * MilliSecondsPerDay + HourMinuteSecond(timeSpan);
}

std::int64_t SystemTimeManager::GetLastResetTime(TimeSpan timeSpanOfDay) const {
    std::int64_t target = GetTodayTargerTime(timeSpanOfDay);
    // The target instant itself counts as passed. For a reset at 05:00, 04:59 gives yesterday's
    // 05:00 and 05:00 gives today's.
    return ServerTime() >= target ? target : target - MilliSecondsPerDay;
}

std::int64_t SystemTimeManager::GetLastResetTime(std::string_view resetTimeOfDay) const {
    return GetLastResetTime(TimeSpan::Parse(resetTimeOfDay));
}

std::int64_t SystemTimeManager::GetLastResetTime(int weekDay, TimeSpan timeSpanOfDay) const {
    std::int64_t target = GetThisWeekTargerTime(weekDay, timeSpanOfDay);
    // The same rule a week at a time: before this week's target, last week's is the latest.
    return ServerTime() >= target ? target : target - MilliSecondsPerWeek;
}

bool SystemTimeManager::TryGetTodayResetTime(TimeSpan timeSpanOfDay, std::int64_t& resetTime) const {
    // Filled in both cases; the return value tells whether that moment is still ahead.
    resetTime = GetTodayTargerTime(timeSpanOfDay);
    return ServerTime() < resetTime;
}

bool SystemTimeManager::NeedReset(TimeSpan resetTimeSpan, std::int64_t lastResetTime) const {
    // Strictly older, so a reset stamped exactly at the moment is not repeated.
    return lastResetTime < GetLastResetTime(resetTimeSpan);
}

bool SystemTimeManager::NeedReset(int weekDay, TimeSpan resetTimeSpan, std::int64_t lastResetTime) const {
    return lastResetTime < GetLastResetTime(weekDay, resetTimeSpan);
}

bool SystemTimeManager::IsArriveTargerTime(TimeSpan timeSpan) const {
    return ServerTime() >= GetTodayTargerTime(timeSpan);
}

bool SystemTimeManager::IsArriveTargerTime(int weekDay, TimeSpan timeSpan) const {
    return GetThisWeekTargerTime(weekDay, timeSpan) - ServerTime() <= 0;
}

bool SystemTimeManager::IsArriveTargerTime(TimeSpan targetSpan, std::int64_t assignTime) const {
    // The target is taken on the server's current day, even when assignTime lies on another day.
    return assignTime >= GetTodayTargerTime(targetSpan);
}

bool SystemTimeManager::IsArriveSomeDayTargerTime(TimeSpan targetSpan, std::int64_t assignTime, int days) const {
    // days counts back from today: 1 compares with yesterday's target.
    return assignTime >= GetTodayTargerTime(targetSpan) - days * MilliSecondsPerDay;
}

bool SystemTimeManager::IsInTimQuantumSystemTime(TimeSpan startTimeSpan, TimeSpan sndTimeSpan) const {
    // A window across midnight, such as 22:00 to 02:00, lands here and is refused with a log
    // entry.
    if (startTimeSpan > sndTimeSpan) {
        LogManager::LogError("开始时间大于结束时间", startTimeSpan, sndTimeSpan);
        return false;
    }
    std::int64_t now = ServerTime();
    // The start belongs to the window and the end does not, so equal times never match.
    return now >= GetTodayTargerTime(startTimeSpan) && now < GetTodayTargerTime(sndTimeSpan);
}

bool SystemTimeManager::IsInTimQuantumSystemTime(std::string_view startTime, std::string_view endTime) const {
    return IsInTimQuantumSystemTime(TimeSpan::Parse(startTime), TimeSpan::Parse(endTime));
}

int SystemTimeManager::GetCurrentTimeToTargerTime(TimeSpan timeSpan) const {
    std::int64_t diff = GetTodayTargerTime(timeSpan) - ServerTime();
    // Once today's target has passed, tomorrow's is meant. At the exact instant the result is 0,
    // not a full day.
    if (diff < 0) diff += MilliSecondsPerDay;
    return static_cast<int>(static_cast<float>(diff) * SecondsPerMilliSecond);
}

int SystemTimeManager::GetCurrentTimeToTargerTime(std::string_view timeSpanStr) const {
    // An empty text gives -1, which the other results cannot be, so callers can tell it from a
    // target reached.
    if (timeSpanStr.empty()) return -1;
    return GetCurrentTimeToTargerTime(TimeSpan::Parse(timeSpanStr));
}

int SystemTimeManager::GetCurrentTimeToTargerTime(std::int64_t targetTime) const {
    std::int64_t diff = targetTime - ServerTime();
    // Takes an absolute stamp, so there is no next day to roll over to: a target in the past gives
    // 0.
    return diff > 0 ? static_cast<int>(diff / MilliSecondsPerSecond) : 0;
}

int SystemTimeManager::GetCurrentTimeInSecondsToTargerTime(TimeSpan timeSpan) const {
    std::int64_t diff = GetTodayTargerTime(timeSpan) - ServerTime();
    if (diff < 0) diff += MilliSecondsPerDay;
    // Whole-number division, where GetCurrentTimeToTargerTime goes through float for the same
    // difference.
    return static_cast<int>(diff / MilliSecondsPerSecond);
}

std::int64_t SystemTimeManager::GetTargetTimeToCurrentTime(std::int64_t targetTime) const {
    // Milliseconds since the target, or 0 while it is still ahead.
    return std::max<std::int64_t>(0, ServerTime() - targetTime);
}

std::int64_t SystemTimeManager::GetTargetTimeToCurrentTime(TimeSpan timeSpan1, TimeSpan timeSpan2) const {
    // The milliseconds from the second time of day to the first, or 0 when the first is the
    // earlier.
    return std::max<std::int64_t>(0, GetTodayTargerTime(timeSpan1) - GetTodayTargerTime(timeSpan2));
}

std::int64_t SystemTimeManager::GetTargetTimeToCurrentTime(int weekDay, TimeSpan timeSpan) const {
    std::int64_t seconds = (GetThisWeekTargerTime(weekDay, timeSpan) - ServerTime()) / MilliSecondsPerSecond;
    // This overload counts in seconds. Division rounds toward zero, so a target 500 ms ago still
    // gives 0, while one 1500 ms ago gives -1 and wraps to next week's occurrence.
    return seconds <= -1 ? seconds + SecondsPerWeek : seconds;
}

int SystemTimeManager::GetRemainTimeSeconds(std::int64_t startTimeMilliseconds, int existTimeMinutes) const {
    // A start in the future counts as no time elapsed, so the result never exceeds the full
    // duration.
    std::int64_t elapsed = std::max<std::int64_t>(0, ServerTime() - startTimeMilliseconds);
    float left = static_cast<float>(existTimeMinutes * 60) - static_cast<float>(elapsed) * SecondsPerMilliSecond;
    // The fraction is cut: 10 minutes less 90.5 seconds leaves 509.
    return static_cast<int>(std::max(0.0f, left));
}

TimeSpan SystemTimeManager::GetNearestTime(const std::vector<TimeSpan>* timeSpans) {
    // The earliest time in the list, without regard to the current time. A null list gives the
    // smallest span and an empty one the largest, so callers can tell the two apart.
    if (!timeSpans) return TimeSpan::MinValue();
    if (timeSpans->empty()) return TimeSpan::MaxValue();
    return *std::min_element(timeSpans->begin(), timeSpans->end());
}

// ---- texts

std::string SystemTimeManager::GetTimeHourMinuteSecondFormat(int seconds) {
    // Hours appear from one hour on: 59 gives 00:59 and 3661 gives 01:01:01.
    if (seconds >= 3600) return D2(seconds / 3600) + ":" + D2(seconds / 60 % 60) + ":" + D2(seconds % 60);
    return D2(seconds / 60 % 60) + ":" + D2(seconds % 60);
}

std::string SystemTimeManager::GetTimeHHMMSSFormat(int seconds) {
    // Hours are always shown and do not wrap at a day: 90000 gives 25:00:00.
    return D2(seconds / 3600) + ":" + D2(seconds / 60 % 60) + ":" + D2(seconds % 60);
}

std::string SystemTimeManager::GetTimeDayHourMinuteSecondFormat(int seconds) {
    if (seconds < 3600) return D2(seconds / 60 % 60) + ":" + D2(seconds % 60);
    if (seconds < 86400) return D2(seconds / 3600) + ":" + D2(seconds / 60 % 60) + ":" + D2(seconds % 60);
    // The day count is not padded: 90061 gives 1天01:01:01.
    return std::to_string(seconds / 86400) + "天" + D2(seconds / 3600 % 24) + ":" + D2(seconds / 60 % 60) + ":" +
           D2(seconds % 60);
}

std::string SystemTimeManager::GetTimeDayMinuteSecondFormat(int seconds) {
    if (seconds < 60) return D2(seconds % 60) + "秒";
    if (seconds < 3600) return D2(seconds / 60 % 60) + "分" + D2(seconds % 60) + "秒";
    if (seconds < 86400) return D2(seconds / 3600) + "时" + D2(seconds / 60 % 60) + "分" + D2(seconds % 60) + "秒";
    // From a day on, the layout with padded days takes over: 90061 gives 01天01时01分01秒.
    return GetDayHourMinuteSecondFormat(seconds);
}

std::string SystemTimeManager::GetDayHourMinuteSecondFormat(int seconds) {
    return D2(seconds / 86400) + "天" + D2(seconds / 3600 % 24) + "时" + D2(seconds / 60 % 60) + "分" +
           D2(seconds % 60) + "秒";
}

std::string SystemTimeManager::GetUniformedTimeString(int mTime) {
    int sec = mTime % 60;
    int min = mTime / 60 % 60;
    // No part is padded: 125 gives 2:5 and 3661 gives 1:1:1.
    if (mTime < 3600) return std::to_string(min) + ":" + std::to_string(sec);
    return std::to_string(mTime / 3600) + ":" + std::to_string(min) + ":" + std::to_string(sec);
}

std::string SystemTimeManager::GetTimeFormat(int seconds, std::string_view format) {
    if (seconds < 0) return {};
    // The seconds are laid on a face that starts at midnight of 0001-01-01, so hours wrap at a
    // day: 90000 under HH gives 01, and the day field reads 2.
    return FormatDateTime(DateTime::FromFields(1, 1, 1).AddMilliseconds(seconds * MilliSecondsPerSecond), format);
}

std::string SystemTimeManager::GetTimeMinuteSecondFormat(std::int64_t timestamp) const {
    std::int64_t elapsed = ServerTime() - timestamp;
    // A timestamp ahead of server time shows as zero instead of negative parts.
    if (elapsed < 0) return "00时00分";
    // Hours and minutes elapsed; the hours go on past 24.
    return D2(elapsed / MilliSecondsPerHour) + "时" + D2(elapsed / MilliSecondsPerMinute % 60) + "分";
}

std::string SystemTimeManager::GetTimeMonthDayFormat(std::int64_t timestamp) {
    // Month and day are those of the local face, as in the methods below.
    DateTime t = ConvertUTCDateTime(timestamp);
    return D2(t.Month()) + "月" + D2(t.Day()) + "日";
}

std::string SystemTimeManager::GetTimeMonthDayHourMinuteFormat(std::int64_t timestamp) {
    DateTime t = ConvertUTCDateTime(timestamp);
    return D2(t.Month()) + "-" + D2(t.Day()) + " " + D2(t.Hour()) + ":" + D2(t.Minute());
}

std::string SystemTimeManager::GetTimeYearMonthDayHourMinuteSecondFormat(std::int64_t timestamp) {
    DateTime t = ConvertUTCDateTime(timestamp);
    return D2(t.Month()) + "-" + D2(t.Day()) + " " + D2(t.Hour()) + ":" + D2(t.Minute()) + ":" + D2(t.Second());
}
