#pragma once
// Time sources. The frame loop reads a monotonic Clock; the device's date and time come from
// WallClock, which tests pin to a start instant that then moves with the frames' real time.
#include <chrono>
#include <functional>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start, never decreasing.
    virtual double Now() const = 0;
};

class ManualClock final : public Clock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { if (seconds > 0) _now += seconds; }

private:
    double _now = 0;
};

class RealClock final : public Clock {
public:
    RealClock() : _start(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    }

private:
    std::chrono::steady_clock::time_point _start;
};

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    // The device's current date and time (UTC instant).
    static TimePoint Now();
    // From now on Now() is `start` plus the real time the frames have run since this call.
    static void PinTo(TimePoint start);
    // Back to the system clock.
    static void UseSystem();
};

}  // namespace engine
