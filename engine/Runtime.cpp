/*
 * Turns clock readings into frame deltas for the World, and on quitting destroys the loaded
 * scenes' objects before the key-value store is flushed.
 */
#include "engine/Runtime.h"

#include "engine/KeyValueStore.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {

Runtime& Runtime::Get() { return World::Get().runtime; }

void Runtime::SetClock(std::unique_ptr<Clock> clock) {
    if (!clock) return;
    _clock = std::move(clock);
    // Starts from the new clock's own reading: with an old reading of 120 and a new clock at 0,
    // the next delta would otherwise be -120.
    _last = _clock->Now();
}

void Runtime::Step(float seconds) {
    if (auto* manual = dynamic_cast<ManualClock*>(_clock.get())) manual->Advance(seconds);
    Step();
}

void Runtime::Step() {
    double now = _clock->Now();
    double delta = now - _last;
    _last = now;
    World::Get().RunFrame(delta);
}

void Runtime::StepFrames(int frames, float secondsPerFrame) {
    for (int i = 0; i < frames; ++i) Step(secondsPerFrame);
}

void Runtime::SendPause(bool paused) { World::Get().SendPause(paused); }
void Runtime::SendFocus(bool focused) { World::Get().SendFocus(focused); }

void Runtime::Quit() {
    if (_quit) return;
    // Set before the quit notification, so a Quit called from inside it returns at once.
    _quit = true;
    World& w = World::Get();
    w.SendQuit();
    for (Scene* scene : w.LoadedScenes()) {
        // A copy, since destroying a root may change the scene's own list.
        auto roots = scene->RootObjects();
        for (SceneObject* root : roots) w.DestroyImmediate(root);
    }
    // Values written on the way out (quit and destroy hooks) are kept too.
    KeyValueStore::FlushMain();
}

int Runtime::AddHook(FramePhase phase, std::function<void()> hook) { return World::Get().AddHook(phase, std::move(hook)); }
void Runtime::RemoveHook(int id) { World::Get().RemoveHook(id); }

}  // namespace engine
