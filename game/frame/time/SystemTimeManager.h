#pragma once
// The game clock. A stamp is a signed count of milliseconds: a local date-time minus the local
// date-time of the 1970 epoch (EpochTime), so during summer time the current stamp is an hour
// ahead of Unix time. Saved times use this form; keep it. Day, week, month and year boundaries
// are local-time boundaries. ServerTime follows the device clock from the moment it was last set.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/frame/time/DateTime.h"
#include "game/frame/time/TimeSpan.h"

class SystemTimeManager {
public:
    static constexpr const char* ZeroTime = "00:00:00";
    static constexpr const char* ZeroRefreshTime = "00:00:03";
    static constexpr std::int64_t InvalidTime = 2147483647;
    static constexpr std::int64_t MilliSecondsPerSecond = 1000;
    static constexpr std::int64_t MilliSecondsPerMinute = 60000;
    static constexpr std::int64_t MilliSecondsPerHour = 3600000;
    static constexpr std::int64_t MilliSecondsPerDay = 86400000;
    static constexpr std::int64_t MilliSecondsPerWeek = 604800000;
    static constexpr std::int64_t SecondsPerDay = 86400;
    static constexpr std::int64_t SecondsPerWeek = 604800;
    static constexpr float SecondsPerMilliSecond = 0.001f;
    static constexpr float SecondsPerTicks = 1.0000001e-7f;

    SystemTimeManager();
    virtual ~SystemTimeManager() = default;

    // The local date-time of 1970-01-01 00:00 UTC, fixed at first use.
    static DateTime EpochTime();
    // Test-only: the next use reads the zone again.
    static void ResetForTests();

    // Clock and run time.
    std::int64_t ServerTime() const;
    void SetServerTime(std::int64_t value);
    std::int64_t StartTime() const { return _startTime; }
    void SetStartTime(std::int64_t value) { _startTime = value; }
    void ResetTime();
    void ResetClientTime();
    // Adds the frame's whole milliseconds to the run time; the fraction is dropped.
    void Tick(float deltaTimeInSecond);
    std::int64_t GetCurrentRunTime() const { return _currentRunTime; }
    float GetCurrentRunTimeBySeconds() const;
    // Since the last ResetTime, by the local clock, in single precision.
    float GetSeconds() const;
    std::int64_t GetMilliSeconds() const;
    std::int64_t GetMicroSeconds() const;

    // Conversions and stamps.
    static std::int64_t ConvertDateTimeToUTC(DateTime time);
    static DateTime ConvertUTCDateTime(std::int64_t utc);
    static std::int64_t GetTimeStampBeforeGetServerTime();
    static std::int64_t GetTimeStampBeforeGetServerTimeUtc();
    static std::int64_t GetTimeStamp(DateTime dateTime);
    static std::int64_t GetSecendTimesByDays(int days) { return days * SecondsPerDay; }
    float GetTimeDistanceAfterTimestampBySeconds(std::int64_t timeStamp) const;

    // Boundaries and comparisons of stamps.
    std::int64_t GetStartTimeOfThisDay(std::int64_t utc) const;
    std::int64_t GetStartTimeOfToday() const { return GetStartTimeOfThisDay(ServerTime()); }
    std::int64_t GetStartTimeOfThisWeek(std::int64_t utc) const;
    std::int64_t GetStartTimeOfThisMonth(std::int64_t utc) const;
    std::int64_t GetStartTimeOfThisYear(std::int64_t utc) const;
    // -1, 0 or 1; the delay shifts both stamps before their boundaries are taken.
    int CompareToDay(std::int64_t left, std::int64_t right, std::int64_t delay = 0) const;
    int CompareToWeek(std::int64_t left, std::int64_t right, std::int64_t delay = 0) const;
    int CompareToMonth(std::int64_t left, std::int64_t right, std::int64_t delay = 0) const;
    int CompareToYear(std::int64_t left, std::int64_t right, std::int64_t delay = 0) const;
    bool IsToday(std::int64_t time) const { return CompareToDay(time, ServerTime()) == 0; }
    bool IsYesterdayOrEarlier(std::int64_t time) const { return CompareToDay(time, ServerTime()) < 0; }
    bool IsTomorrowOrLater(std::int64_t time) const { return CompareToDay(time, ServerTime()) > 0; }
    // 1 Monday to 7 Sunday.
    int GetDayOfWeek(std::int64_t utc) const;
    int GetTodayOfWeek() const { return GetDayOfWeek(ServerTime()); }
    int DaysInMonth(std::int64_t utc) const;
    std::int64_t GetDaysBetween1And2(std::int64_t firstT, std::int64_t secondT) const;
    std::int64_t GetDaysBetween1And2(std::int64_t secondT) const { return GetDaysBetween1And2(ServerTime(), secondT); }
    int BetweenDaysWithCurrent(std::int64_t utc) const;
    std::int64_t GetAfterTargetTime(std::int64_t time) const { return time + ServerTime(); }
    std::string GetTimeByTimestamp(std::int64_t) const { return {}; }
    int GetServerKaiFuDays() const { return 0; }

