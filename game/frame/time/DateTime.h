#pragma once
// A date and time as a clock face shows it, with no zone attached: 100 ns ticks from
// 1970-01-01 00:00 of that face. Now() reads the device's local face, UtcNow() the UTC one,
// both from engine::WallClock. Subtracting two values compares faces, whatever zone made them.
#include <compare>
#include <cstdint>

#include "game/frame/time/TimeSpan.h"

class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks) : _ticks(ticks) {}
    // Fields as written on the face; month and day from 1.
    static DateTime FromFields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                               int millisecond = 0);

    static DateTime Now();
    static DateTime UtcNow();

    constexpr std::int64_t Ticks() const { return _ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    // 0 Sunday to 6 Saturday.
    int DayOfWeek() const;
    // 1 to 366.
    int DayOfYear() const;
    static int DaysInMonth(int year, int month);

    constexpr DateTime AddMilliseconds(std::int64_t ms) const {
        return DateTime(_ticks + ms * TimeSpan::TicksPerMillisecond);
    }
    constexpr DateTime operator+(TimeSpan span) const { return DateTime(_ticks + span.Ticks()); }
    constexpr TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }
    constexpr auto operator<=>(const DateTime&) const = default;

private:
    std::int64_t _ticks = 0;
};
