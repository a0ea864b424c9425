/*
 * Checks pools that hand out copies of a prefab and take them back, and the managers that own the
 * pools. A spawn is a routine: it takes the oldest queued copy or makes a new one from the
 * template, then passes it to a callback. Despawn queues the copy or destroys it, depending on the
 * pool's settings. Managers keep pools by key and priority, share one root below the hub, and may
 * let go of a pool whose copies are still out.
 */
#include "game/assets/pools/PrefabPoolManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "game/assets/PrefabHelper.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"

namespace {

constexpr const char* CratePath = "Prefabs/Test/Crate.prefab";

class PrefabPoolTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        // Crate has two children, Lid and Side, and Knob lies below Lid. Crate, Knob and Side have
        // renderers and Lid has none, which the lighting test depends on.
        Write(CratePath, R"({"root": {"name": "Crate", "components": [{"type": "Renderer"}],
                             "children": [{"name": "Lid", "children": [{"name": "Knob", "components": [{"type": "Renderer"}]}]},
                                          {"name": "Side", "components": [{"type": "Renderer"}]}]}})");
        // The hub comes first, because the manager puts its root below it.
        hub = engine::SceneObject::Create("Hub");
        manager = std::make_unique<PrefabPoolManager>(hub->GetTransform());
    }

    // Spawns and steps frames until the copy arrives; null when it never does.
    engine::SceneObject* Spawn(const std::shared_ptr<PrefabPool>& pool, engine::Vector3 at = {}) {
        engine::SceneObject* got = nullptr;
        // The callback writes to a local by reference, so the routine should end before this
        // function returns. The loop steps at most five frames, and the check below reports a
        // spawn that is still running.
        auto h = ContextEntranceUtils::StaticStartRoutine(pool->SpawnAsync(
            true, nullptr, [&](engine::SceneObject* copy) { got = copy; }, at, engine::Quaternion::identity(),
            engine::Vector3::one()));
        for (int i = 0; i < 5 && h.IsRunning(); ++i) Runtime().Step(0.02f);
        EXPECT_FALSE(h.IsRunning()) << "the spawn never ended";
        return got;
    }
    // The defaults give a pool that keeps what it gets back; with a size of -1 two copies can wait
    // at once.
    std::shared_ptr<PrefabPool> Pool(bool destroyOnGiveBack = false, int maxSize = -1) {
        return manager->NewPrefabPool(CratePath, nullptr, nullptr, nullptr, destroyOnGiveBack, maxSize, PrefabPriority::Medium);
    }

    engine::SceneObject* hub = nullptr;
    std::unique_ptr<PrefabPoolManager> manager;
};

TEST_F(PrefabPoolTest, GivenBackCopyIsHandedOutAgainOldestFirstAtTheNewPlace) {
    auto pool = Pool();
    // The pool is finished when NewPrefabPool returns, with no frame stepped.
    ASSERT_TRUE(pool && pool->IsCompleted() && pool->IsSuccess());
    engine::SceneObject* a = Spawn(pool);
    engine::SceneObject* b = Spawn(pool);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->GetComponent<PrefabHelper>(), nullptr);  // the template carries no tag of its own
    EXPECT_EQ(a->GetTransform()->Parent(), pool->SpawnRoot());

    // Given back in the order b, a, so that the next two spawns tell oldest first (b, a) from
    // newest first (a, b).
    pool->Despawn(b);
    pool->Despawn(a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform()->Parent(), pool->DespawnRoot());
    EXPECT_EQ(pool->QueuedCount(), 2);

    EXPECT_EQ(Spawn(pool, {3, 0, 1}), b);
    // The position passed to the spawn is local to the new parent and replaces the one from the
    // copy's last use.
    EXPECT_EQ(b->GetTransform()->LocalPosition(), engine::Vector3(3, 0, 1));
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_EQ(Spawn(pool), a);
    EXPECT_EQ(pool->QueuedCount(), 0);
}

TEST_F(PrefabPoolTest, ADestroyedQueuedCopyIsDroppedAndAFreshOneMade) {
    auto pool = Pool();
    engine::SceneObject* a = Spawn(pool);
    engine::SceneObject* b = Spawn(pool);
    pool->Despawn(a);
    pool->Despawn(b);
    // Destroys the head of the queue while it waits. The next spawn drops the dead copy and makes
    // a new one instead of moving on to b, so the queue goes from 2 to 1.
    engine::Object::DestroyImmediate(a);
    engine::SceneObject* c = Spawn(pool);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, b);
    EXPECT_EQ(pool->QueuedCount(), 1);  // b still waits
}

