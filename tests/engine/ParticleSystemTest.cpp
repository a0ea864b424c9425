/*
 * Steps the runtime by fixed amounts of time and checks the clock, the emission and the particles
 * of a particle system. A system starts playing as soon as it is added, so the emission tests stop
 * it first, set their values and then call Play, which emits the burst at once without a frame.
 * Later frames add particles by rate, age them and drop them at the end of their lifetime. Pause,
 * Play and Stop reach child systems unless told otherwise, and stopping can either remove the
 * living particles or let them play out.
 */
#include "engine/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/Mathf.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

class ParticleSystemTest : public WorldTest {};

TEST_F(ParticleSystemTest, PlaysOnTheRuntimeClock) {
    auto* go = engine::SceneObject::Create("fx");
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ASSERT_NE(ps->GetRenderer(), nullptr);
    EXPECT_TRUE(ps->IsPlaying());  // plays on awake
    ps->duration = 1;
    ps->loop = false;
    Runtime().StepFrames(3, 0.25f);
    EXPECT_NEAR(ps->Time(), 0.75f, 1e-5f);
    // With a time scale of 0 the runtime still steps, but the system's clock gets no time and
    // stays at 0.75.
    engine::Time::SetTimeScale(0);
    Runtime().Step(0.25f);
    EXPECT_NEAR(ps->Time(), 0.75f, 1e-5f);
    engine::Time::SetTimeScale(1);
    // 0.75 + 0.25 reaches the duration of 1. Without a loop the system stops there and its time
    // goes back to 0 rather than staying at the end.
    Runtime().Step(0.25f);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_EQ(ps->Time(), 0);

    ps->loop = true;
    ps->Play();
    // Five steps make 1.25 seconds, which wraps at the duration of 1 and leaves 0.25.
    Runtime().StepFrames(5, 0.25f);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_NEAR(ps->Time(), 0.25f, 1e-5f);
}

TEST_F(ParticleSystemTest, PauseStopClearAndChildren) {
    auto* root = engine::SceneObject::Create("root");
    auto* parent = root->AddComponent<engine::ParticleSystem>();
    auto* childObject = engine::SceneObject::Create("child");
    childObject->GetTransform()->SetParent(root->GetTransform());
    auto* child = childObject->AddComponent<engine::ParticleSystem>();
    Runtime().Step(0.25f);
    parent->Pause();
    EXPECT_TRUE(parent->IsPaused());
    EXPECT_TRUE(child->IsPaused());
    Runtime().Step(0.25f);
    EXPECT_NEAR(child->Time(), 0.25f, 1e-5f);
    parent->Play(false);  // resumes only itself
    Runtime().Step(0.25f);
    EXPECT_NEAR(parent->Time(), 0.5f, 1e-5f);
    EXPECT_TRUE(child->IsPaused());
    // Clearing a paused system also sets its time back to 0. A playing system keeps its time, as
    // the emission test below shows with 0.5.
    child->Clear(false);
    EXPECT_EQ(child->Time(), 0);
    parent->Stop();
    EXPECT_TRUE(parent->IsStopped());
    EXPECT_TRUE(child->IsStopped());
    root->SetActive(false);
    root->SetActive(true);  // enabling plays again from the start
    EXPECT_TRUE(parent->IsPlaying());
    EXPECT_EQ(parent->Time(), 0);
}

}  // namespace

