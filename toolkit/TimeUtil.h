#pragma once
// Clock readings, Unix-time conversions, day arithmetic and duration texts, plus a routine
// that asks the network time service for the time. "Now" is the device clock
// (engine::WallClock); "local" is the device's time zone. A DateTime is a wall-clock reading
// without a zone, as the helpers below pass them around.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Routine.h"

namespace Halvex {

using DateTime = std::chrono::local_time<std::chrono::system_clock::duration>;

class TimeUtil {
public:
    static constexpr std::int32_t TOTAL_MINUTE_SECOND = 60;
    static constexpr std::int32_t TOTAL_HOUR_SECOND = 3600;
    static constexpr std::int32_t TOTAL_DAY_SECOND = 86400;
    static constexpr std::uint32_t DAY_HOUR = 24;
    static constexpr std::uint32_t DAY_MINUTE = 1440;
    static constexpr std::uint32_t DAY_SECOND = 86400;
    static constexpr std::uint32_t HOUR_MINUTE = 60;
    static constexpr std::uint32_t HOUR_SECOND = 3600;
    static constexpr std::uint32_t MINUTE_SECOND = 60;

    // The device's local wall clock now, and the UTC wall clock now.
    static DateTime LocalNow();
    static DateTime UtcNow();

    // Today's local date as "yyyy-MMMM-dd" (month by name).
    static std::string TodayYYYYMMDD();
    // The local wall clock read as if it were UTC, since 1970; rounded.
    static std::int64_t CurrentSeconds();
    static std::int64_t CurrentMilliseconds();
    static std::int64_t CurrentMillieconds() { return CurrentMilliseconds(); }
    // Unix time now, rounded.
    static std::int64_t GetTimeStampByUtcNow();
    static std::string GetTimeStampStrByUtcNow();
    static std::int64_t GetMillisecondsByUtcNow();
    // Today's UTC midnight in Unix milliseconds.
    static std::int64_t GetZeroMillisecondsByUtcNow();
    // Today's local midnight read as UTC, in seconds since 1970.
    static std::int64_t GetZeroSecondsByNow();
    // Seconds since, and until, local midnight; rounded.
    static std::int64_t GetTotalSecondNow();
    static std::int64_t GetTotalLeftSecondNow();
    // Unix seconds (truncated) of a local time, converted with the offset the time zone had
    // in 1970.
    static std::uint32_t GetUtcSecond();
    static std::uint32_t GetUtcSecond(DateTime dateTime);

    // The time's wall clock minus 1970, in seconds, rounded; no zone conversion.
    static std::int64_t GetTimeStampByDateTime(DateTime time);
    // 1970 plus the stamp (milliseconds or seconds); no zone conversion.
    static DateTime GetDateTimeByTimeStamp(std::int64_t timeStamp, bool isMilliseconds);
    // 1970 in local time (the zone's offset then) plus the seconds.
    static DateTime GetDatetimeFromUtcsecond(std::uint32_t utcSeconds);
    static std::string UtcsecondToMDYHMS(std::uint32_t utcSecond, std::string_view format);
    static bool IsSameDay(DateTime dt1, DateTime dt2);
    // True when the whole minutes between the Unix-millisecond stamp and now are at most
    // `diffTime`, in either direction.
    static bool GetDiffTime(std::int64_t timeStamp, std::int64_t diffTime);

    // Duration texts of whole seconds.
    static std::string GetTimeStr(std::int64_t time);
    static std::string GetTimeStrToMMSS(std::int64_t time);
    // The caller's format text filled with two-digit parts: days, hours, minutes; hours
    // (not cut at 24), minutes; hours, minutes, seconds; minutes (not cut at 60), seconds.
    static std::string FormatSecondToDHM(std::int64_t second, std::string_view timeText);
    static std::string FormatSecondToHM(std::int64_t second, std::string_view timeText);
    static std::string FormatSecondToHMS(std::int64_t second, std::string_view timeText);
    static std::string FormatSecondToMMSS(std::int64_t second, std::string_view timeText);

    // A time written with a date format ("yyyy-MM-dd HH:mm:ss", "MMMM", "tt", quotes ...),
    // culture-invariant.
    static std::string FormatDate(DateTime time, std::string_view format);

    // Asks the network time service (ToolkitSettings::TimeServiceHost) for the time and
    // calls `action` once with its number; the device clock's Unix seconds when the request
    // fails, times out (NetTimeTimeoutSeconds) or the reply is blank. A reply that is not a
    // number raises inside the routine and `action` is not called. Start it on a host.
    static engine::Routine GetTimeStampByNet(std::function<void(std::int64_t)> action);
    static constexpr double NetTimeTimeoutSeconds = 10;
};

}  // namespace Halvex