TEST_F(PrefabPoolTest, GiveBackDestroysWhenFullOrAskedTo) {
    // The two settings of a pool and whether a copy given back to it should survive in the queue.
    struct Case {
        bool destroyOnGiveBack;
        int maxSize;
        bool queued;
    };
    // The queue is empty at each give-back: a limit of 1 still has room, a limit of 0 never has,
    // and destroyOnGiveBack wins even without a limit.
    for (Case c : {Case{false, -1, true}, Case{false, 1, true}, Case{false, 0, false}, Case{true, -1, false}}) {
        // Without this, the same path would return the pool of the previous case, with that case's
        // settings.
        manager->DeleteAllPrefabPools();
        auto pool = Pool(c.destroyOnGiveBack, c.maxSize);
        engine::Ref<engine::SceneObject> copy(Spawn(pool));
        pool->Despawn(copy.Get());
        // A copy that is not kept is destroyed at the end of the frame, so the reference is read
        // after a step.
        Runtime().Step(0.02f);
        EXPECT_EQ(static_cast<bool>(copy), c.queued) << c.destroyOnGiveBack << " " << c.maxSize;
        EXPECT_EQ(pool->QueuedCount(), c.queued ? 1 : 0);
    }
}

TEST_F(PrefabPoolTest, TwiceGivenBackOrStrangerCopiesAreRefused) {
    auto pool = Pool();
    // This pool is made from an object in the scene instead of a path, so its copies come from
    // another template.
    auto other = manager->NewPrefabPool(engine::SceneObject::Create("Barrel"), nullptr, nullptr, nullptr, false, -1,
                                        PrefabPriority::Low);
    engine::SceneObject* a = Spawn(pool);
    pool->Despawn(a);
    // The second give-back must not queue the copy again, or two later spawns would receive the
    // same object. It is logged and the count stays 1.
    pool->Despawn(a);
    EXPECT_EQ(pool->QueuedCount(), 1);
    EXPECT_TRUE(log.Contains("is already in pool"));

    engine::Ref<engine::SceneObject> stranger(Spawn(other));
    // A copy from another pool is refused by the queue but not left lying about: it is destroyed
    // by the end of the frame.
    pool->Despawn(stranger.Get());
    EXPECT_EQ(pool->QueuedCount(), 1);
    EXPECT_TRUE(log.Contains("was not made by pool " + std::string(CratePath)));
    Runtime().Step(0.02f);
    EXPECT_FALSE(stranger);

    // Two spawns never get the same copy.
    EXPECT_EQ(Spawn(pool), a);
    EXPECT_NE(Spawn(pool), a);
}

TEST_F(PrefabPoolTest, AFailedTemplateLoadEndsTheSpawnWithAnError) {
    auto pool = manager->NewPrefabPool("Prefabs/Test/Missing.prefab", nullptr, nullptr, nullptr, false, -1, PrefabPriority::Medium);
    ASSERT_NE(pool, nullptr);
    // A failed load counts as completed, so completion alone does not mean that a template is
    // there; IsSuccess has to be asked as well.
    EXPECT_TRUE(pool->IsCompleted());
    EXPECT_FALSE(pool->IsSuccess());
    bool called = false;
    // The spawn routine ends without running its callback. A caller who waits for the copy has to
    // watch the routine, not the callback.
    auto h = ContextEntranceUtils::StaticStartRoutine(pool->SpawnAsync(true, nullptr, [&](engine::SceneObject*) { called = true; }));
    Runtime().Step(0.02f);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("预设池加载的预设为null"));

    bool preloaded = false;
    // Preloading behaves the same way: the routine ends, and the callback is kept for pools that
    // loaded.
    auto p = ContextEntranceUtils::StaticStartRoutine(manager->PreloadAsync(
        "Prefabs/Test/Missing.prefab", nullptr, nullptr, nullptr, false, -1, PrefabPriority::Medium,
        [&](std::shared_ptr<PrefabPool>) { preloaded = true; }));
    Runtime().Step(0.02f);
    EXPECT_FALSE(p.IsRunning());
    EXPECT_FALSE(preloaded);
}

TEST_F(PrefabPoolTest, ManagersShareTheRootAndFileTheirPoolsByPriority) {
    // The second manager finds the root the first one made below the same hub, so the hub still
    // has one child.
    PrefabPoolManager second(hub->GetTransform());
    EXPECT_EQ(second.RootTransform(), manager->RootTransform());
    EXPECT_EQ(hub->GetTransform()->ChildCount(), 1);

    auto first = manager->NewPrefabPool(CratePath, nullptr, nullptr, nullptr, false, -1, PrefabPriority::Medium);
    // The path is already known to this manager, so the existing pool comes back and the new
    // priority is not taken over: it stays Medium.
    auto again = manager->NewPrefabPool(CratePath, nullptr, nullptr, nullptr, true, 0, PrefabPriority::High);
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->Priority, PrefabPriority::Medium);
    // Pools belong to their manager: the same path in another manager gives a pool of its own,
    // filed under its own priority.
    auto high = second.NewPrefabPool(CratePath, nullptr, nullptr, nullptr, false, -1, PrefabPriority::High);
    EXPECT_NE(high, first);
    EXPECT_EQ(high->DespawnRoot(), first->DespawnRoot());  // one holder per key
    EXPECT_EQ(manager->Priorities(PrefabPriority::Medium), std::vector<std::string>{CratePath});
    EXPECT_TRUE(manager->Priorities(PrefabPriority::High).empty());
    EXPECT_EQ(second.Priorities(PrefabPriority::High), std::vector<std::string>{CratePath});

    EXPECT_EQ(manager->NewPrefabPool("", nullptr, nullptr, nullptr, false, -1, PrefabPriority::Medium), nullptr);
    EXPECT_TRUE(log.Contains("预设池路径错误"));

    // Takes the pool out of both the lookup and the priority list of this manager. The other
    // manager's pool of the same path is not touched.
    manager->DeletePrefabPool(first);
    EXPECT_EQ(manager->GetPrefabPool(CratePath), nullptr);
    EXPECT_TRUE(manager->Priorities(PrefabPriority::Medium).empty());
    EXPECT_EQ(second.GetPrefabPool(CratePath), high);
}

