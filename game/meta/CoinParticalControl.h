#pragma once
// The fly-ins of coins, hearts, boosters and stars: particles burst from a start point and are
// then pulled into the target icon, the pull growing with their age. CoinParticalControl plays on
// request (ShowCoinEffectSignal); StarParticalControl pulls towards its own target from its start.
#include <functional>
#include <vector>

#include "engine/Color.h"
#include "engine/ComponentFields.h"
#include "engine/Object.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "game/level/models/GameItem.h"

// The shared pull: a particle older than the emission time moves towards the origin of the
// target's space by the share of its flight time, and sits on it once the flight is over.
void PullParticles(engine::ParticleSystem& system, std::vector<engine::ParticleSystem::Particle>& buffer,
                   float emitDuration, float flyDuration);

class CoinParticalControl : public engine::Script {
public:
    float emitDuration = 0.3f;
    float flyDuration = 0.6f;
    // The tint of each item kind: coins and the rest, Hint, Freeze, Undo, Shuffle, Heart.
    std::vector<engine::Color> MatArr;
    engine::Ref<engine::ParticleSystem> particleSystem;
    std::vector<engine::ParticleSystem::Particle> particles;
    std::function<void()> FlyCoinEnd;
    bool IsEnd = true;

    void Play(engine::Transform* trans, int coincount, std::function<void()> playend, GameItem type);
    void ResetPartical();
    // The tint slot of an item kind.
    static int MaterialIndex(GameItem type);

    static void Fields(engine::FieldTable<CoinParticalControl>& t) {
        t.Field("emitDuration", &CoinParticalControl::emitDuration)
            .Field("flyDuration", &CoinParticalControl::flyDuration)
            .Field("MatArr", &CoinParticalControl::MatArr)
            .Field("particleSystem", &CoinParticalControl::particleSystem);
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Pull();
    bool _listens = false;
};
ENGINE_COMPONENT(CoinParticalControl);

class StarParticalControl : public engine::Script {
public:
    engine::Ref<engine::Transform> targetTrans;
    float emitDuration = 0.3f;
    float flyDuration = 0.6f;
    int defaultNum = 1;
    engine::Ref<engine::ParticleSystem> particleSystem;
    std::vector<engine::ParticleSystem::Particle> particles;

    void Play(engine::Transform* trans, int count);
    void ResetPartical();

    static void Fields(engine::FieldTable<StarParticalControl>& t) {
        t.Field("targetTrans", &StarParticalControl::targetTrans)
            .Field("emitDuration", &StarParticalControl::emitDuration)
            .Field("flyDuration", &StarParticalControl::flyDuration)
            .Field("defaultNum", &StarParticalControl::defaultNum)
            .Field("particleSystem", &StarParticalControl::particleSystem);
    }

protected:
    void Start() override;
    void Update() override;

private:
    bool _pulling = false;
};
ENGINE_COMPONENT(StarParticalControl);
