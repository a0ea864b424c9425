/*
 * Moves particles by hand instead of by their own velocity: each frame PullParticles reads them,
 * shifts those past emission and writes them back. Since the target is set as the simulation
 * space, its position is simply zero. CoinParticalControl::Play is started by the signal and stops
 * pulling when a delayed action sets IsEnd and runs the caller's callback; StarParticalControl
 * starts itself and has no such end.
 */
#include "game/meta/CoinParticalControl.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/Material.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/level/models/GameModel.h"
#include "game/meta/MetaScreens.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

}  // namespace

void PullParticles(engine::ParticleSystem& system, std::vector<engine::ParticleSystem::Particle>& buffer,
                   float emitDuration, float flyDuration) {
    const int count = system.GetParticles(buffer);
    for (int i = 0; i < count; ++i) {
        engine::ParticleSystem::Particle& p = buffer[i];
        // Younger particles keep the motion of their burst.
        if (p.age <= emitDuration) continue;
        // Past its flight a particle sits on the target instead of overshooting it.
        const float share = flyDuration > 0 ? std::min(1.0f, (p.age - emitDuration) / flyDuration) : 1.0f;
        // The share applies to the distance still left, not to the start distance, so the pulls
        // add up: with 0.3 s emission and 0.6 s flight, age 0.6 covers half the remaining way in
        // that single frame.
        p.position = p.position + (engine::Vector3{} - p.position) * share;
        p.velocity = {};
    }
    system.SetParticles(buffer, count);
}

// --- coin fly-in ---

int CoinParticalControl::MaterialIndex(GameItem type) {
    switch (type) {
        case GameItem::Hint: return 1;
        case GameItem::Freeze: return 2;
        case GameItem::Undo: return 3;
        case GameItem::Shuffle: return 4;
        case GameItem::Heart: return 5;
        default: return 0;
    }
}

void CoinParticalControl::Awake() {
    if (!particleSystem) particleSystem = GetComponent<engine::ParticleSystem>();
    auto& s = Signals();
    s.ShowCoinEffectSignal.AddListener(decltype(s.ShowCoinEffectSignal)::Listener::Bind(this, &CoinParticalControl::Play));
    _listens = true;
}

void CoinParticalControl::OnDestroy() {
    // Without a registration from Awake there is nothing to remove.
    if (!_listens) return;
    _listens = false;
    auto& s = Signals();
    s.ShowCoinEffectSignal.RemoveListener(decltype(s.ShowCoinEffectSignal)::Listener::Bind(this, &CoinParticalControl::Play));
}

void CoinParticalControl::Play(engine::Transform* trans, int coincount, std::function<void()> playend, GameItem type) {
    GameModel* game = GameModel::Instance();
    GetTransform()->SetPosition(game->CoinEffectPos);
    engine::Transform* target = trans ? trans : game->CoinTransform.Get();
    if (particleSystem) {
        // A MatArr too short for the slot leaves the tint as it was.
        if (const std::size_t i = static_cast<std::size_t>(MaterialIndex(type)); i < MatArr.size()) {
            engine::ParticleSystemRenderer* renderer = particleSystem->GetRenderer();
            if (!renderer->SharedMaterial()) renderer->SetSharedMaterial(std::make_shared<engine::Material>("FlyIn", nullptr));
            renderer->GetMaterial()->SetColor("_Color", MatArr[i]);
        }
    }
    FlyCoinEnd = std::move(playend);
    if (particleSystem) particleSystem->customSimulationSpace = target;
    // The absolute value also admits a negative amount, which would turn into a huge size in the
    // cast.
    particles.assign(static_cast<std::size_t>(std::abs(coincount)), {});
    if (particleSystem) particleSystem->Play();
    MetaScreens::PlaySound(AudioId::GetGold);
    IsEnd = false;
    Pull();
    engine::Ref<CoinParticalControl> self(this);
    TaskQueueManager* tasks = ManagerMediator::TaskQueueManager();
    // The counters must still show the new count when the effect went away meanwhile.
    auto end = [self] {
        std::function<void()> done;
        if (self) {
            self->IsEnd = true;
            // Copied out before the call, so a callback that starts another Play can replace
            // FlyCoinEnd while it runs.
            done = self->FlyCoinEnd;
        }
        if (done) done();
    };
    // Counted from Play: a flight of 0.6 s ends after 0.48 s. Without a task queue the end runs at
    // once, so the callback isn't lost.
    if (tasks) tasks->DelayAction(end, flyDuration * 4 / 5);
    else end();
}

void CoinParticalControl::Update() {
    if (!IsEnd) Pull();
}

void CoinParticalControl::Pull() {
    if (particleSystem && particleSystem->customSimulationSpace) PullParticles(*particleSystem, particles, emitDuration, flyDuration);
}

void CoinParticalControl::ResetPartical() {
    if (!particleSystem) return;
    const int count = particleSystem->GetParticles(particles);
    // Ages the particle to its full lifetime rather than removing it here.
    for (int i = 0; i < count; ++i) particles[i].age = particles[i].lifetime;
    particleSystem->SetParticles(particles, count);
}

// --- star pull ---

void StarParticalControl::Start() {
    if (!particleSystem) particleSystem = GetComponent<engine::ParticleSystem>();
    Play(targetTrans.Get(), 1);
}

void StarParticalControl::Play(engine::Transform* trans, int count) {
    if (!particleSystem) return;
    particleSystem->customSimulationSpace = trans;
    defaultNum = count;
    particles.assign(static_cast<std::size_t>(std::abs(count)), {});
    particleSystem->Play();
    // Nothing clears this flag again, so the pull goes on each frame while there is a target
    // space.
    _pulling = true;
    PullParticles(*particleSystem, particles, emitDuration, flyDuration);
}

void StarParticalControl::Update() {
    if (_pulling && particleSystem && particleSystem->customSimulationSpace)
        PullParticles(*particleSystem, particles, emitDuration, flyDuration);
}

void StarParticalControl::ResetPartical() {
    if (!particleSystem) return;
    const int count = particleSystem->GetParticles(particles);
    for (int i = 0; i < count; ++i) particles[i].age = particles[i].lifetime;
    particleSystem->SetParticles(particles, count);
}