namespace {

using engine::Vector3;

class ParticleEmissionTest : public WorldTest {
protected:
    // A system that emits only what a test sets, standing still unless a test moves it.
    engine::ParticleSystem* Make() {
        auto* ps = engine::SceneObject::Create("fx")->AddComponent<engine::ParticleSystem>();
        // The system already plays when it is added. Stopping it here makes the later Play begin a
        // new cycle with the test's own values, burst included.
        ps->Stop();
        ps->rateOverTime = 0;
        ps->startSpeed = 0;
        return ps;
    }
};

TEST_F(ParticleEmissionTest, BurstsAndRatesEmitTheirCountWithinMaxParticles) {
    struct Case {
        const char* name;
        int burst;
        float rate;
        float duration;
        bool loop;
        int maxParticles;
        float step;
        int frames;
        int expected;
    };
    // The rates need the fraction of a particle carried from frame to frame: 30 a second at 60 fps
    // is half a particle per frame, and dropping it would emit none. The one-shot case emits for
    // 0.5 of its 1 second, so 5 and not 10. In the looping case each half-second cycle gives a
    // burst of 3 and 2 by rate, and the burst at the end belongs to the cycle that starts exactly
    // at 1 second.
    const Case cases[] = {
        {"burst at play", 12, 0, 1, false, 1000, 0.25f, 0, 12},
        {"burst held to max", 12, 0, 1, false, 5, 0.25f, 0, 5},
        {"rate over a second of tenths", 0, 10, 5, true, 1000, 0.1f, 10, 10},
        {"rate over a second at 60 fps", 0, 30, 5, true, 1000, 1.0f / 60, 60, 30},
        {"rate ends with a one-shot cycle", 0, 10, 0.5f, false, 1000, 0.25f, 4, 5},
        {"burst every cycle of a loop", 3, 4, 0.5f, true, 1000, 0.25f, 4, 3 + 2 + 3 + 2 + 3},
        {"rate held to max", 0, 100, 5, true, 20, 0.1f, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ParticleSystem* ps = Make();
        ps->burstCount = c.burst;
        ps->rateOverTime = c.rate;
        ps->duration = c.duration;
        ps->loop = c.loop;
        ps->maxParticles = c.maxParticles;
        ps->Play();
        // With 0 frames only Play has run, so the burst cases show that it emits at once and obeys
        // the maximum. Systems of earlier cases go on running in the same world, but each counts
        // its own particles.
        Runtime().StepFrames(c.frames, c.step);
        EXPECT_EQ(ps->ParticleCount(), c.expected);
    }
}

TEST_F(ParticleEmissionTest, ParticlesAgeMoveAndDieAtTheirLifetime) {
    engine::ParticleSystem* ps = Make();
    ps->burstCount = 4;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 2;
    // Without spread every particle leaves straight up, so x stays 0 and y can be worked out
    // exactly.
    ps->spreadAngle = 0;
    ps->gravityModifier = 1;
    ps->startColor = {1, 0, 0, 1};
    ps->endColor = {0, 0, 1, 0};
    ps->duration = 0.2f;
    ps->loop = false;
    ps->Play();
    Runtime().Step(0.25f);
    // The one-shot cycle is over, yet its particles live on.
    EXPECT_TRUE(ps->IsStopped());
    ASSERT_EQ(ps->ParticleCount(), 4);
    for (const auto& p : ps->Particles()) {
        EXPECT_NEAR(p.age, 0.25f, 1e-5f);
        EXPECT_NEAR(p.velocity.y, 2 - 9.81f * 0.25f, 1e-4f);
        // Velocity is updated before position: 2 - 9.81 * 0.25 = -0.4525, and the whole step moves
        // at that new speed, giving about -0.113. Moving first would give 0.5.
        EXPECT_NEAR(p.position.y, (2 - 9.81f * 0.25f) * 0.25f, 1e-4f);
        EXPECT_NEAR(p.velocity.x, 0, 1e-5f);
        // Half way through its life: half way between the colours.
        EXPECT_NEAR(p.color.r, 0.5f, 1e-4f);
        EXPECT_NEAR(p.color.b, 0.5f, 1e-4f);
        EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);
    }
    // The age is now 0.45, just short of the lifetime of 0.5. The next step takes it to 0.55 and
    // the particles die.
    Runtime().Step(0.2f);
    EXPECT_EQ(ps->ParticleCount(), 4);
    Runtime().Step(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleEmissionTest, PausingFreezesAndStopClearOrDisablingEmpty) {
    engine::ParticleSystem* ps = Make();
    ps->burstCount = 6;
    ps->rateOverTime = 10;
    ps->Play();
    Runtime().StepFrames(2, 0.25f);
    // 6 from the burst and 10 * 0.5 = 5 from the rate.
    ASSERT_EQ(ps->ParticleCount(), 11);
    ps->Pause();
    Runtime().Step(0.25f);
    EXPECT_EQ(ps->ParticleCount(), 11);
    EXPECT_NEAR(ps->Particles().front().age, 0.5f, 1e-5f);

    // Play after a pause goes on from the same time, 0.5, while Play after a Stop starts a new
    // cycle and emits the burst of 6 again.
    ps->Play();
    ps->Clear();  // the particles go, the playing goes on
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_NEAR(ps->Time(), 0.5f, 1e-5f);
    Runtime().Step(0.25f);
    EXPECT_GT(ps->ParticleCount(), 0);

    ps->Stop();
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 6);
    ps->GetSceneObject()->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleEmissionTest, TheSeedDecidesTheParticlesWithinTheConeAndSphere) {
    // The lambda returns the particles by value, so the three results can be compared after later
    // systems have been made. No frame runs, so these are the values at birth.
    auto shoot = [&](int seed) {
        engine::ParticleSystem* ps = Make();
        ps->randomSeed = seed;
        ps->burstCount = 50;
        ps->startSpeed = 3;
        ps->spreadAngle = 30;
        ps->radius = 0.5f;
        ps->Play();
        return ps->Particles();
    };
    const auto first = shoot(7), again = shoot(7), other = shoot(8);
    ASSERT_EQ(first.size(), 50u);
    bool differs = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, again[i].position);
        EXPECT_EQ(first[i].velocity, again[i].velocity);
        // One differing velocity is enough, since two seeds may agree on a single particle.
        differs = differs || !(first[i].velocity == other[i].velocity);
        EXPECT_NEAR(first[i].velocity.magnitude(), 3, 1e-4f);
        // Up to 30 degrees from up, from inside the sphere.
        EXPECT_GE(first[i].velocity.y / 3, std::cos(30 * engine::Mathf::Deg2Rad) - 1e-5f);
        EXPECT_LE(first[i].position.magnitude(), 0.5f + 1e-5f);
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticleEmissionTest, WorldSpaceParticlesStayWhereTheyWereBornLocalOnesFollow) {
    for (bool world : {true, false}) {
        SCOPED_TRACE(world ? "world" : "local");
        engine::ParticleSystem* ps = Make();
        ps->worldSpace = world;
        ps->burstCount = 1;
        // The burst is born inside Play, so the position must be set before it. The move to x = 5
        // afterwards is what tells the two modes apart.
        ps->GetTransform()->SetPosition({1, 2, 3});
        ps->Play();
        ps->GetTransform()->SetPosition({5, 2, 3});
        Runtime().Step(0.1f);
        ASSERT_EQ(ps->ParticleCount(), 1);
        const Vector3 at = ps->WorldPosition(ps->Particles().front());
        EXPECT_NEAR(at.x, world ? 1 : 5, 1e-5f);
        EXPECT_NEAR(at.y, 2, 1e-5f);
    }
}

}  // namespace

