#pragma once
// The frame's clocks, read from the runtime. Scaled values follow the time scale; the real
// time since start-up is the sum of the unclamped, unscaled frame deltas.
#include <cstdint>

namespace engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled game time since start-up.
    static float Seconds();
    static double SecondsAsDouble();
    static float UnscaledSeconds();
    static float RealtimeSinceStartup();
    static double RealtimeSinceStartupAsDouble();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();
    static bool InFixedTimeStep();
};

}  // namespace engine
