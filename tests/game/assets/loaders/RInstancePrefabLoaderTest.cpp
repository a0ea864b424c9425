/*
 * Checks loaders that place a copy of a prefab in the scene, the template file they share, and the
 * helper that hands one component of such a copy to an action. An instance loader takes a
 * reference on the template's file loader, makes its own copy and reports through its callback.
 * Giving back runs in the other order: release, a collect pass that destroys the copy and drops
 * the template reference, then one more pass for the template itself.
 */
#include "game/assets/loaders/RInstancePrefabLoader.h"

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/Camera.h"
#include "game/assets/PrefabHelper.h"
#include "game/core/TransformHelper.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"

class RInstancePrefabLoaderTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        CopyContent("Prefabs/Boards/TileBoard.prefab");
    }
    // Reads the count from the template's file loader, not from the instance loaders. The key is
    // the path with its extension, though the tests load without one.
    static int TemplateRefs() {
        return AbstractResourceLoader::GetRefCount<RAssetFileLoader<engine::Template>>("Prefabs/Boards/TileBoard.prefab");
    }
};

TEST_F(RInstancePrefabLoaderTest, EachLoadPlacesItsOwnCopyOfOneTemplate) {
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    engine::Object* delivered = nullptr;
    // No frame is stepped in this test, so both the copy and the callback must be there when Load
    // returns.
    auto first = RInstancePrefabLoader::Load("Prefabs/Boards/TileBoard", true, parent->GetTransform(),
                                             [&](bool ok, engine::Object* o) { if (ok) delivered = o; }, false);
    // The overload with a position and a rotation; false as second argument leaves the copy
    // inactive, and a null parent is allowed.
    auto second = RInstancePrefabLoader::Load("Prefabs/Boards/TileBoard", false, nullptr, engine::Vector3(0, 5, 0),
                                              engine::Quaternion::identity(), nullptr, false);
    ASSERT_TRUE(first && second);
    engine::SceneObject* a = first->InstanceAsset();
    engine::SceneObject* b = second->InstanceAsset();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(delivered, a);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetTransform()->Parent(), parent->GetTransform());
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(b->GetTransform()->Position(), engine::Vector3(0, 5, 0));
    EXPECT_EQ(a->GetComponent<PrefabHelper>()->ResourcePath, "Prefabs/Boards/TileBoard.prefab");
    EXPECT_EQ(a->GetTransform()->Find("Layer0")->ChildCount(), 2);
    // Each instance loader holds one reference to the shared template: two loads of one path give
    // 2.
    EXPECT_EQ(TemplateRefs(), 2);
    // The count for this type stays 0 while two are alive. The same path gives a new loader each
    // time, unlike the file loader below it.
    EXPECT_EQ(AbstractResourceLoader::GetCount<RInstancePrefabLoader>(), 0);

    // Given back: the copy stays until the pass, then goes; the template one pass later.
    engine::Ref<engine::SceneObject> copy(a);
    AbstractResourceLoader::Release(first);
    EXPECT_TRUE(copy);
    AbstractResourceLoader::DoGarbageCollect();
    EXPECT_FALSE(copy);
    EXPECT_EQ(TemplateRefs(), 1);
    AbstractResourceLoader::Release(second);
    // This pass frees the second copy, which drops the last template reference from 1 to 0. The
    // template loader then becomes unused during the pass and waits for the next one, hence the
    // unused count of 1.
    AbstractResourceLoader::DoGarbageCollect();
    EXPECT_EQ(TemplateRefs(), 0);
    EXPECT_EQ(AbstractResourceLoader::UnUsedLoaderCount(), 1);
    AbstractResourceLoader::DoGarbageCollect();
    EXPECT_EQ(AbstractResourceLoader::GetCount<RAssetFileLoader<engine::Template>>(), 0);
}

TEST_F(RInstancePrefabLoaderTest, AMissingTemplateFailsWithItsError) {
    int fails = 0;
    // Counts a call solely when it reports failure and passes a null object, so 1 proves both.
    auto loader = RInstancePrefabLoader::Load("Prefabs/None", true, nullptr, [&](bool ok, engine::Object* o) { fails += !ok && !o; }, false);
    ASSERT_TRUE(loader);
    EXPECT_EQ(fails, 1);
    EXPECT_FALSE(loader->InstanceAsset());
    EXPECT_TRUE(log.Contains("[RInstanceAssetLoader]Error on assetfilebridge loaded... Prefabs/None.prefab"));
    // A failed instance loader still holds its reference to the failed file loader until it is
    // released.
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RAssetFileLoader<engine::Template>>("Prefabs/None.prefab"), 1);

    bool preloaded = false;
    // The fixture copies the file as .prefab, so a path ending in .json must still lead to it.
    // Preload passes a bare result; the asset is read from the loader.
    auto pre = RInstancePrefabLoader::Preload("Prefabs/Boards/TileBoard.json", [&](bool ok) { preloaded = ok; });
    EXPECT_TRUE(preloaded);
    EXPECT_TRUE(pre->Asset());
}

TEST_F(RInstancePrefabLoaderTest, AComponentOfATemplateCopyGoesToTheCopyAction) {
    PrefabHelper* got = nullptr;
    auto loader = TransformHelper::LoadComponentFromPrefab<PrefabHelper>("Prefabs/Boards/TileBoard",
                                                                         [&](PrefabHelper* helper) { got = helper; });
    ASSERT_TRUE(loader);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->GetSceneObject()->ActiveInHierarchy());
    EXPECT_EQ(got->GetSceneObject()->GetTransform()->Parent(), nullptr);

    int calls = 0;
    auto without = TransformHelper::LoadComponentFromPrefab<engine::Camera>("Prefabs/Boards/TileBoard",
                                                                            [&](engine::Camera*) { ++calls; });
    // Neither a copy without the wanted component nor a missing template runs the action, so calls
    // stays 0. The log tells the two cases apart.
    auto missing = TransformHelper::LoadComponentFromPrefab<PrefabHelper>("Prefabs/None", [&](PrefabHelper*) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains("Prefabs/Boards/TileBoard找不到Camera"));
    EXPECT_TRUE(log.Contains("无效的预设Prefabs/None"));
    AbstractResourceLoader::Release(loader);
    AbstractResourceLoader::Release(without);
    AbstractResourceLoader::Release(missing);
}