namespace {

class ParticleStopTest : public WorldTest {};

// Stopping the emission leaves the living particles to play out; the default stop takes them
// away at once; disabling always does.
TEST_F(ParticleStopTest, StopEmittingLetsTheLivingParticlesPlayOut) {
    auto* root = engine::SceneObject::Create("fx");
    auto* ps = root->AddComponent<engine::ParticleSystem>();
    auto* childObject = engine::SceneObject::Create("child");
    childObject->GetTransform()->SetParent(root->GetTransform());
    auto* child = childObject->AddComponent<engine::ParticleSystem>();
    for (auto* p : {ps, child}) {
        p->rateOverTime = 10;
        p->startLifetime = 0.45f;
        p->startSpeed = 0;
    }
    Runtime().StepFrames(5, 0.1f);
    const int living = ps->ParticleCount();
    // 10 a second gives one particle in each of the five frames. None has reached 0.45 yet: the
    // oldest is 0.4 and the newest 0.
    ASSERT_EQ(living, 5);
    ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmitting);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_TRUE(child->IsStopped());
    EXPECT_EQ(ps->ParticleCount(), living);
    // A system can be stopped and alive at once. It stays alive until its last particle is gone.
    EXPECT_TRUE(ps->IsAlive());
    // The ages are now 0.6, 0.5, 0.4, 0.3 and 0.2 against a lifetime of 0.45, which leaves three.
    Runtime().StepFrames(2, 0.1f);
    EXPECT_EQ(ps->ParticleCount(), 3);  // none born, the oldest two gone
    EXPECT_EQ(child->ParticleCount(), 3);
    Runtime().StepFrames(5, 0.1f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    Runtime().StepFrames(3, 0.1f);
    ps->Stop();
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_EQ(child->ParticleCount(), 0);
    ps->Play();
    Runtime().StepFrames(3, 0.1f);
    ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmitting);
    root->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

}  // namespace
