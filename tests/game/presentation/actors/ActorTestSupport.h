#pragma once
// The actor tests' world: the scene-service hub with its actor registry, a model template
// written by the test ("Prefabs/Models/Test/Tank": a root with a turret and a centre point
// listed in its model data, and a looping Stand and a 1.5 s Walk clip), and frames that step the engine, the timers and the hub as the
// game root does.
#include <memory>
#include <string>

#include "engine/SceneObject.h"
#include "game/assets/pools/PrefabPoolManager.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/presentation/actors/ActorObjectManager.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"

class ActorTest : public LoaderTest {
protected:
    static constexpr const char* TankPath = "Prefabs/Models/Test/Tank";
    static constexpr float Dt = 0.25f;

    void SetUp() override {
        LoaderTest::SetUp();
        ManagerMediator::GuidGenerator()->Init();
        Write("Anims/Test/DemoTank_Stand.anim", R"({"length": 2, "loop": true, "curves": [
            {"path": "Turret", "property": "localPosition.y", "keys": [[0, 0], [1, 0.2], [2, 0]]}]})");
        Write("Anims/Test/DemoTank_Walk.anim", R"({"length": 1.5, "curves": [
            {"path": "Turret", "property": "localEulerAngles.y", "keys": [[0, 0], [1.5, 30]]}]})");
        Write("Prefabs/Models/Test/Tank.prefab", R"({"root": {"id": 1, "name": "Tank", "components": [
            {"type": "QlxAnimation", "fields": {"Anims": [{"ResourcePath": "Anims/Test/DemoTank_Stand"},
                                                          {"ResourcePath": "Anims/Test/DemoTank_Walk"}]}},
            {"type": "ModelHelper", "fields": {"QlxAnimation": {"ref": 1}, "Colliders": [{"ref": 2}],
                                               "ModelPointDict": {"Part_Turret": {"ref": 2}, "FX_Center": {"ref": 3}}}}],
          "children": [
            {"id": 2, "name": "Turret", "components": [{"type": "BoxCollider"}]},
            {"id": 3, "name": "Center"}]}})");
        hub = ClientSDKManager::Instance();
        actors = ManagerMediator::ActorObjectManager();
        pools = ManagerMediator::PrefabPoolManager();
        ASSERT_TRUE(actors && pools);
    }
    void Frames(int n, float dt = Dt) {
        for (int i = 0; i < n; ++i) {
            Runtime().Step(dt);
            ManagerMediator::TaskQueueManager()->Tick(dt);
            hub->Tick(dt);
        }
    }
    void Start(engine::Routine routine) { ContextEntranceUtils::EntranceRoot()->StartRoutine(std::move(routine)); }
    // A tank actor at the origin whose model has arrived.
    std::shared_ptr<ActorController> MadeTank(engine::Vector3 at = {}) {
        auto actor = std::dynamic_pointer_cast<ActorController>(
            actors->CreateActor(std::string(TankPath), at, engine::Quaternion::identity(), engine::Vector3::one()));
        Start(actor->InstantiateAsync(true, pools, PrefabPriority::High));
        Frames(3);
        EXPECT_NE(actor->Model(), nullptr);
        return actor;
    }
    std::shared_ptr<PrefabPool> TankPool() const { return pools->GetPrefabPool(TankPath); }

    ClientSDKManager* hub = nullptr;
    ActorObjectManager* actors = nullptr;
    PrefabPoolManager* pools = nullptr;
};
