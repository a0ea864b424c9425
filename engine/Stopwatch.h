#pragma once
// A stopwatch on the runtime's clock: it sums the running spans between Start and Stop. Tests
// move it with the manual clock; the running game reads real time.
#include <cstdint>

#include "engine/Runtime.h"

namespace engine {

class Stopwatch {
public:
    void Start() {
        if (_running) return;
        _startedAt = Runtime::Get().ClockNow();
        _running = true;
    }
    void Stop() {
        if (!_running) return;
        _elapsed += Runtime::Get().ClockNow() - _startedAt;
        _running = false;
    }
    void Reset() {
        _elapsed = 0;
        _running = false;
    }
    void Restart() {
        Reset();
        Start();
    }
    bool IsRunning() const { return _running; }
    double ElapsedSeconds() const { return _elapsed + (_running ? Runtime::Get().ClockNow() - _startedAt : 0.0); }
    // Whole milliseconds, the fraction dropped.
    std::int64_t ElapsedMilliseconds() const { return static_cast<std::int64_t>(ElapsedSeconds() * 1000.0 + 1e-9); }

private:
    double _elapsed = 0;
    double _startedAt = 0;
    bool _running = false;
};

}  // namespace engine
