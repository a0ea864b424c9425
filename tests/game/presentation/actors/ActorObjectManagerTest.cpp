// The actor registry and its records: ids, factories, and models that go back to their pools.
#include "game/presentation/actors/ActorObjectManager.h"

#include <gtest/gtest.h>

#include "engine/Rigidbody.h"
#include "game/assets/PrefabHelper.h"
#include "game/core/GUID.h"
#include "tests/game/presentation/actors/ActorTestSupport.h"
#include "tests/support/MathNear.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class ActorObjectManagerTest : public ActorTest {};

// An actor record can be built from a pool, a path or a model id. Only the one built from a pool
// starts with IsInstantiated set, and ModelId stays -1 unless an id was given, so the two fields
// together tell the three forms apart.
TEST_F(ActorObjectManagerTest, RecordsKnowWhatTheyAreMadeFrom) {
    auto pool = pools->NewPrefabPool(TankPath, nullptr, nullptr, nullptr, false, -1, PrefabPriority::High);
    const Actor fromPool(pool, {}, Quaternion::identity(), Vector3::one());
    const Actor fromPath(std::string(TankPath), {}, Quaternion::identity(), Vector3::one());
    const Actor fromId(7, {}, Quaternion::identity(), Vector3::one());
    EXPECT_TRUE(fromPool.IsInstantiated);
    EXPECT_EQ(fromPool.ModelId, -1);
    EXPECT_FALSE(fromPath.IsInstantiated);
    EXPECT_EQ(fromPath.ModelId, -1);
    EXPECT_FALSE(fromId.IsInstantiated);
    EXPECT_EQ(fromId.ModelId, 7);

    // The Euler angles {0, 90, 0} must end up as the same rotation as 90 degrees about the up
    // axis, and a scale that is not passed falls back to one.
    const UI2DActor ui(std::string(TankPath), nullptr, {1, 2, 3}, {0, 90, 0});
    EXPECT_TRUE(ui.BornRotation == Quaternion::AngleAxis(90, Vector3::up()));
    EXPECT_TRUE(ui.BornScale == Vector3::one());
    const UI3DTankActor tank(3, nullptr, {}, TankActorTuZhuangData{9}, true);
    EXPECT_FALSE(tank.TransformRotateInfo.IsOnlyYaw());
    EXPECT_TRUE(tank.TurretRotateInfo.IsOnlyYaw());
    EXPECT_EQ(tank.TuZhuangData->TuZhuangId, 9u);
}

TEST_F(ActorObjectManagerTest, FactoriesFileControllersWithConsecutiveActorIdsTickedFromTheNextTick) {
    auto first = actors->CreateActor(std::string(TankPath), {}, Quaternion::identity(), Vector3::one());
    auto second = actors->CreateUI3DActor(std::string(TankPath), nullptr, {});
    EXPECT_EQ(second->Guid(), first->Guid() + 1);
    // The two ids differ only in their low bits: in both, bits 24 to 31 hold 1 and bits 16 to 23
    // hold 0, so counting up has not carried into the upper fields.
    for (std::uint64_t guid : {first->Guid(), second->Guid()}) {
        EXPECT_EQ((guid >> 24) & 0xff, 1u);
        EXPECT_EQ((guid >> 16) & 0xff, 0u);
    }
    EXPECT_EQ(actors->GetObjectByGUID(first->Guid()), first);
    // Pending: found at once; the next tick makes it live and ticks it (a model placed by hand
    // shows the turn).
    auto controller = std::dynamic_pointer_cast<ActorController>(first);
    auto* model = engine::SceneObject::Create("Hand");
    controller->IActor().Transform = model->GetTransform();
    controller->RotateTo(Quaternion::Euler(0, 90, 0), 0.5f, false);
    // The registry is ticked directly instead of through Frames, so exactly 0.25 s of the 0.5 s
    // turn passes: half of 90 degrees is 45.
    actors->Tick(0.25f);
    EXPECT_NEAR(model->GetTransform()->EulerAngles().y, 45, 1e-3);
    // A registry under a root that has its actor root already reuses it.
    ActorObjectManager again(hub->GetTransform());
    EXPECT_EQ(again.RootTransform(), actors->RootTransform());
    // Equal root pointers would not reveal a spare root made beside the first, so the hub's
    // children are counted by name too.
    int roots = 0;
    for (engine::Transform* child : hub->GetTransform()->Children()) roots += child->GetSceneObject()->Name() == "ActorObjectRoot";
    EXPECT_EQ(roots, 1);
}

TEST_F(ActorObjectManagerTest, AModelIdAloneFindsNoTemplate) {
    auto actor = std::dynamic_pointer_cast<ActorController>(actors->CreateActor(5, {}, Quaternion::identity(), Vector3::one()));
    Start(actor->InstantiateAsync(true, pools, PrefabPriority::High));
    Frames(2);
    EXPECT_TRUE(log.Contains("无法创建预设池"));
    EXPECT_EQ(actor->Model(), nullptr);
    // No frame is stepped after this start, so the missing manager has to be reported in the
    // routine's first run.
    Start(actor->InstantiateAsync(true, nullptr, PrefabPriority::High));
    EXPECT_TRUE(log.Contains("没有设置预设池管理器"));
}

