#include "game/presentation/actors/TankActorController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "game/data/ConfigManager.h"
#include "game/presentation/actors/BulletActorController.h"
#include "game/presentation/actors/SceneTankActorController.h"
#include "tests/game/presentation/actors/ActorTestSupport.h"
#include "tests/support/MathNear.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

class TankActorControllerTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        Write("Materials/Test/Track.mat", R"({"shader": "Unlit/Color", "floats": {"Speed": 0}})");
        Write("Prefabs/Models/Test/Armour.prefab", R"({"root": {"id": 1, "name": "Armour", "components": [
            {"type": "ModelHelper", "fields": {"ModelPointDict": {"Part_Turret": {"ref": 2}, "Part_Base": {"ref": 3}},
                                               "TrackRenderer": {"ref": 4}, "BaseRenderers": [{"ref": 3}]}}],
          "children": [
            {"id": 2, "name": "Turret", "euler": [10, 0, 5]},
            {"id": 3, "name": "Base", "components": [{"type": "SkinnedMeshRenderer", "fields": {"material": "Materials/Test/Track"}}]},
            {"id": 4, "name": "Track", "components": [{"type": "SkinnedMeshRenderer", "fields": {"material": "Materials/Test/Track"}}]}]}})");
        Write("Prefabs/Models/Test/Shell.prefab", R"({"root": {"id": 1, "name": "Shell"}})");
    }
    template <class Controller = SceneTankActorController>
    std::shared_ptr<Controller> Made(const std::string& path) {
        auto tank = std::dynamic_pointer_cast<Controller>(
            actors->CreateSceneTankActor(path, {}, Quaternion::identity(), Vector3::one()));
        Start(tank->InstantiateAsync(true, pools, PrefabPriority::High));
        Frames(3);
        EXPECT_NE(tank->Model(), nullptr);
        return tank;
    }
    float TrackSpeed(TankActorController& tank) {
        return tank.GetModelHelper()->TrackRenderer->GetMaterial()->GetFloat("Speed");
    }
};

TEST_F(TankActorControllerTest, TheTracksScrollAgainstTheSpeedTimesTheShaderRate) {
    auto tank = Made("Prefabs/Models/Test/Armour");
    struct Row {
        float rate, speed, track;
    };
    for (const Row& row : std::vector<Row>{{1, 4, -4}, {0.5f, 4, -2}, {0.5f, 0, 0}, {2, 1.5f, -3}}) {
        ManagerMediator::ConfigManager()->ClientGameConfig->TankSpeedShaderValueRate = row.rate;
        tank->SetSpeed(row.speed);
        EXPECT_FLOAT_EQ(TrackSpeed(*tank), row.track) << row.rate << " x " << row.speed;
    }
    // The destruction stops the tracks.
    tank->SetSpeed(3);
    auto* track = tank->GetModelHelper()->TrackRenderer.Get();
    actors->DestroyObjectImmediately(tank);
    EXPECT_FLOAT_EQ(track->GetMaterial()->GetFloat("Speed"), 0);
}

// The turret's timed turn ends on the target's yaw and keeps the pitch and roll it had just
// before its last step; the body does not turn.
TEST_F(TankActorControllerTest, ATimedTurretTurnEndsOnTheYawOnly) {
    auto tank = Made("Prefabs/Models/Test/Armour");
    engine::Transform* turret = tank->TankActor()->TurretTransform.Get();
    ASSERT_TRUE(turret);
    const Vector3 before = turret->EulerAngles();
    tank->Rotate({0, 90, 0}, 1, true);
    Frames(3);
    EXPECT_TRUE(tank->TankActor()->TurretRotateInfo.IsNeedRotate());
    const Vector3 lastButOne = turret->EulerAngles();
    Frames(1);
    EXPECT_FALSE(tank->TankActor()->TurretRotateInfo.IsNeedRotate());
    EXPECT_NEAR(turret->EulerAngles().y, before.y + 90, 1e-3);
    EXPECT_NEAR(turret->EulerAngles().x, lastButOne.x, 1e-3);
    EXPECT_NEAR(turret->EulerAngles().z, lastButOne.z, 1e-3);
    EXPECT_TRUE(Near(tank->Model()->GetTransform()->EulerAngles(), Vector3::zero()));
    // At once with no time; the destruction puts the turret back to its rest.
    tank->Rotate({0, 30, 0}, 0, true);
    EXPECT_NEAR(turret->EulerAngles().y, before.y + 120, 1e-3);
    actors->DestroyObjectImmediately(tank);
    EXPECT_TRUE(Near(turret->LocalEulerAngles(), {0, 270, 0}));
}

