/*
 * Plays effect segments from table rows or hand-changed records and follows them from their delay
 * through birth and end to the return of the object to its pool. Time advances in ticks, a quarter
 * of a second unless a test gives its own step. A segment draws its object once the delay has run
 * and lets go of it when it ends, and a fade may keep that object visible a little longer. The
 * list of segments holds one while it plays and drops it on a later tick once no caller holds it.
 */
#include "game/presentation/EffectSegment.h"

#include <gtest/gtest.h>

#include "game/assets/scenes/SceneHooks.h"
#include "game/presentation/cameras/CameraBehaviourHelper.h"
#include "tests/game/presentation/EffectTestSupport.h"
#include "tests/support/MathNear.h"

namespace {

class EffectSegmentTest : public EffectTest {};

// Each shipped row played on its parent (a UI slot for the UI rows), on warm pools: the tick
// its object is born on (0: inside the play), where it is bound, and the tick the segment ends.
TEST_F(EffectSegmentTest, EveryRowIsBornBoundAndEndedOnTime) {
    WarmPools();
    // A body point is found by its name below the parent. Buff_Fire is expected under this child,
    // with its own offset of 0.5, rather than directly under the parent it is played on.
    engine::Transform* centre = engine::SceneObject::Create("PointFX_Center")->GetTransform();
    centre->SetParent(world, false);
    centre->SetLocalPosition({0, 1, 0});
    struct Case {
        EffectId id;
        int bornTick;
        int endTick;  // -1: stays until stopped
        bool fades;   // still fading right after its end
        engine::Transform* parent;
        engine::Vector3 localPosition;
    } cases[] = {
        {EffectId::BattleStartSeparator, 0, 6, false, effects->RootTransform(), {0, 0, 0}},
        {EffectId::Buff_Fire, 0, -1, true, centre, {0, 0.5f, 0}},
        // 0.2 s of delay end on the first tick; the 3 s count from the second.
        {EffectId::Buff_Smoke, 1, 13, true, effects->RootTransform(), {0, 0, 0}},
        {EffectId::Other_AddEnergy, 0, 4, false, ui, {0, 0, 0}},
        {EffectId::Other_FullEnergy, 0, 8, true, ui, {0, 0, 0}},
        {EffectId::Other_BaoDou, 1, 6, false, effects->RootTransform(), {0, 1, 0}},
    };
    for (const Case& c : cases) {
        auto segment = segments->PlayEffect(c.id, ParentFor(c.id), GUID::GuidInvalidValue);
        ASSERT_TRUE(segment) << static_cast<int>(c.id);
        // Before its birth tick the segment has no object; with a birth tick of 0 the loop is
        // skipped and the object exists right after the play.
        for (int tick = 0; tick < c.bornTick; ++tick) {
            EXPECT_FALSE(segment->EffectObject()) << static_cast<int>(c.id) << " tick " << tick;
            Ticks(1);
        }
        engine::SceneObject* go = segment->EffectObject();
        ASSERT_TRUE(go) << static_cast<int>(c.id);
        EXPECT_TRUE(go->ActiveSelf());
        EXPECT_EQ(go->GetTransform()->Parent(), c.parent) << static_cast<int>(c.id);
        EXPECT_TRUE(Near(go->GetTransform()->LocalPosition(), c.localPosition, 1e-5f));
        // The life counts from the birth: the smoke runs 13 - 1 = 12 ticks, its 3 s. An effect
        // without end is watched for 20 ticks. One tick is held back, so that an early end is
        // caught too.
        const int lifeTicks = c.endTick < 0 ? 20 : c.endTick - c.bornTick;
        Ticks(lifeTicks - 1);
        EXPECT_TRUE(segment->IsPlaying) << static_cast<int>(c.id);
        Ticks(1);
        if (c.endTick < 0) {
            EXPECT_TRUE(segment->IsPlaying);
            segment->Stop(true);
        }
        EXPECT_FALSE(segment->IsPlaying) << static_cast<int>(c.id);
        // The segment has let go of its object even if that still fades, which is why go is kept
        // apart.
        EXPECT_FALSE(segment->EffectObject());
        EXPECT_EQ(go->ActiveSelf(), c.fades) << static_cast<int>(c.id);
        Ticks(8);  // the longest fade (1.2 s) is over
        EXPECT_FALSE(go->ActiveSelf()) << static_cast<int>(c.id);
        EXPECT_EQ(Pool(c.id)->QueuedCount(), 1) << static_cast<int>(c.id);
    }
    EXPECT_TRUE(effects->Effects().empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(EffectSegmentTest, AFadeOutStopsLoopingAndGivesTheObjectBackWithItsLoopRestored) {
    WarmPools();
    auto segment = segments->PlayEffect(EffectId::Buff_Fire, world, GUID::GuidInvalidValue);
    engine::SceneObject* go = segment->EffectObject();
    ASSERT_TRUE(go);
    auto* particles = go->GetComponent<engine::ParticleSystem>();
    ASSERT_TRUE(particles->loop);
    Ticks(4);
    ASSERT_GT(particles->ParticleCount(), 0);
    segment->Stop(true);
    // Fading: no new cycle, the living flame plays out; back after the system's 1 s.
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_FALSE(particles->loop);
    EXPECT_TRUE(effects->IsFading(go));
    // 3 ticks are 0.75 s, inside the 1 s fade; 2 more make 1.25 s and pass it.
    Ticks(3);
    EXPECT_TRUE(go->ActiveSelf());
    Ticks(2);
    EXPECT_FALSE(go->ActiveSelf());
    EXPECT_TRUE(particles->loop);
    EXPECT_EQ(particles->ParticleCount(), 0);
    EXPECT_EQ(Pool(EffectId::Buff_Fire)->QueuedCount(), 1);

    // A fade cut short by a scene change gives the loop flag back too.
    segment = segments->PlayEffect(EffectId::Buff_Fire, world, GUID::GuidInvalidValue);
    ASSERT_EQ(segment->EffectObject(), go);
    segment->Stop(true);
    ASSERT_FALSE(particles->loop);
    SceneHooks::ClearEffects();
    EXPECT_FALSE(go->ActiveSelf());
    // The object is pooled: a loop flag left off would make the next effect that gets it burn out.
    EXPECT_TRUE(particles->loop);
    EXPECT_EQ(Pool(EffectId::Buff_Fire)->QueuedCount(), 1);
    Ticks(8);
    EXPECT_EQ(Pool(EffectId::Buff_Fire)->QueuedCount(), 1);  // the cancelled fade gives nothing back twice
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(EffectSegmentTest, NoObjectOutlivesItsSegment) {
    WarmPools();
    // Played again while shown: the new object replaces the old, which is hidden.
    auto segment = segments->PlayEffect(EffectId::Buff_Fire, world, GUID::GuidInvalidValue);
    Ticks(2);
    engine::SceneObject* first = segment->EffectObject();
    segment->Play(nullptr);
    Ticks(2);
    ASSERT_TRUE(segment->EffectObject());
    EXPECT_NE(segment->EffectObject(), first);
    // Time for the replaced object to finish any fade, so that one active effect is left, the new
    // one.
    Ticks(8);
    EXPECT_EQ(ActiveEffects(), 1);
    segment->Stop(false);
    EXPECT_EQ(ActiveEffects(), 0);

}

TEST_F(EffectSegmentTest, AStopWhileTheDelayRunsShowsNothingAndALaterPlayShows) {
    WarmPools();
    auto smoke = segments->PlayEffect(EffectId::Buff_Smoke, world, GUID::GuidInvalidValue);
    ASSERT_TRUE(smoke);
    ASSERT_FALSE(smoke->EffectObject());
    smoke->Stop(true);
    // The 0.2 s delay would have ended on the first of these ticks, had the stop not cancelled it.
    Ticks(10);
    EXPECT_FALSE(smoke->EffectObject());
    EXPECT_EQ(ActiveEffects(), 0);
    smoke->Play(nullptr);
    Ticks(1);
    EXPECT_TRUE(smoke->EffectObject());
    EXPECT_EQ(ActiveEffects(), 1);
}

TEST_F(EffectSegmentTest, TheSegmentListStaysBoundedAndAKeptSegmentReplays) {
    WarmPools();
    // A copy, so that the changed times below do not alter the table's own record.
    EffectDatabase shortOne = *ManagerMediator::DataManager()->GetTableData<TableTemplateEffect>(0)->EffectDatabaseValue;
    shortOne.DurationTime = 0.5f;
    // The returned handles are dropped at once, so the list alone keeps these segments alive while
    // they play.
    for (int i = 0; i < 1000; ++i) segments->PlayEffect(shortOne, world, GUID::GuidInvalidValue);
    EXPECT_EQ(segments->Segments().size(), 1000u);
    EXPECT_EQ(ActiveEffects(), 1000);
    // The 0.5 s are 2 ticks; the third leaves time for the ended segments to be taken off the
    // list.
    Ticks(3);
    EXPECT_TRUE(segments->Segments().empty());
    EXPECT_EQ(ActiveEffects(), 0);
    EXPECT_EQ(Pool(EffectId::BattleStartSeparator)->QueuedCount(), 1000);

    shortOne.DelayTime = 0.5f;
    auto kept = segments->PlayEffect(shortOne, world, GUID::GuidInvalidValue);
    Ticks(4);
    ASSERT_EQ(segments->Segments().size(), 1u);  // ended, but held by its caller
    EXPECT_FALSE(kept->IsPlaying);
    kept->Play(nullptr);
    Ticks(1);
    EXPECT_FALSE(kept->EffectObject());  // the delay still runs
    Ticks(1);
    EXPECT_TRUE(kept->EffectObject());
    Ticks(2);
    EXPECT_FALSE(kept->IsPlaying);
    // The last outside handle goes, and the next tick can drop the segment.
    kept.reset();
    Ticks(1);
    EXPECT_TRUE(segments->Segments().empty());
}

// A scripted run of every row, twice: afterwards every object is back in its pool, and the
// second run reuses the first one's objects.
TEST_F(EffectSegmentTest, PoolCountsAreEqualBeforeAndAfterAScriptedRunOfEveryRow) {
    auto run = [&] {
        std::vector<std::shared_ptr<EffectSegment>> played;
        for (EffectId id : AllRows) played.push_back(segments->PlayEffect(id, ParentFor(id), GUID::GuidInvalidValue));
        played.push_back(segments->PlayWorldEffect(EffectId::Other_BaoDou, {2, 0, 1}, {0, 45, 0}, GUID::GuidInvalidValue));
        Ticks(8);
        for (auto& s : played) s->Stop(true);
        // 7.5 s, long enough for the fades started by the stops, so the objects are queued before
        // they are counted. The handles in played end with this call.
        Ticks(30);
    };
    run();
    std::vector<int> before;
    for (EffectId id : AllRows) before.push_back(Pool(id)->QueuedCount());
    // Other_BaoDou is played twice at once, as a row and in the world, so its pool needs two
    // objects; the others need one.
    EXPECT_EQ(before, (std::vector<int>{1, 1, 1, 1, 1, 2}));
    run();
    std::vector<int> after;
    for (EffectId id : AllRows) after.push_back(Pool(id)->QueuedCount());
    EXPECT_EQ(after, before);
    EXPECT_TRUE(effects->Effects().empty());
    Ticks(1);  // the run's own handles are gone: its segments leave the list
    EXPECT_TRUE(segments->Segments().empty());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(EffectSegmentTest, TheBeanBurstShakesTheSceneCameraForItsTime) {
    WarmPools();
    engine::Transform* camera = mainCamera->GetTransform();
    camera->SetLocalPosition({0, 5, -10});
    segments->PlayWorldEffect(EffectId::Other_BaoDou, {0, 0, 0}, {0, 0, 0}, GUID::GuidInvalidValue);
    Ticks(1, 0.1f);  // the 0.1 s delay ends: born, the shake starts
    auto* helper = mainCamera->GetComponent<CameraBehaviourHelper>();
    ASSERT_TRUE(helper);
    // The shake may take some frames to start. The limit of 10 ends the wait if it does not come,
    // and the assertion after it reports that.
    for (int i = 0; i < 10 && !(helper->CameraShakeComponent() && helper->CameraShakeComponent()->IsShake); ++i) Ticks(1, 0.02f);
    ASSERT_TRUE(helper->CameraShakeComponent());
    Ticks(2, 0.02f);
    EXPECT_NE(camera->LocalPosition(), engine::Vector3(0, 5, -10));
    // 0.4 s outlasts the shake; afterwards the helpers are gone and the camera is back at its
    // resting place.
    Ticks(20, 0.02f);
    EXPECT_FALSE(helper->CameraShakeComponent());
    EXPECT_FALSE(mainCamera->GetComponent<TransformShakeHelper>());
    EXPECT_TRUE(Near(camera->LocalPosition(), engine::Vector3(0, 5, -10), 1e-5f));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(EffectSegmentTest, AFollowingEffectKeepsToItsPointAndABornOneStays) {
    WarmPools();
    engine::Transform* point = engine::SceneObject::Create("Mover")->GetTransform();
    EffectDatabase follow = *ManagerMediator::DataManager()->GetTableData<TableTemplateEffect>(2)->EffectDatabaseValue;
    // Without the delay both objects are born inside the play calls, before the point moves; a
    // later birth would put the second one at 3 as well.
    follow.DelayTime = 0;
    EffectDatabase born = follow;
    born.SetEffectType(EffectType::BornInBodyPoint);
    auto a = segments->PlayEffect(follow, point, GUID::GuidInvalidValue);
    auto b = segments->PlayEffect(born, point, GUID::GuidInvalidValue);
    point->SetPosition({3, 0, 0});
    Ticks(1);
    EXPECT_TRUE(Near(a->EffectObject()->GetTransform()->Position(), engine::Vector3(3, 0, 0), 1e-5f));
    EXPECT_TRUE(Near(b->EffectObject()->GetTransform()->Position(), engine::Vector3(0, 0, 0), 1e-5f));
}

TEST_F(EffectSegmentTest, RefusedPlaysListNothingAndAnEmptyPathIsLogged) {
    EXPECT_FALSE(segments->PlayEffect(EffectId::Buff_Fire, nullptr, GUID::GuidInvalidValue));
    EXPECT_FALSE(segments->PlayWorldEffect(static_cast<EffectId>(77), {}, {}, GUID::GuidInvalidValue));
    EXPECT_TRUE(segments->Segments().empty());
    EffectDatabase empty;
    // An empty record still yields a segment, but one that does not play; the two refused plays
    // above yield null.
    auto idle = segments->PlayEffect(empty, world, GUID::GuidInvalidValue);
    ASSERT_TRUE(idle);
    EXPECT_FALSE(idle->IsPlaying);
    EXPECT_EQ(log.Count(engine::LogType::Error, "无效特效"), 1);
}

}  // namespace