TEST_F(ActorObjectManagerTest, AModelIsMadeOnceAndGoesBackToItsPool) {
    auto actor = std::dynamic_pointer_cast<ActorController>(
        actors->CreateActor(std::string(TankPath), {1, 0, 2}, Quaternion::Euler(0, 30, 0), {2, 2, 2}));
    // Two calls in one frame: one copy.
    Start(actor->InstantiateAsync(false, pools, PrefabPriority::High));
    Start(actor->InstantiateAsync(false, pools, PrefabPriority::High));
    Frames(3);
    engine::SceneObject* model = actor->Model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetTransform()->Parent(), actors->RootTransform());
    EXPECT_TRUE(Near(model->GetTransform()->LocalPosition(), {1, 0, 2}));
    EXPECT_TRUE(Near(model->GetTransform()->LocalScale(), {2, 2, 2}));
    // The false passed to InstantiateAsync keeps the arriving model inactive until Show(true).
    EXPECT_FALSE(actor->Active());
    EXPECT_EQ(model->GetComponent<PrefabHelper>()->Guid, actor->Guid());
    ASSERT_NE(actor->GetModelHelper(), nullptr);
    // The template's ModelPointDict lists Part_Turret but not FX_Muzzle, and a point that is not
    // listed must give null.
    EXPECT_EQ(actor->GetModelPointTransform(TransformHelper::BodyPoint::Part_Turret)->GetSceneObject()->Name(), "Turret");
    EXPECT_EQ(actor->GetModelPointTransform(TransformHelper::BodyPoint::FX_Muzzle), nullptr);
    EXPECT_EQ(actors->RootTransform()->ChildCount(), 1);
    actor->Show(true);
    EXPECT_TRUE(actor->Active());

    // Destroyed through the registry: flagged, ticked once more, destroyed the tick after.
    actors->DestroyObject(actor->Guid());
    Frames(2);
    EXPECT_EQ(actor->Model(), nullptr);
    EXPECT_EQ(TankPool()->QueuedCount(), 1);
    EXPECT_TRUE(actors->GetAllAliveObjects().empty());

    // The next tank takes the same copy.
    auto next = MadeTank();
    EXPECT_EQ(next->Model(), model);
    EXPECT_EQ(TankPool()->QueuedCount(), 0);
    // Destroying the whole registry must also hand back a model still in use, so the queue goes
    // from 0 to 1 again.
    actors->Destroy();
    EXPECT_EQ(TankPool()->QueuedCount(), 1);
    EXPECT_FALSE(log.Contains("如果看到这句话"));
}

TEST_F(ActorObjectManagerTest, AnActorDestroyedWhileItsModelLoadsGivesTheCopyBack) {
    auto actor = std::dynamic_pointer_cast<ActorController>(
        actors->CreateActor(std::string(TankPath), {}, Quaternion::identity(), Vector3::one()));
    Start(actor->InstantiateAsync(true, pools, PrefabPriority::High));
    // No frame has run since the routine started, so the model is still on its way. The local
    // shared pointer keeps the actor readable after the registry lets it go. The three frames
    // below let the load finish, and the late copy must go to the pool's queue, not to the dead
    // actor or the actor root.
    actors->DestroyObjectImmediately(actor->Guid());
    EXPECT_EQ(actor->Model(), nullptr);
    Frames(3);
    EXPECT_EQ(actor->Model(), nullptr);
    EXPECT_EQ(TankPool()->QueuedCount(), 1);
    EXPECT_EQ(actors->RootTransform()->ChildCount(), 0);
}

TEST_F(ActorObjectManagerTest, GravityListsTheBodyAndDestroysItOnceWhenSwitchedOff) {
    auto actor = MadeTank();
    actor->EnableGravity(true);
    actor->EnableGravity(true);
    // Two calls leave two entries in the list for the one body. Switching gravity off has to empty
    // the list and remove the component without tripping over the second entry.
    ASSERT_EQ(actor->GetModelHelper()->Rigidbodys.size(), 2u);
    auto* body = actor->Model()->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->useGravity);
    actor->EnableGravity(false);
    EXPECT_TRUE(actor->GetModelHelper()->Rigidbodys.empty());
    EXPECT_EQ(actor->Model()->GetComponent<engine::Rigidbody>(), nullptr);

    actor->EnableCollider(false);
    // The template lists the turret's BoxCollider among the model's Colliders, which is how a call
    // on the actor reaches a collider on a child.
    EXPECT_FALSE(actor->Model()->GetTransform()->Find("Turret")->GetSceneObject()->GetComponent<engine::BoxCollider>()->IsEnabled());
}

}  // namespace
