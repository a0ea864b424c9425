/*
 * Reads and sets the clocks in the TimeState of the one World, keeping no state of its own.
 */
#include "engine/Time.h"

#include "engine/World.h"

namespace engine {
namespace {
World::TimeState& T() { return World::Get().time; }
}

// Inside a fixed step this is the fixed step's length, so the same movement code works in both
// kinds of update.
float Time::DeltaTime() { return static_cast<float>(T().inFixedStep ? T().fixedDelta : T().delta); }
float Time::UnscaledDeltaTime() { return static_cast<float>(T().unscaledDelta); }
float Time::Seconds() { return static_cast<float>(T().time); }
double Time::SecondsAsDouble() { return T().time; }
float Time::UnscaledSeconds() { return static_cast<float>(T().unscaledTime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(T().realtime); }
double Time::RealtimeSinceStartupAsDouble() { return T().realtime; }
float Time::FixedDeltaTime() { return static_cast<float>(T().fixedDelta); }
// Zero, a negative value or NaN is ignored and the old step stays.
void Time::SetFixedDeltaTime(float s) { if (s > 0) T().fixedDelta = s; }
float Time::MaximumDeltaTime() { return static_cast<float>(T().maximumDelta); }
void Time::SetMaximumDeltaTime(float s) { if (s > 0) T().maximumDelta = s; }
float Time::TimeScale() { return static_cast<float>(T().timeScale); }
// A negative scale becomes 0 instead of being ignored as in the setters above.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
std::int64_t Time::FrameCount() { return T().frame; }
bool Time::InFixedTimeStep() { return T().inFixedStep; }

}  // namespace engine
