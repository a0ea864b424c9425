#include "engine/ParticleSystem.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (ComponentTypes::Register<ParticleSystemRenderer>(), true);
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
        if (p->_state == State::Stopped) p->_time = 0;
        p->_state = State::Playing;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem* p) {
        p->_state = State::Stopped;
        p->_time = 0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem* p) {
        if (p->_state == State::Playing) p->_state = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem* p) {
        if (p->_state != State::Playing) p->_time = 0;
    });
}

void ParticleSystem::SetTime(float seconds) {
    _time = seconds < 0 ? 0 : (seconds > duration ? duration : seconds);
}

ParticleSystemRenderer* ParticleSystem::GetRenderer() {
    if (auto* r = GetComponent<ParticleSystemRenderer>()) return r;
    return GetSceneObject()->AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::Awake() { GetRenderer(); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false); }

void ParticleSystem::Update() {
    if (_state != State::Playing) return;
    _time += engine::Time::DeltaTime();
    if (duration <= 0) {
        _time = 0;
        if (!loop) _state = State::Stopped;
        return;
    }
    if (_time < duration) return;
    if (loop) _time = std::fmod(_time, duration);
    else Stop(false);
}

void ParticleSystem::CopyFrom(const ParticleSystem& o, const CloneMap&) {
    duration = o.duration;
    loop = o.loop;
    playOnAwake = o.playOnAwake;
}

}  // namespace engine
