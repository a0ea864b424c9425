/*
 * Exercises the manager that hands out pooled effect objects by resource path, together with the
 * statistics kept beside it. Creation is a coroutine that is run to its end here and delivers an
 * inactive object through a callback; Play makes it active, and HideEffect or Clear puts it back
 * in the pool of its path. The checks count queued objects in the pool, so one given back twice or
 * lost shows up at once. The statistics group spawns by name with a count and the first and last
 * time.
 */
#include "game/presentation/EffectManager.h"

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Time.h"
#include "game/assets/PrefabHelper.h"
#include "game/ui/effects/LifeTimeHelper.h"
#include "tests/game/presentation/EffectTestSupport.h"

namespace {

class EffectManagerTest : public EffectTest {
protected:
    // The coroutine has ended before this returns, so the callback can write to the local by
    // reference. The result is null when the manager calls nothing back.
    engine::SceneObject* Create(const std::string& path) {
        engine::Ref<engine::SceneObject> made;
        EXPECT_TRUE(RunToEnd(effects->CreateAsync(path, [&made](engine::SceneObject* go) { made = go; })));
        return made.Get();
    }
};

TEST_F(EffectManagerTest, ACreatedObjectIsInactiveListedSilentAndMarkedWithItsPath) {
    const std::string path = PathOf(EffectId::Buff_Fire);
    engine::SceneObject* go = Create(path);
    ASSERT_TRUE(go);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_TRUE(go->GetComponent<engine::ParticleSystem>()->IsStopped());
    EXPECT_EQ(effects->Effects().count(path), 1u);
    EXPECT_EQ(go->GetComponent<PrefabHelper>()->ResourcePath, path);
    EXPECT_EQ(effects->GetEffectResourcePath(go), path);
    effects->Play(go);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_TRUE(go->GetComponent<engine::ParticleSystem>()->IsPlaying());

    // A hide of an inactive object, with fade, gives nothing back.
    effects->HideEffect(go, false);
    EXPECT_EQ(Pool(EffectId::Buff_Fire)->QueuedCount(), 1);
    // The object is already back in its pool; queueing it again would let two later effects share
    // it.
    effects->HideEffect(go, true);
    EXPECT_EQ(Pool(EffectId::Buff_Fire)->QueuedCount(), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);

    effects->IsShowEffect = false;
    bool called = false;
    EXPECT_TRUE(RunToEnd(effects->CreateAsync(path, [&called](engine::SceneObject*) { called = true; })));
    EXPECT_FALSE(called);
    // Switched on again first, so that the empty path is what refuses the creation.
    effects->IsShowEffect = true;
    EXPECT_TRUE(RunToEnd(effects->CreateAsync("", [&called](engine::SceneObject*) { called = true; })));
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Count(engine::LogType::Error, "无效的特效路径"), 1);
}

TEST_F(EffectManagerTest, AnObjectWithALifetimeIsNeverFadedAndAForeignOneHasNoPool) {
    engine::SceneObject* go = Create(PathOf(EffectId::Buff_Fire));
    go->AddComponent<LifeTimeHelper>()->LifeTimeInSeconds = 0.5f;
    effects->Play(go);
    Ticks(4);  // past its lifetime: the timer ends nothing
    EXPECT_TRUE(go->ActiveSelf());
    // Fading is asked for, yet the object goes inactive and back to the pool within the call,
    // because it carries a lifetime.
    effects->HideEffect(go, true);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_EQ(Pool(EffectId::Buff_Fire)->QueuedCount(), 1);

    auto* foreign = engine::SceneObject::Create("Stray");
    effects->DestroyEffect(foreign, false, false);
    EXPECT_FALSE(foreign->ActiveSelf());
    EXPECT_EQ(log.Count(engine::LogType::Error, "没有生成过特效池"), 1);
}

TEST_F(EffectManagerTest, ClearGivesEveryObjectBackAndEmptiesTheStatistics) {
    for (EffectId id : {EffectId::Buff_Fire, EffectId::Buff_Fire, EffectId::Buff_Smoke}) effects->Play(Create(PathOf(id)));
    ASSERT_EQ(EffectStats::Instance()->SingleEffects().size(), 2u);
    EXPECT_EQ(EffectStats::Instance()->SingleEffects()[0].EffectCount, 2);
    effects->Clear();
    EXPECT_TRUE(effects->Effects().empty());
    EXPECT_TRUE(EffectStats::Instance()->SingleEffects().empty());
    EXPECT_EQ(Pool(EffectId::Buff_Fire)->QueuedCount(), 2);
    EXPECT_EQ(Pool(EffectId::Buff_Smoke)->QueuedCount(), 1);
    EXPECT_EQ(ActiveEffects(), 0);
}

TEST_F(EffectManagerTest, StatisticsCountSpawnsWithTheirFirstAndLastTimes) {
    EffectStats& stats = *EffectStats::Instance();
    stats.Clear();
    const float t0 = engine::Time::UnscaledSeconds();
    stats.Stats("a");
    Ticks(4);
    stats.Stats("a");
    Ticks(8);
    stats.Stats("a");
    stats.Stats("b");
    ASSERT_EQ(stats.SingleEffects().size(), 2u);
    const auto& a = stats.SingleEffects()[0];
    EXPECT_EQ(a.EffectCount, 3);
    EXPECT_NEAR(a.EffectTime, t0, 1e-4f);
    // The spawns fall 0, 1 and 3 s after t0, since 4 and 8 ticks are 1 and 2 s.
    EXPECT_NEAR(a.LastTime, t0 + 3, 1e-4f);
    // The higher count sorts first, and a null entry sorts behind a real one.
    EXPECT_EQ(EffectStats::CompareFun(&stats.SingleEffects()[0], &stats.SingleEffects()[1]), -1);
    EXPECT_EQ(EffectStats::CompareFun(nullptr, &a), 1);
    EXPECT_EQ(EffectStats::CompareFun(nullptr, nullptr), 0);
    log.Clear();
    engine::Application::SetDebugBuild(true);  // the text is a debug line
    stats.Print();
    EXPECT_EQ(log.Count(engine::LogType::Log, "Name:b,Count:1,Time:0;"), 1);
    // All adds the counts, 3 and 1; Num is the number of names.
    EXPECT_EQ(log.Count(engine::LogType::Log, "All:4, Num:2"), 1);
}

}  // namespace