    // Targets (a time of day today, or on a day of this week) and resets.
    std::int64_t GetTodayTargerTime(TimeSpan timeSpan) const;
    std::int64_t GetThisWeekTargerTime(int weekDay, TimeSpan timeSpan) const;
    std::int64_t GetLastResetTime(TimeSpan timeSpanOfDay) const;
    std::int64_t GetLastResetTime(std::string_view resetTimeOfDay) const;
    std::int64_t GetLastResetTime(int weekDay, TimeSpan timeSpanOfDay) const;
    bool TryGetTodayResetTime(TimeSpan timeSpanOfDay, std::int64_t& resetTime) const;
    bool NeedReset(TimeSpan resetTimeSpan, std::int64_t lastResetTime) const;
    bool NeedReset(int weekDay, TimeSpan resetTimeSpan, std::int64_t lastResetTime) const;
    bool IsArriveTargerTime(TimeSpan timeSpan) const;
    bool IsArriveTargerTime(int weekDay, TimeSpan timeSpan) const;
    bool IsArriveTargerTime(TimeSpan targetSpan, std::int64_t assignTime) const;
    bool IsArriveSomeDayTargerTime(TimeSpan targetSpan, std::int64_t assignTime, int days) const;
    bool IsInTimQuantumSystemTime(TimeSpan startTimeSpan, TimeSpan sndTimeSpan) const;
    bool IsInTimQuantumSystemTime(std::string_view startTime, std::string_view endTime) const;
    int GetCurrentTimeToTargerTime(TimeSpan timeSpan) const;
    // -1 for empty text.
    int GetCurrentTimeToTargerTime(std::string_view timeSpanStr) const;
    int GetCurrentTimeToTargerTime(std::int64_t targetTime) const;
    int GetCurrentTimeInSecondsToTargerTime(TimeSpan timeSpan) const;
    std::int64_t GetTargetTimeToCurrentTime(std::int64_t targetTime) const;
    std::int64_t GetTargetTimeToCurrentTime(TimeSpan timeSpan1, TimeSpan timeSpan2) const;
    std::int64_t GetTargetTimeToCurrentTime(int weekDay, TimeSpan timeSpan) const;
    int GetRemainTimeSeconds(std::int64_t startTimeMilliseconds, int existTimeMinutes) const;
    // The smallest of the spans; the smallest span for null, the largest for an empty list.
    static TimeSpan GetNearestTime(const std::vector<TimeSpan>* timeSpans);

    // Duration texts (whole seconds) and date texts (stamps).
    static std::string GetTimeHourMinuteSecondFormat(int seconds);
    static std::string GetTimeHHMMSSFormat(int seconds);
    static std::string GetTimeDayHourMinuteSecondFormat(int seconds);
    static std::string GetTimeDayMinuteSecondFormat(int seconds);
    static std::string GetDayHourMinuteSecondFormat(int seconds);
    static std::string GetUniformedTimeString(int mTime);
    // The moment `seconds` after midnight of day one in a custom date-and-time pattern, so
    // "HH:mm:ss" wraps after a day; empty for a negative value.
    static std::string GetTimeFormat(int seconds, std::string_view format);
    std::string GetTimeMinuteSecondFormat(std::int64_t timestamp) const;
    static std::string GetTimeMonthDayFormat(std::int64_t timestamp);
    static std::string GetTimeMonthDayHourMinuteFormat(std::int64_t timestamp);
    static std::string GetTimeYearMonthDayHourMinuteSecondFormat(std::int64_t timestamp);

private:
    static std::int64_t CurrentStamp();
    static std::int64_t HourMinuteSecond(TimeSpan span);

    std::int64_t _startTime = 0;
    std::int64_t _serverTime = 0;
    std::int64_t _clientTime = 0;
    DateTime _beginTime;
    std::int64_t _currentRunTime = 0;
};

// The centre-server clock: a second clock of its own, with no behaviour of its own.
class CentreServerSystemTimeManager : public SystemTimeManager {};
