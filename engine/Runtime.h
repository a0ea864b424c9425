#pragma once
// The frame loop. One Step: input hooks, pending starts, fixed steps (accumulated), starts
// queued by them, per-frame calls, routines waiting for a frame or time, update hooks (tweens),
// late calls, drawing hooks, end-of-frame routines, deferred destroys. Pause, focus and quit enter here too.
#include <functional>
#include <memory>

#include "engine/Clock.h"

namespace engine {

// Update runs after the per-frame calls and the routines waiting for a frame, before the late calls;
// Late after the late calls, before drawing (UI layout and clipping). Quit runs once, when the
// runtime quits, before any script hears of it.
enum class FramePhase { Input, Update, Late, Draw, Quit };

class Runtime {
public:
    static Runtime& Get();

    // Uses a manual clock until told otherwise.
    void SetClock(std::unique_ptr<Clock> clock);
    // Advances the manual clock by `seconds` (or reads the real clock) and runs one frame.
    void Step(float seconds);
    void Step();
    void StepFrames(int frames, float secondsPerFrame);
    // The clock's reading now, also between frames (stopwatches read it).
    double ClockNow() const { return _clock ? _clock->Now() : 0.0; }

    void SendPause(bool paused);
    void SendFocus(bool focused);
    // The quit hooks, the quit notification to every live script (once), then every object is
    // destroyed and the main key-value store is flushed.
    void Quit();
    bool HasQuit() const { return _quit; }

    // Hooks run in a phase of every frame; the id removes the hook.
    int AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(int id);

private:
    friend class World;
    std::unique_ptr<Clock> _clock;
    double _last = 0;
    bool _quit = false;
};

}  // namespace engine
