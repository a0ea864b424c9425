/*
 * Builds scene dressing from the build's own tables, configs and templates, then checks what is
 * shown, which camera is in use and where the copies go when hidden. A build sets the current
 * scene id, runs the preload routine and leaves its copies in the dressing's shown instances.
 * Hiding or clearing moves them into prefab pools, from which a later build takes them. The last
 * tests work on the scene config alone, covering lookups, rounding and malformed row counts.
 */
#include "game/assets/scenes/DynamicSceneManager.h"

#include <gtest/gtest.h>

#include "engine/Renderer.h"
#include "game/assets/pools/PrefabPoolManager.h"
#include "game/assets/scenes/SceneModel.h"
#include "game/assets/scenes/SceneSignalManager.h"
#include "game/frame/ManagerMediator.h"
#include "tests/game/assets/scenes/SceneTestSupport.h"

namespace {

constexpr auto Public = SceneSubConfig::SceneConfigType::Public;

class DynamicSceneManagerTest : public SceneTest {
protected:
    // Builds the dressing of a scene row; false when the build did not end.
    bool Build(int sceneId) {
        // The preload takes no scene argument, so the id has to be set before the routine starts.
        SceneModel::Instance()->SetCurrentSceneId(static_cast<SceneId>(sceneId));
        auto h = ContextEntranceUtils::StaticStartRoutine(Dressing().PreloadSceneAsync());
        // Steps at most 20 frames and stops early once the routine ends, so a stuck build fails
        // the test instead of hanging it.
        for (int i = 0; i < 20 && h.IsRunning(); ++i) Frames(1);
        return !h.IsRunning();
    }
    DynamicSceneManager& Dressing() { return *ManagerMediator::DynamicSceneManager(); }
    engine::SceneObject* Shown(int instanceId) {
        const auto& shown = Dressing().Shown(Public).Instances;
        auto it = shown.find(instanceId);
        // An id that is not shown gives null rather than a failed lookup, so tests can assert on
        // the pointer.
        return it == shown.end() ? nullptr : it->second.Get();
    }
};

TEST_F(DynamicSceneManagerTest, BuildsTheBoardSceneAndClearGivesEverythingBack) {
    // Registered before the build, because the signal is raised while the build runs and a later
    // listener would miss it.
    int camerasShown = 0;
    SceneSignalManager::Instance()->CommandSignalManager.OnAfterShowCameraSignal.AddListener(
        context::Signal<>::Listener::WithToken(this, [&] { ++camerasShown; }));
    ASSERT_TRUE(Build(4));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << testing::PrintToString(log.Messages());

    engine::SceneObject* terrain = Shown(1);
    ASSERT_NE(terrain, nullptr);
    EXPECT_TRUE(terrain->ActiveInHierarchy());
    EXPECT_EQ(terrain->GetTransform()->Parent(), Dressing().RootTransform());
    EXPECT_TRUE(terrain->GetComponent<engine::Renderer>()->isPartOfStaticBatch);

    engine::Camera* camera = ManagerMediator::SceneCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetSceneObject(), Shown(2));
    EXPECT_EQ(camera->GetSceneObject()->Name(), "Main Camera");
    // The camera stands at the top of the hierarchy, while the terrain hangs under the dressing's
    // root.
    EXPECT_EQ(camera->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(camera->GetTransform()->Position(), engine::Vector3(0, 14, -6));
    EXPECT_NE(camera->GetSceneObject()->GetComponent<engine::AudioListener>(), nullptr);
    EXPECT_FALSE(camera->IsEnabled());  // a combat scene's camera draws through the battle canvas
    // The scene's own camera replaces the main one, which stays inactive until Clear.
    EXPECT_FALSE(mainCamera->ActiveSelf());
    EXPECT_EQ(camerasShown, 1);
    EXPECT_EQ(Dressing().GetCameraDefaultData().Position, engine::Vector3(0, 14, -6));

    // The pool is fetched before Clear so that its queue can be compared across the hide and the
    // rebuild: 1 copy after Clear, 0 once the second build has taken it.
    auto terrainPool = ManagerMediator::ScenePreloadedPrefabPoolManager()->GetPrefabPool("Prefabs/Scenes/Game3D/Terrain.prefab");
    ASSERT_NE(terrainPool, nullptr);
    Dressing().Clear();
    EXPECT_EQ(terrainPool->QueuedCount(), 1);
    EXPECT_FALSE(terrain->ActiveSelf());
    EXPECT_TRUE(mainCamera->ActiveSelf());
    EXPECT_EQ(ManagerMediator::SceneCamera(), mainCamera->GetComponent<engine::Camera>());

    // Built again: the same copies come back from the pools.
    ASSERT_TRUE(Build(4));
    // The same pointer shows that the copy was reused, not instantiated anew.
    EXPECT_EQ(Shown(1), terrain);
    EXPECT_EQ(terrainPool->QueuedCount(), 0);
}

TEST_F(DynamicSceneManagerTest, ABuildingGoesBackToThePoolOfTheModelItWasShownWith) {
    auto config = ManagerMediator::ConfigManager()->GetConfig<SceneConfig>("Configs/Scenes/Game3D");
    ASSERT_NE(config, nullptr);
    // Both rows carry id 7 and must be in the config before the build reads it. The first one
    // wins: the second is logged as a duplicate, and a single entry remains.
    config->J.push_back({7, 1, 2, 100});  // intact: the terrain template, destroyed: the camera one
    config->J.push_back({7, 2, 1, 100});
    ASSERT_TRUE(Build(4));
    EXPECT_TRUE(log.Contains("建筑重复[7]"));
    ASSERT_EQ(Dressing().JianZhus.size(), 1u);
    engine::SceneObject* copy = Dressing().JianZhus.at(7).Instance.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    auto pools = ManagerMediator::ScenePreloadedPrefabPoolManager();
    auto intact = pools->GetPrefabPool("Prefabs/Scenes/Game3D/Terrain.prefab");
    auto destroyed = pools->GetPrefabPool("Prefabs/Cameras/SceneCamera.prefab");
    // The counts are taken just before hiding, so the checks measure only what HideAllJianZhu
    // returns: one more copy in the intact template's pool, none in the destroyed one's.
    const int intactQueued = intact->QueuedCount(), destroyedQueued = destroyed->QueuedCount();
    Dressing().HideAllJianZhu();
    EXPECT_EQ(intact->QueuedCount(), intactQueued + 1);
    EXPECT_EQ(destroyed->QueuedCount(), destroyedQueued);
    EXPECT_FALSE(log.Contains("was not made by pool"));
    EXPECT_TRUE(Dressing().JianZhus.empty());
}

TEST_F(DynamicSceneManagerTest, ShowingAShownObjectHandsItOverAgainWithoutASpawn) {
    ASSERT_TRUE(Build(3));
    engine::SceneObject* backdrop = Shown(1);
    ASSERT_NE(backdrop, nullptr);
    engine::SceneObject* handed = nullptr;
    auto h = ContextEntranceUtils::StaticStartRoutine(
        Dressing().ShowPrefabAsync(Public, 0, 0, [&](engine::SceneObject* copy) { handed = copy; }));
    // No frame has been stepped since the start, so the request ended at once, with the callback
    // already given the existing copy.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(handed, backdrop);
    // No pool is found for this instance while it is shown; hiding it below is what makes one
    // available.
    EXPECT_EQ(Dressing().GetPrefabPool(Public, 0, 0), nullptr);
    EXPECT_TRUE(log.Contains("已经显示出来了"));
    Dressing().HidePrefab(Public, 0, 0);
    EXPECT_NE(Dressing().GetPrefabPool(Public, 0, 0), nullptr);
}

TEST_F(DynamicSceneManagerTest, ARowWithoutConfigurationBuildsNothingAndItsCameraComesBackAtClear) {
    auto* row = data->GetTableData<TableTemplateScene>(3);
    // The row is changed before the build so that the config lookup fails. The routine must still
    // end, log the scene id and create no pools.
    row->SceneConfigResourcePath = "Configs/Scenes/NoSuchScene";
    ASSERT_TRUE(Build(3));
    EXPECT_TRUE(log.Contains("Can't load database of 3"));
    EXPECT_TRUE(Dressing().PrefabPools().empty());
    Dressing().Clear();
    EXPECT_TRUE(mainCamera->ActiveSelf());
}

TEST_F(DynamicSceneManagerTest, ConfigLookupsAndPointsRoundedToTwoDecimals) {
    SceneConfig config;
    config.D.Instances = IntSerializable2DArray{};
    // Three rows, filled as {7}, {} and {9, 11}: row 2 counts 2, row 1 counts 0, and column 1 of
    // row 2 is 11.
    config.D.Instances.Resize1D(3);
    config.D.Instances.Push2D(0, 7);
    config.D.Instances.Push2D(2, 9);
    config.D.Instances.Push2D(2, 11);
    EXPECT_EQ(config.GetPrefabInstanceCount(Public, 2), 2);
    EXPECT_EQ(config.GetPrefabInstanceCount(Public, 1), 0);
    EXPECT_EQ(config.GetPrefabInstanceId(Public, 2, 1), 11);
    // A missing row gives 0 but a missing column in an existing row gives -1, and each logs its
    // indices.
    EXPECT_EQ(config.GetPrefabInstanceId(Public, 5, 0), 0);
    EXPECT_TRUE(log.Contains("场景预设错误[Public][5]"));
    EXPECT_EQ(config.GetPrefabInstanceId(Public, 0, 3), -1);
    EXPECT_TRUE(log.Contains("场景预设错误[Public][0][3]"));
    EXPECT_EQ(config.GetSceneSubConfig(static_cast<SceneSubConfig::SceneConfigType>(9)), nullptr);

    config.F.Points.Resize1D(1);
    config.F.Points.Push2D(0, PointData{{2.3456f, 10, -1.005f}, {0, 90.123f, 0}});
    // Positions and rotations are both rounded, so 2.3456 becomes 2.35 and 90.123 becomes 90.12,
    // while 10 is unchanged.
    PointDataSerializable2DArray rounded = config.F.Points.Clone().ToLimitedPrecisionDecimal();
    EXPECT_FLOAT_EQ(rounded.Get2DValue(0, 0).Position.x, 2.35f);
    EXPECT_FLOAT_EQ(rounded.Get2DValue(0, 0).Position.y, 10);
    EXPECT_FLOAT_EQ(rounded.Get2DValue(0, 0).Rotation.y, 90.12f);
    EXPECT_TRUE(config.Malformation().empty());
}

TEST(SceneConfigFormTest, RowCountsThatOverrunTheValuesAreFound) {
    SceneConfig config;
    // The values lie flat and the counts cut them into rows. These counts claim 2 + 0 + 3 = 5
    // values where 2 exist, so row 2 would start at offset 2, already past the end. Parsing still
    // succeeds; Malformation reports the mismatch.
    std::string json = R"({"D": {"Instances": {"_values": [1, 2], "_counts": [2, 0, 3]}}})";
    ASSERT_TRUE(engine::JsonRecord::FromJson(json, config));
    EXPECT_EQ(config.Malformation(), "Public Instances");
    // The count is returned as declared, so callers can't take it as proof that the values exist.
    EXPECT_EQ(config.D.Instances.Get2DCount(2), 3);
    EXPECT_EQ(config.D.Instances.Get2DValue(2, 0), 0);  // never read past the values
}

}  // namespace
