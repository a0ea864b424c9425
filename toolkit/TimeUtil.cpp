/*
 * Turns clock readings into zoneless DateTime values, and those into numbers and texts. A local
 * reading is the UTC reading plus the zone's offset at that instant; numbers then come from
 * subtracting Epoch or a midnight, with no further zone handling. FormatDate writes calendar
 * texts, while the FormatSecond functions split a count of seconds and fill the caller's text
 * through FillOrKeep. GetTimeStampByNet asks a server instead and falls back to the device clock.
 */
#include "toolkit/TimeUtil.h"

#include <cctype>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/WebRequest.h"
#include "toolkit/TextUtil.h"
#include "toolkit/ToolkitSettings.h"

namespace Halvex {
namespace {

using namespace std::chrono;
using Duration = system_clock::duration;

// Indexed by month - 1 in FormatDate, which also takes the first three letters as the short name.
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Starts with Sunday to match weekday::c_encoding, where Sunday is 0.
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The zone's offset from UTC at a Unix instant.
seconds OffsetAt(std::time_t t) {
    // tm_gmtoff holds the seconds east of UTC in force at t, daylight saving included; a zone at
    // UTC+8 gives 28800.
    std::tm local{};
    localtime_r(&t, &local);
    return seconds(local.tm_gmtoff);
}

DateTime Epoch() { return DateTime{}; }

// Rounds to the nearest whole number, a half to the even neighbour.
std::int64_t Round(double v) { return static_cast<std::int64_t>(std::nearbyint(v)); }

double Seconds(Duration d) { return duration<double>(d).count(); }
double Milliseconds(Duration d) { return duration<double, std::milli>(d).count(); }

// floor goes to the earlier midnight for times before 1970 too, where a cast toward zero would
// pick the later one.
DateTime LocalMidnight(DateTime t) { return floor<days>(t); }

// The width counts digits without the sign, and longer numbers are not cut: -5 at width 2 gives
// "-05", 123 gives "123".
std::string Pad(std::int64_t v, int width) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

std::string D2(std::int64_t v) { return Pad(v, 2); }

// The caller's duration text filled with ready two-digit texts; a bad one is logged and kept.
template <class... A>
std::string FillOrKeep(std::string_view format, const A&... args) {
    // A malformed format costs only the filled-in values: the caller gets its own text back
    // instead of an exception.
    try {
        return TextUtil::Format(std::string(format), args...);
    } catch (const engine::FormatError& e) {
        engine::Log::Error(std::string("[TimeUtil] ") + e.what());
        return std::string(format);
    }
}

}  // namespace

DateTime TimeUtil::LocalNow() {
    auto utc = engine::WallClock::Now();
    // The offset is looked up for the same instant that was read, so the two cannot disagree
    // around a daylight-saving change.
    return DateTime(utc.time_since_epoch() + OffsetAt(system_clock::to_time_t(utc)));
}

DateTime TimeUtil::UtcNow() { return DateTime(engine::WallClock::Now().time_since_epoch()); }

std::string TimeUtil::TodayYYYYMMDD() { return FormatDate(LocalNow(), "yyyy-MMMM-dd"); }

// In a zone at UTC+8 this is 28800 more than GetTimeStampByUtcNow at the same moment.
std::int64_t TimeUtil::CurrentSeconds() { return Round(Seconds(LocalNow() - Epoch())); }
std::int64_t TimeUtil::CurrentMilliseconds() { return Round(Milliseconds(LocalNow() - Epoch())); }
std::int64_t TimeUtil::GetTimeStampByUtcNow() { return Round(Seconds(UtcNow() - Epoch())); }
std::string TimeUtil::GetTimeStampStrByUtcNow() { return std::to_string(GetTimeStampByUtcNow()); }
std::int64_t TimeUtil::GetMillisecondsByUtcNow() { return Round(Milliseconds(UtcNow() - Epoch())); }

std::int64_t TimeUtil::GetZeroMillisecondsByUtcNow() {
    return duration_cast<milliseconds>(floor<days>(UtcNow()) - Epoch()).count();
}

std::int64_t TimeUtil::GetZeroSecondsByNow() { return duration_cast<seconds>(LocalMidnight(LocalNow()) - Epoch()).count(); }

std::int64_t TimeUtil::GetTotalSecondNow() {
    // A single reading serves both sides of the subtraction; with two, midnight could pass in
    // between. Rounding lets the last half second of a day give 86400.
    DateTime now = LocalNow();
    return Round(Seconds(now - LocalMidnight(now)));
}

std::int64_t TimeUtil::GetTotalLeftSecondNow() {
    DateTime now = LocalNow();
    // Exactly at midnight the whole day is still left, so the result is 86400, not 0.
    return Round(Seconds(LocalMidnight(now) + days(1) - now));
}

std::uint32_t TimeUtil::GetUtcSecond() { return GetUtcSecond(LocalNow()); }

std::uint32_t TimeUtil::GetUtcSecond(DateTime dateTime) {
    // Where the zone stood at UTC+8 in 1970, the local epoch is 08:00, so a local 08:00:10 on that
    // day gives 10. GetDatetimeFromUtcsecond adds the same offset back, so the two must change
    // together.
    DateTime localEpoch = Epoch() + OffsetAt(0);
    return static_cast<std::uint32_t>(duration_cast<seconds>(dateTime - localEpoch).count());
}

std::int64_t TimeUtil::GetTimeStampByDateTime(DateTime time) { return Round(Seconds(time - Epoch())); }

// Undoes GetTimeStampByDateTime for whole seconds; the flag only selects the unit of the stamp.
DateTime TimeUtil::GetDateTimeByTimeStamp(std::int64_t timeStamp, bool isMilliseconds) {
    return isMilliseconds ? Epoch() + milliseconds(timeStamp) : Epoch() + seconds(timeStamp);
}

DateTime TimeUtil::GetDatetimeFromUtcsecond(std::uint32_t utcSeconds) { return Epoch() + OffsetAt(0) + seconds(utcSeconds); }

std::string TimeUtil::UtcsecondToMDYHMS(std::uint32_t utcSecond, std::string_view format) {
    return FormatDate(GetDatetimeFromUtcsecond(utcSecond), format);
}

// Compares calendar days, not distance: 23:59 and 00:01 two minutes later are different days.
bool TimeUtil::IsSameDay(DateTime dt1, DateTime dt2) { return floor<days>(dt1) == floor<days>(dt2); }

bool TimeUtil::GetDiffTime(std::int64_t timeStamp, std::int64_t diffTime) {
    DateTime stamp = GetDateTimeByTimeStamp(timeStamp, true);
    // The stamp was read as UTC, so it must be compared with the UTC clock, not the local one.
    DateTime now = UtcNow();
    engine::Log::Info("Diff Time timeStamp " + std::to_string(timeStamp) + " = cur:" + std::to_string(GetTimeStampByUtcNow()));
    engine::Log::Info("Diff Time DateTime " + FormatDate(stamp, "MM/dd/yyyy HH:mm:ss") + " = cur:" +
                      FormatDate(now, "MM/dd/yyyy HH:mm:ss"));
    // A gap of 5 minutes 59 seconds counts as 5 and still passes a diffTime of 5.
    auto minutesBetween = duration_cast<minutes>(now - stamp).count();  // truncated toward zero
    return (minutesBetween < 0 ? -minutesBetween : minutesBetween) <= diffTime;
}

std::string TimeUtil::GetTimeStr(std::int64_t time) {
    // The test is strict, so exactly 86400 falls through to the next line and reads as 24 hours,
    // while 90000 reads as 1 day. Both forms drop the remainder.
    if (time > TOTAL_DAY_SECOND) return std::to_string(time / TOTAL_DAY_SECOND) + " 天";
    if (time >= TOTAL_HOUR_SECOND) return std::to_string(time / TOTAL_HOUR_SECOND) + " 小时";
    std::int64_t minutesPart = time / 60, secondsPart = time % 60;
    // Below ten minutes the minutes take one digit: 125 gives "2:05", while 600 goes on to the
    // two-digit form "10:00".
    if (time >= -599 && time <= 599)
        return std::to_string(minutesPart) + ":" + std::to_string(secondsPart / 10) + std::to_string(secondsPart % 10);
    return std::to_string(minutesPart / 10) + std::to_string(minutesPart % 10) + ":" + std::to_string(secondsPart / 10) +
           std::to_string(secondsPart % 10);
}

// The minutes' tens part is not limited to one digit, so hours run on as minutes: 3725 gives
// "62:05" and 6000 gives "100:00". The last digit can use time % 10 because 60 is a multiple of
// 10.
std::string TimeUtil::GetTimeStrToMMSS(std::int64_t time) {
    return std::to_string(time / 600) + std::to_string(time / 60 % 10) + ":" + std::to_string(time % 60 / 10) +
           std::to_string(time % 10);
}

std::string TimeUtil::FormatSecondToDHM(std::int64_t second, std::string_view timeText) {
    // The argument order is what the caller's placeholders refer to. 93784 seconds fill in "01",
    // "02" and "03".
    return FillOrKeep(timeText, D2(second / 86400), D2(second % 86400 / 3600), D2(second % 3600 / 60));
}

std::string TimeUtil::FormatSecondToHM(std::int64_t second, std::string_view timeText) {
    // Days stay inside the hours: 93784 seconds fill in "26" and "03".
    return FillOrKeep(timeText, D2(second / 3600), D2(second % 3600 / 60));
}

std::string TimeUtil::FormatSecondToHMS(std::int64_t second, std::string_view timeText) {
    return FillOrKeep(timeText, D2(second / 3600), D2(second % 3600 / 60), D2(second % 60));
}

std::string TimeUtil::FormatSecondToMMSS(std::int64_t second, std::string_view timeText) {
    // 3725 seconds fill in "62" and "05".
    return FillOrKeep(timeText, D2(second / 60), D2(second % 60));
}

// Walks the format one run of equal characters at a time; the letter selects the part and the
// run's length its form. The time is written as it stands, without zone conversion. Names come
// from the tables above, so the process locale has no effect.
std::string TimeUtil::FormatDate(DateTime time, std::string_view format) {
    auto day = floor<days>(time);
    year_month_day ymd{day};
    // Because day was floored, the remainder is never negative, even before 1970, and the clock
    // parts can be used directly.
    hh_mm_ss<Duration> clock{time - day};
    int year = static_cast<int>(ymd.year());
    unsigned month = static_cast<unsigned>(ymd.month()), dayOfMonth = static_cast<unsigned>(ymd.day());
    unsigned weekdayIndex = weekday{day}.c_encoding();
    auto hour = clock.hours().count(), minute = clock.minutes().count(), second = clock.seconds().count();
    // Counts in units of 100 nanoseconds, seven decimal places, which is as fine as the 'f' case
    // can print.
    auto fraction = duration_cast<duration<std::int64_t, std::ratio<1, 10000000>>>(clock.subseconds()).count();
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        char c = format[i];
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        int n = static_cast<int>(run);
        switch (c) {
            case 'y':
                // For 2024, "yy" gives "24" and "yyyy" gives "2024".
                out += n <= 2 ? Pad(year % 100, n) : Pad(year, n);
                break;
            case 'M':
                // For March, "M" gives "3", "MM" "03", "MMM" "Mar" and "MMMM" "March".
                out += n <= 2 ? Pad(month, n) : n == 3 ? std::string(kMonths[month - 1], 3) : kMonths[month - 1];
                break;
            case 'd':
                out += n <= 2 ? Pad(dayOfMonth, n) : n == 3 ? std::string(kDays[weekdayIndex], 3) : kDays[weekdayIndex];
                break;
            case 'H': out += Pad(hour, std::min(n, 2)); break;
            // The 12-hour clock has no 0: hours 0 and 12 both print 12, and 13 prints 1.
            case 'h': out += Pad(hour % 12 == 0 ? 12 : hour % 12, std::min(n, 2)); break;
            case 'm': out += Pad(minute, std::min(n, 2)); break;
            case 's': out += Pad(second, std::min(n, 2)); break;
            case 'f': {
                // Padding to seven digits keeps the leading zeros before the cut: 123456 units
                // become "0123456", and "fff" takes "012". Digits are cut, not rounded.
                std::string digits = Pad(fraction, 7);
                out += digits.substr(0, static_cast<std::size_t>(std::min(n, 7)));
                break;
            }
            case 't': out += n == 1 ? std::string(hour < 12 ? "A" : "P") : std::string(hour < 12 ? "AM" : "PM"); break;
            case '\'':
            case '"': {
                std::size_t end = format.find(c, i + 1);
                // An unclosed quote takes the rest of the format as literal text.
                if (end == std::string_view::npos) end = format.size();
                out += format.substr(i + 1, end - i - 1);
                // Replaces the counted run with the whole quoted stretch, plus the closing quote
                // when there is one.
                run = end - i + (end < format.size() ? 1 : 0);
                break;
            }
            case '\\':
                if (i + 1 < format.size()) out.push_back(format[i + 1]);
                // Always the backslash and the character it escapes, however many backslashes were
                // counted. A trailing backslash writes nothing, and stepping past the end simply
                // stops the loop.
                run = 2;
                break;
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

// The callback is taken by value so that it lives in the routine's own frame across the wait.
engine::Routine TimeUtil::GetTimeStampByNet(std::function<void(std::int64_t)> action) {
    std::string host = ToolkitSettings::TimeServiceHost();
    std::string reply;
    // With no host configured nothing is sent, and the empty reply leads to the device clock
    // below.
    if (!host.empty()) {
        auto request = engine::WebRequest::Get("http://" + host + "/cgi-bin/gts/time5a.pr?a=1");
        // The service's own protocol has no time-out; without one a silent host would hold
        // the routine for good.
        request->SetTimeout(NetTimeTimeoutSeconds);
        request->Send();
        co_await request;
        if (request->Succeeded()) reply = request->Text();
    }
    bool blank = reply.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
    if (blank) {
        if (action) action(GetTimeStampByUtcNow());
        co_return;
    }
    // A two-character prefix, then the decimal number.
    std::string number = reply.size() >= 2 ? reply.substr(2) : std::string();
    // Strips white space around the number, so that a trailing line break does not fail the digit
    // check.
    std::size_t first = number.find_first_not_of(" \t\r\n");
    std::size_t last = number.find_last_not_of(" \t\r\n");
    number = first == std::string::npos ? std::string() : number.substr(first, last - first + 1);
    // A sign may lead but needs at least one digit after it, so "+" alone is refused. The check is
    // needed because std::stoll would accept "12ab" as 12.
    std::size_t digitsFrom = !number.empty() && (number[0] == '-' || number[0] == '+') ? 1 : 0;
    if (number.size() <= digitsFrom || number.find_first_not_of("0123456789", digitsFrom) != std::string::npos)
        throw std::invalid_argument("[TimeUtil] the time service's reply is not a number");
    std::int64_t value = 0;
    try {
        value = std::stoll(number);
    } catch (const std::out_of_range&) {
        // Rethrown under the other bad reply's type, so both surface as std::invalid_argument.
        throw std::invalid_argument("[TimeUtil] the time service's number is out of range");
    }
    if (action) action(value);
}

}  // namespace Halvex
