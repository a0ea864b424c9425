/*
 * Checks that a scene file is loaded next to the active scene, takes its name from the file, and
 * goes away again when its loader is collected. The same steps run for the sync and the async
 * mode, with frames stepped until the loader completes. A missing file must end in a failed
 * callback and a logged error.
 */
#include "game/assets/loaders/RSceneLoader.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"

class RSceneLoaderTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        // Two root objects, which the test finds again as a RootCount of 2.
        Write("Scenes/Room.scene", R"({"roots": [{"name": "Lamp"}, {"name": "Chair"}]})");
    }
};

TEST_F(RSceneLoaderTest, AddsTheSceneNamedByTheFileAndUnloadsItWhenDisposed) {
    // Both modes use the same file, so the second round relies on the first having unloaded Room.
    for (LoaderMode mode : {LoaderMode::Sync, LoaderMode::Async}) {
        engine::Scene* before = engine::SceneManager::ActiveScene();
        int calls = 0;
        bool result = false;
        auto loader = RSceneLoader::Load("Scenes/Room.scene", [&](bool ok) { ++calls; result = ok; }, false, mode);
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->SceneName(), "Room");
        // At most three frames: a load that never ends fails at the assertion below instead of
        // looping forever.
        for (int i = 0; i < 3 && !loader->IsCompleted(); ++i) Runtime().Step(0.02f);
        ASSERT_TRUE(loader->IsCompleted());
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(result);
        engine::Scene* room = engine::SceneManager::GetSceneByName("Room");
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->RootCount(), 2);
        EXPECT_EQ(engine::SceneManager::ActiveScene(), before);  // added, not switched to

        AbstractResourceLoader::Release(loader);
        // The scene is gone when the pass returns; no frame is stepped before the check.
        AbstractResourceLoader::DoGarbageCollect();
        EXPECT_EQ(engine::SceneManager::GetSceneByName("Room"), nullptr);
    }
}

TEST_F(RSceneLoaderTest, AMissingSceneIsALoggedFailure) {
    // Starts as true, so a false afterwards proves that the callback ran and reported failure.
    bool result = true;
    auto loader = RSceneLoader::Load("Scenes/Nowhere.scene", [&](bool ok) { result = ok; }, false, LoaderMode::Sync);
    Runtime().Step(0.02f);
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE(loader->IsCompleted());
    EXPECT_FALSE(result);
    EXPECT_TRUE(log.Contains("[RSceneLoader]Load RSceneLoader Failed(Error) when Finished: Scenes/Nowhere.scene"));
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Nowhere"), nullptr);
}
