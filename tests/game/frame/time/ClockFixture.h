#pragma once
// A world with a fixed POSIX time zone and a pinned device clock. The zone is put back and the
// game clock's epoch read again around each test.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/Clock.h"
#include "game/frame/time/DateTime.h"
#include "game/frame/time/SystemTimeManager.h"
#include "tests/support/TestWorld.h"

class ClockTest : public WorldTest {
protected:
    void TearDown() override {
        if (_savedZone)
            setenv("TZ", _savedZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        SystemTimeManager::ResetForTests();
        WorldTest::TearDown();
    }

    void UseZone(const char* zone) {
        if (!_zoneSet) {
            if (const char* old = std::getenv("TZ")) _savedZone = old;
            _zoneSet = true;
        }
        setenv("TZ", zone, 1);
        tzset();
        SystemTimeManager::ResetForTests();
    }

    // Pins the device clock to a UTC instant given by its fields.
    static void PinUtc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
        std::int64_t ticks = DateTime::FromFields(y, mo, d, h, mi, s, ms).Ticks();
        engine::WallClock::PinTo(
            std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::milliseconds(ticks / TimeSpan::TicksPerMillisecond))));
    }

    // Pins the device clock to a local date and time of the zone in use.
    static void PinLocal(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        tm.tm_sec = s;
        tm.tm_isdst = -1;
        engine::WallClock::PinTo(std::chrono::system_clock::from_time_t(mktime(&tm)));
    }

    // The game's stamp of a local date and time.
    static std::int64_t Stamp(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
        return SystemTimeManager::ConvertDateTimeToUTC(DateTime::FromFields(y, mo, d, h, mi, s, ms));
    }

    // Unix time in milliseconds of a UTC instant.
    static std::int64_t UnixMs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
        return DateTime::FromFields(y, mo, d, h, mi, s, ms).Ticks() / TimeSpan::TicksPerMillisecond;
    }

private:
    bool _zoneSet = false;
    std::optional<std::string> _savedZone;
};
