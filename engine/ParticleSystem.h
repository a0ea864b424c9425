#pragma once
// A particle effect: a timeline of `duration` seconds, looping or not, advanced by the frame's
// scaled time while it plays, emitting particles as it goes (a burst at the start of each cycle
// and `rateOverTime` a second) and moving them under gravity until their lifetime ends. Its
// renderer (added with it) carries its material and sorting. Enabling plays it from the start
// when playOnAwake is set; disabling stops it.
#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Renderer.h"
#include "engine/Vector.h"

namespace engine {

class ParticleSystemRenderer : public Renderer {
public:
    void CopyFrom(const ParticleSystemRenderer& original, const class CloneMap& map) {
        Renderer::CopyFrom(original, map);
    }
};

class ParticleSystem : public Script {
public:
    struct Particle {
        Vector3 position;  // in the system's space (world or local, by worldSpace)
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        // Its colour now: start colour towards end colour over its life, eased.
        Color color;
    };

    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;

    // Emission.
    int burstCount = 0;       // at the start of every cycle
    float rateOverTime = 10;  // particles a second while the cycle runs
    int maxParticles = 1000;
    // Each particle at its birth.
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    // Reached at the end of its life; the default keeps the colour and fades it out.
    Color endColor{1, 1, 1, 0};
    // Multiples of 9.81 units/s^2 downward in the world.
    float gravityModifier = 0;
    // Particles leave along the object's up, within this cone's half angle in degrees (180: all
    // round), from a random point of a sphere of this radius about the object.
    float spreadAngle = 25;
    float radius = 0;
    // Particles stay where they were born when the object moves (world), or move with it (local).
    bool worldSpace = false;
    // When set, particles live in this transform's space instead (its origin is their origin), so
    // they follow it; emission still starts at the system's object.
    Ref<Transform> customSimulationSpace;
    // The same seed gives the same particles on every play.
    int randomSeed = 1;

    // Each acts on the systems below this one too when withChildren is set.
    void Play(bool withChildren = true);
    // Stops playing and rewinds. StopEmittingAndClear takes the particles off the screen at once;
    // StopEmitting gives no new ones and lets the living play out their lifetimes.
    enum class StopBehavior { StopEmittingAndClear, StopEmitting };
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmittingAndClear);
    // Playing, or stopped with particles still living.
    bool IsAlive(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Removes the particles; a system not playing also rewinds.
    void Clear(bool withChildren = true);

    bool IsPlaying() const { return _state == State::Playing; }
    bool IsPaused() const { return _state == State::Paused; }
    bool IsStopped() const { return _state == State::Stopped; }
    // Seconds into the current cycle.
    float Time() const { return _time; }
    void SetTime(float seconds);

    const std::vector<Particle>& Particles() const { return _particles; }
    // The live particles copied into the caller's buffer, as many as fit; the count copied.
    int GetParticles(std::vector<Particle>& buffer) const;
    // The first `count` live particles replaced by the buffer's (no more than live or given).
    void SetParticles(const std::vector<Particle>& buffer, int count);
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    // A particle's place in the world.
    Vector3 WorldPosition(const Particle& particle) const;

    // Added with the system (on an inactive object, at the first ask).
    ParticleSystemRenderer* GetRenderer();

    void CopyFrom(const ParticleSystem& original, const class CloneMap& map);
    static void Fields(FieldTable<ParticleSystem>& t) {
        t.Field("duration", &ParticleSystem::duration)
            .Field("loop", &ParticleSystem::loop)
            .Field("playOnAwake", &ParticleSystem::playOnAwake)
            .Field("burstCount", &ParticleSystem::burstCount)
            .Field("rateOverTime", &ParticleSystem::rateOverTime)
            .Field("maxParticles", &ParticleSystem::maxParticles)
            .Field("startLifetime", &ParticleSystem::startLifetime)
            .Field("startSpeed", &ParticleSystem::startSpeed)
            .Field("startSize", &ParticleSystem::startSize)
            .Field("startColor", &ParticleSystem::startColor)
            .Field("endColor", &ParticleSystem::endColor)
            .Field("gravityModifier", &ParticleSystem::gravityModifier)
            .Field("spreadAngle", &ParticleSystem::spreadAngle)
            .Field("radius", &ParticleSystem::radius)
            .Field("worldSpace", &ParticleSystem::worldSpace)
            .Field("randomSeed", &ParticleSystem::randomSeed);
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
    void Emit(int count);
    void Simulate(float dt);
    // The transform particle positions are relative to; null for world space.
    const Transform* SpaceTransform() const;
    float NextRandom();
    State _state = State::Stopped;
    float _time = 0;
    // The particles the rate has given in this cycle.
    int _rateEmitted = 0;
    std::vector<Particle> _particles;
    // The system's own generator, so effects never shift the game's seeded sequence.
    std::uint32_t _random[4] = {};
};
ENGINE_COMPONENT(ParticleSystem);

}  // namespace engine
