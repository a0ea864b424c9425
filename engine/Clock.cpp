/*
 * Gives the date and time from the system clock or, once pinned, from a start instant plus the
 * real time elapsed since PinTo.
 */
#include "engine/Clock.h"

#include <mutex>
#include <optional>

#include "engine/Time.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::optional<WallClock::TimePoint> g_start;
double g_startRealtime = 0;
}  // namespace

WallClock::TimePoint WallClock::Now() {
    std::lock_guard lock(g_mutex);
    if (!g_start) return std::chrono::system_clock::now();
    double elapsed = Time::RealtimeSinceStartupAsDouble() - g_startRealtime;
    return *g_start + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(elapsed));
}

void WallClock::PinTo(TimePoint start) {
    std::lock_guard lock(g_mutex);
    // The start and its base reading change under one lock, so Now cannot pair a new start with an
    // old base.
    g_start = start;
    g_startRealtime = Time::RealtimeSinceStartupAsDouble();
}

void WallClock::UseSystem() {
    std::lock_guard lock(g_mutex);
    g_start.reset();
}

}  // namespace engine
