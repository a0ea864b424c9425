/*
 * Emits, ages and moves particles from the frame callbacks. Play resets a stopped system's clock
 * and seeds its generator; Update then moves the living particles before it emits what the clock
 * says is due, so newborns first move on the next frame. The number the rate has already given is
 * kept beside the clock, and a frame emits only the difference. Positions live in world, object or
 * custom space, and emission, gravity and WorldPosition must agree on which.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Mathf.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (ComponentTypes::Register<ParticleSystemRenderer>(), true);

constexpr float Gravity = 9.81f;

// Particles given by the rate in `seconds` of a cycle; the slack keeps a whole second of
// tenth-second frames from coming out one short.
int RateCount(float rate, float seconds) {
    if (rate <= 0 || seconds <= 0) return 0;
    // At rate 10 a clock of 0.9999999 gives 9.999999; the slack lifts it to 10.000099, so the
    // floor is 10 and not 9.
    return static_cast<int>(std::floor(static_cast<double>(rate) * seconds + 1e-4));
}
}  // namespace

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(this);
        return;
    }
    for (ParticleSystem* p : GetSceneObject()->GetComponentsInChildren<ParticleSystem>(true)) f(p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem* p) {
        // Only a stopped system starts over. A paused one goes on with its clock, count and
        // generator as they were.
        const bool fresh = p->_state == State::Stopped;
        p->_state = State::Playing;
        if (!fresh) return;
        p->_time = 0;
        p->_rateEmitted = 0;
        // Seeded as the engine's generator is, so a seed gives the same particles every play.
        p->_random[0] = static_cast<std::uint32_t>(p->randomSeed);
        // Adding i makes the second word 1 for seed 0, so the state is not all zeros, from which
        // NextRandom would return 0 for ever.
        for (std::uint32_t i = 1; i < 4; ++i)
            p->_random[i] = 1812433253u * (p->_random[i - 1] ^ (p->_random[i - 1] >> 30)) + i;
        // The first cycle's burst comes from here; Update gives one only when a loop wraps.
        p->Emit(p->burstCount);
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem* p) {
        p->_state = State::Stopped;
        p->_time = 0;
        p->_rateEmitted = 0;
        if (behavior == StopBehavior::StopEmittingAndClear) p->_particles.clear();
    });
}

bool ParticleSystem::IsAlive(bool withChildren) {
    bool alive = false;
    // A paused system counts as alive even with no particles.
    ForEach(withChildren, [&alive](ParticleSystem* p) { alive = alive || !p->IsStopped() || !p->_particles.empty(); });
    return alive;
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem* p) {
        // A stopped system stays stopped; marked as paused, it would skip the reset, seeding and
        // burst at the next Play.
        if (p->_state == State::Playing) p->_state = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem* p) {
        p->_particles.clear();
        if (p->_state != State::Playing) p->_time = 0;
    });
}

void ParticleSystem::SetTime(float seconds) {
    _time = seconds < 0 ? 0 : (seconds > duration ? duration : seconds);
    // The rate goes on from there, not catching up on what lies before.
    _rateEmitted = RateCount(rateOverTime, _time);
}

const Transform* ParticleSystem::SpaceTransform() const {
    if (const Transform* space = customSimulationSpace.Get()) return space;
    return worldSpace ? nullptr : GetTransform();
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    const Transform* space = SpaceTransform();
    return space ? space->TransformPoint(particle.position) : particle.position;
}

int ParticleSystem::GetParticles(std::vector<Particle>& buffer) const {
    // The buffer is never resized, so its size is the limit and an empty one receives nothing.
    const std::size_t n = std::min(buffer.size(), _particles.size());
    std::copy_n(_particles.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(const std::vector<Particle>& buffer, int count) {
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const std::size_t n = std::min({buffer.size(), _particles.size(), static_cast<std::size_t>(std::max(count, 0))});
    std::copy_n(buffer.begin(), n, _particles.begin());
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() {
    if (auto* r = GetComponent<ParticleSystemRenderer>()) return r;
    return GetSceneObject()->AddComponent<ParticleSystemRenderer>();
}

float ParticleSystem::NextRandom() {
    std::uint32_t t = _random[0] ^ (_random[0] << 11);
    _random[0] = _random[1];
    _random[1] = _random[2];
    _random[2] = _random[3];
    _random[3] = _random[3] ^ (_random[3] >> 19) ^ t ^ (t >> 8);
    // Uses 24 bits, as many as a float holds exactly, so the result is at most 16777215/16777216
    // and never 1.
    return static_cast<float>(_random[3] >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    // With maxParticles 1000 and 995 alive, a request for 20 gives 5. A negative count, as when
    // the rate is lowered in mid-cycle, gives none.
    count = std::min(count, maxParticles - ParticleCount());
    if (count <= 0) return;
    const Transform* t = GetTransform();
    // A spread of 0 gives 1, so particles leave straight along up; 180 gives -1, and the cap
    // becomes the whole sphere.
    const float cosSpread = std::cos(Mathf::Clamp(spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    for (int n = 0; n < count; ++n) {
        // Uniform over the cone's cap around up.
        const float cosTheta = Mathf::LerpUnclamped(1, cosSpread, NextRandom());
        const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        const float phi = NextRandom() * 2 * Mathf::PI;
        const Vector3 direction{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        Vector3 offset = Vector3::zero();
        if (radius > 0) {
            const float z = NextRandom() * 2 - 1, a = NextRandom() * 2 * Mathf::PI, r = std::sqrt(1 - z * z);
            // The cube root fills the sphere evenly by volume: a draw of 0.125 lands at half the
            // radius, within which lies an eighth of the volume.
            offset = Vector3(r * std::cos(a), z, r * std::sin(a)) * (radius * std::cbrt(NextRandom()));
        }
        Particle p;
        if (const Transform* space = customSimulationSpace.Get()) {
            p.position = space->InverseTransformPoint(t->TransformPoint(offset));
            p.velocity = space->InverseTransformDirection(t->TransformDirection(direction)) * startSpeed;
        } else {
            p.position = worldSpace ? t->TransformPoint(offset) : offset;
            p.velocity = (worldSpace ? t->TransformDirection(direction) : direction) * startSpeed;
        }
        p.lifetime = startLifetime;
        p.size = startSize;
        p.color = startColor;
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (_particles.empty() || dt <= 0) return;
    Vector3 gravity{0, -Gravity * gravityModifier, 0};
    // Gravity points down in the world, so it is turned into the particles' space; otherwise a
    // tilted system's local particles would fall along its own axis.
    if (const Transform* space = SpaceTransform()) gravity = space->InverseTransformDirection(gravity);
    std::erase_if(_particles, [&](Particle& p) {
        p.age += dt;
        if (p.age >= p.lifetime) return true;
        // Velocity changes before position, so this frame's gravity already counts in this frame's
        // move.
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
        const float k = Mathf::Clamp01(p.age / p.lifetime);
        // Eased: at a quarter of its life the blend is 0.0625 * 2.5, about 0.16. It starts from
        // the system's present startColor, so changing that recolours living particles too.
        p.color = Color::Lerp(startColor, endColor, k * k * (3 - 2 * k));
        return false;
    });
}

void ParticleSystem::Awake() { GetRenderer(); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

// Stop's default behaviour also clears the particles.
void ParticleSystem::OnDisable() { Stop(false); }

void ParticleSystem::Update() {
    if (_state == State::Paused) return;
    const float dt = engine::Time::DeltaTime();
    // A system that has run its course lets its last particles live out their lives.
    Simulate(dt);
    if (_state != State::Playing) return;
    _time += dt;
    // A cycle without length emits only Play's burst. Leaving here also keeps a zero divisor from
    // fmod below, which would give NaN.
    if (duration <= 0) {
        _time = 0;
        if (!loop) _state = State::Stopped;
        return;
    }
    const int due = RateCount(rateOverTime, std::min(_time, duration));
    Emit(due - _rateEmitted);
    // Set to the full amount even when maxParticles cut the emission short, so refused particles
    // are not made up later.
    _rateEmitted = due;
    if (_time < duration) return;
    if (loop) {
        // With duration 5 and rate 10, a step from 4.9 to 5.1 first gives the old cycle its 50th
        // particle, then carries 0.1 s over, which owes the new cycle one more besides its burst.
        _time = std::fmod(_time, duration);
        _rateEmitted = RateCount(rateOverTime, _time);
        Emit(burstCount + _rateEmitted);
    } else {
        _state = State::Stopped;
        _time = 0;
        _rateEmitted = 0;
    }
}

void ParticleSystem::CopyFrom(const ParticleSystem& o, const CloneMap& map) {
    // Settings only: the state, clock, particles and generator are not copied, so a copy does not
    // take over an effect in mid-play.
    duration = o.duration;
    loop = o.loop;
    playOnAwake = o.playOnAwake;
    burstCount = o.burstCount;
    rateOverTime = o.rateOverTime;
    maxParticles = o.maxParticles;
    startLifetime = o.startLifetime;
    startSpeed = o.startSpeed;
    startSize = o.startSize;
    startColor = o.startColor;
    endColor = o.endColor;
    gravityModifier = o.gravityModifier;
    spreadAngle = o.spreadAngle;
    radius = o.radius;
    worldSpace = o.worldSpace;
    customSimulationSpace = map.Map(o.customSimulationSpace.Get());
    randomSeed = o.randomSeed;
}

}  // namespace engine
