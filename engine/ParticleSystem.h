#pragma once
// A particle effect's playback: a timeline of `duration` seconds, looping or not, advanced by the
// frame's scaled time while it plays. Its renderer (added with it) carries its sorting. Enabling
// plays it from the start when playOnAwake is set; disabling stops it.
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Renderer.h"

namespace engine {

class ParticleSystemRenderer : public Renderer {
public:
    void CopyFrom(const ParticleSystemRenderer& original, const class CloneMap& map) {
        Renderer::CopyFrom(original, map);
    }
};

class ParticleSystem : public Script {
public:
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;

    // Each acts on the systems below this one too when withChildren is set.
    void Play(bool withChildren = true);
    // Stops playing and rewinds; with clear the effect also leaves the screen (it always does
    // here: no particles are simulated one by one).
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);

    bool IsPlaying() const { return _state == State::Playing; }
    bool IsPaused() const { return _state == State::Paused; }
    bool IsStopped() const { return _state == State::Stopped; }
    // Seconds into the current cycle.
    float Time() const { return _time; }
    void SetTime(float seconds);

    // Added with the system (on an inactive object, at the first ask).
    ParticleSystemRenderer* GetRenderer();

    void CopyFrom(const ParticleSystem& original, const class CloneMap& map);
    static void Fields(FieldTable<ParticleSystem>& t) {
        t.Field("duration", &ParticleSystem::duration)
            .Field("loop", &ParticleSystem::loop)
            .Field("playOnAwake", &ParticleSystem::playOnAwake);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void ForEach(bool withChildren, F&& f);
    State _state = State::Stopped;
    float _time = 0;
};
ENGINE_COMPONENT(ParticleSystem);

}  // namespace engine