TEST_F(TankActorControllerTest, WithoutATurretTheTurretFormsDoNothing) {
    auto tank = Made(TankPath);
    engine::Transform* body = tank->Model()->GetTransform();
    tank->Rotate({0, 90, 0}, 0, true);
    tank->LookAt(body, true);
    tank->ResetTurret();
    Frames(2);
    EXPECT_TRUE(Near(body->EulerAngles(), Vector3::zero()));
    EXPECT_EQ(tank->TankActor()->TurretTransform.Get(), nullptr);
}

TEST_F(TankActorControllerTest, TheBaseSwitchesWithItsEffectsAndWarnsWithoutOne) {
    auto tank = Made("Prefabs/Models/Test/Armour");
    tank->SetTankActivite(false);
    EXPECT_FALSE(tank->GetTankActiviteState());
    tank->SetTankActivite(true);
    EXPECT_TRUE(tank->GetTankActiviteState());
    auto plain = Made(TankPath);
    log.Clear();
    plain->SetTankActivite(false);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "BaseGameobj == null"), 1);
}

TEST_F(TankActorControllerTest, TheMainTextureNeedsAPath) {
    auto tank = Made("Prefabs/Models/Test/Armour");
    log.Clear();
    tank->SetMainTexture("");
    EXPECT_EQ(log.Count(engine::LogType::Error, "坦克主贴图路径无效"), 1);
    tank->SetMainTexture("Textures/Test/None");
    Frames(2);
    EXPECT_EQ(log.Count(engine::LogType::Error, "坦克主贴图加载失败Textures/Test/None"), 1);
}

// A shell is filed with the scene tank that fired it until its end; its tween dies with it, so
// the pooled model taken by the next shell stays where that shell put it.
TEST_F(TankActorControllerTest, AShellsTweenEndsWithTheShell) {
    auto tank = Made("Prefabs/Models/Test/Armour");
    auto first = std::dynamic_pointer_cast<BulletActorController>(actors->CreateBulletActor(
        std::string("Prefabs/Models/Test/Shell"), {}, Quaternion::identity(), Vector3::one(), tank->Guid()));
    ASSERT_TRUE(first);
    EXPECT_EQ(tank->BulletActorGuids, std::vector<std::uint64_t>{first->Guid()});
    Start(first->InstantiateAsync(true, pools, PrefabPriority::High));
    Frames(2);
    engine::SceneObject* model = first->Model();
    ASSERT_TRUE(model);
    EXPECT_EQ(model->Layer(), SceneTankActorController::SceneTankLayer);
    int ends = 0;
    first->Move({0, 0, 0}, {0, 0, 10}, 2, tween::Ease::Linear, 0, [&] { ++ends; });
    Frames(4);
    actors->DestroyObjectImmediately(first);
    EXPECT_TRUE(tank->BulletActorGuids.empty());
    auto second = std::dynamic_pointer_cast<BulletActorController>(actors->CreateBulletActor(
        std::string("Prefabs/Models/Test/Shell"), {}, Quaternion::identity(), Vector3::one(), tank->Guid()));
    Start(second->InstantiateAsync(true, pools, PrefabPriority::High));
    Frames(2);
    ASSERT_EQ(second->Model(), model);
    model->GetTransform()->SetPosition({7, 0, 0});
    Frames(12);
    EXPECT_TRUE(Near(model->GetTransform()->Position(), {7, 0, 0}));
    EXPECT_EQ(ends, 0);
}

TEST_F(TankActorControllerTest, AShellOnItsArcLandsThroughItsTick) {
    auto shell = std::dynamic_pointer_cast<BulletActorController>(actors->CreateBulletActor(
        std::string("Prefabs/Models/Test/Shell"), {}, Quaternion::identity(), Vector3::one(), GUID::GuidInvalidValue));
    Start(shell->InstantiateAsync(true, pools, PrefabPriority::High));
    Frames(2);
    int landed = 0;
    shell->BethelMove({0, 0, 0}, {0, 10, 5}, {0, 0, 10}, 2, [&] { ++landed; });
    Frames(4);
    EXPECT_TRUE(Near(shell->Model()->GetTransform()->Position(), {0, 5, 5}));
    Frames(4);
    EXPECT_TRUE(Near(shell->Model()->GetTransform()->Position(), {0, 0, 10}));
    EXPECT_EQ(landed, 1);
}

}  // namespace