TEST_F(PrefabPoolTest, AfterDeleteAllAKeptPoolReloadsItsTemplate) {
    auto pool = Pool();
    // One copy will wait in the queue and one stays in use, to show what deleting the pools does
    // to each.
    engine::Ref<engine::SceneObject> queued(Spawn(pool));
    engine::SceneObject* out = Spawn(pool);
    pool->Despawn(queued.Get());
    manager->DeleteAllPrefabPools();
    EXPECT_FALSE(queued);  // queued copies die with the pool
    EXPECT_TRUE(engine::IsLive(out));  // copies in use stay
    EXPECT_TRUE(manager->Prefabs().empty());
    // The template's loader is dropped too, though the test still holds the pool. The next spawn
    // has to load it again.
    EXPECT_EQ(pool->AssetFileLoader(), nullptr);

    engine::SceneObject* again = Spawn(pool);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(pool->AssetFileLoader(), nullptr);
    // The pool remembers the copies it made before the delete, so this one is queued and not
    // refused as a stranger.
    pool->Despawn(out);  // still its own
    EXPECT_EQ(pool->QueuedCount(), 1);
}

TEST_F(PrefabPoolTest, ACopyGivenBackToADeletedPoolGoesWithThePool) {
    auto pool = Pool();
    engine::SceneObject* copy = Spawn(pool);
    ASSERT_TRUE(copy);
    // Deleted while its copy was out, as a scene change does to a spawn still on its way.
    manager->DeletePrefabPool(pool);
    // The manager no longer knows the pool, but the shared pointer held here keeps it working, and
    // the copy is queued as usual.
    pool->Despawn(copy);
    EXPECT_EQ(pool->QueuedCount(), 1);
    engine::Ref<engine::SceneObject> kept(copy);
    // Lets go of the pointer the test kept. With the pool gone, its queued copy is destroyed by
    // the end of the next frame instead of being left in the scene.
    pool.reset();
    Runtime().Step(0.02f);
    EXPECT_FALSE(kept);
}

TEST_F(PrefabPoolTest, BakedLightingSkipsABadEntryAndSetsTheOthers) {
    auto lighting = std::make_shared<PrefabLightmapData>();
    // An entry is a child path, a lightmap index and a scale and offset. The empty path means the
    // copy's root, here Crate.
    lighting->A.push_back(PrefabBakedLightmapData{}.Set("", 1, {1, 1, 0, 0}));
    // Child numbers from the root down, joined by "_": child 0 of Crate is Lid, and child 0 of Lid
    // is Knob.
    lighting->A.push_back(PrefabBakedLightmapData{}.Set("0_0", 2, {0.5f, 0.5f, 0.25f, 0}));
    // Crate has two children, so there is no child 5.
    lighting->A.push_back(PrefabBakedLightmapData{}.Set("5", 3, {}));
    // Child 0 is Lid, which exists but has no renderer. It comes after the other bad entry, so its
    // logged message also proves that the loop went on.
    lighting->A.push_back(PrefabBakedLightmapData{}.Set("0", 4, {}));
    auto pool = manager->NewPrefabPool(CratePath, nullptr, nullptr, lighting, false, -1, PrefabPriority::Medium);
    engine::SceneObject* copy = Spawn(pool);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<engine::Renderer>()->lightmapIndex, 1);
    auto* knob = copy->GetTransform()->Find("Lid/Knob")->GetSceneObject()->GetComponent<engine::Renderer>();
    EXPECT_EQ(knob->lightmapIndex, 2);
    // The third of the four values, 0.25, arrives in z, so the order of the numbers is kept.
    EXPECT_FLOAT_EQ(knob->lightmapScaleOffset.z, 0.25f);
    // No entry names Side, so its index stays at -1.
    EXPECT_EQ(copy->GetTransform()->Find("Side")->GetSceneObject()->GetComponent<engine::Renderer>()->lightmapIndex, -1);
    EXPECT_TRUE(log.Contains("Can't get child 5 of"));
    EXPECT_TRUE(log.Contains("Lid doesn't have a renderer component"));
}

}  // namespace
