// The tank and bullet controllers: tracks that scroll with the speed, the scene tank that keeps its
// bullets, a bullet's tween and arc, and the tanks shown on screens (under a camera's floor, on a
// UI stand).
#include "game/presentation/actors/TankActorController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "game/data/ConfigManager.h"
#include "game/presentation/actors/BulletActorController.h"
#include "game/presentation/actors/SceneTankActorController.h"
#include "game/presentation/actors/UI2DActorController.h"
#include "game/presentation/actors/UI3DTankActorController.h"
#include "game/ui/effects/SetOrderInLayerComponent.h"
#include "game/ui/screens/UISceneCommands.h"
#include "game/ui/screens/UISignalManager.h"
#include "tests/game/presentation/actors/ActorTestSupport.h"
#include "tests/support/MathNear.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// What the UI context does with the actor signals.
class ActorSignalsBound {
public:
    ActorSignalsBound() {
        // The controller's show and hide signals end in these commands, so a test that checks a 3D
        // UI tank's floor has to create this object before the tank's model is set up.
        UISignalManager* signals = UISignalManager::Instance();
        using Listener = context::Signal<IUI3DActorController*>::Listener;
        signals->ShowUI3DActorSignal.AddListener(
            Listener::WithToken(this, [](IUI3DActorController* c) { ShowUI3DActorCommand().Execute(c); }));
        signals->HideUI3DActorSignal.AddListener(
            Listener::WithToken(this, [](IUI3DActorController* c) { HideUI3DActorCommand().Execute(c); }));
    }
};

class TankActorControllerTest : public ActorTest {
protected:
    static constexpr const char* TrackTankPath = "Prefabs/Models/Test/TrackTank";

    void SetUp() override {
        ActorTest::SetUp();
        Write("Materials/Test/Body.mat", R"({"shader": "Unlit/Color", "colors": {"_Color": [0.3, 0.4, 0.2, 1]}})");
        Write("Materials/Test/Track.mat", R"({"shader": "Unlit/Color", "floats": {"Speed": 0}})");
        // Ids tie the template together: the refs in ModelHelper name ids 2 (base), 3 (turret) and
        // 4 (track), so a child whose id changes must be changed there too. The tests also find
        // Track by its name. The track has a material of its own, so its Speed can be read apart
        // from the body.
        Write("Prefabs/Models/Test/TrackTank.prefab", R"({"root": {"id": 1, "name": "TrackTank", "components": [
            {"type": "ModelHelper", "fields": {"ModelPointDict": {"Part_Turret": {"ref": 3}, "Part_Base": {"ref": 2}},
                                               "BaseRenderers": [{"ref": 2}], "TrackRenderer": {"ref": 4},
                                               "Colliders": [{"ref": 4}]}}],
          "children": [
            {"id": 2, "name": "Part_Base", "components": [{"type": "SkinnedMeshRenderer", "fields": {"material": "Materials/Test/Body"}}]},
            {"id": 3, "name": "Part_Turret", "euler": [0, -90, 0]},
            {"id": 4, "name": "Track", "components": [{"type": "SkinnedMeshRenderer", "fields": {"material": "Materials/Test/Track"}},
                                                        {"type": "BoxCollider"}]}]}})");
        // A new config for each test keeps one test's shader rate out of the next, and it must
        // exist before SetShaderRate dereferences it.
        ManagerMediator::ConfigManager()->ClientGameConfig = std::make_shared<ClientGameConfig>();
    }
    void SetShaderRate(float rate) { ManagerMediator::ConfigManager()->ClientGameConfig->TankSpeedShaderValueRate = rate; }
    // The controller's model made from the tank template.
    template <class Controller>
    std::shared_ptr<Controller> Made(std::shared_ptr<Controller> controller, PrefabPoolManager* manager = nullptr) {
        // A null manager means the fixture's own pools; the 3D screen tank passes the preloaded UI
        // pools instead. InstantiateAsync is a routine, so callers can rely on the model only
        // after the frames below.
        Start(controller->InstantiateAsync(true, manager ? manager : pools, PrefabPriority::High));
        Frames(3);
        EXPECT_NE(controller->Model(), nullptr);
        return controller;
    }
    std::shared_ptr<SceneTankActorController> SceneTank(const char* path = TrackTankPath) {
        return Made(actors->CreateSceneTankActor(path, {}, Quaternion::identity(), Vector3::one()));
    }
    static float TrackSpeed(engine::SceneObject* model) {
        auto* track = model->GetTransform()->Find("Track")->GetComponent<engine::SkinnedMeshRenderer>();
        return track->SharedMaterial()->GetFloat("Speed");
    }
};

TEST_F(TankActorControllerTest, TheTracksScrollAgainstTheSpeedScaledByTheShaderRate) {
    auto tank = SceneTank();
    engine::SceneObject* model = tank->Model();
    // The speed as read back scrolls the tracks: one of 0 or less ends the move and reads 0.
    struct Case {
        float speed, rate, kept, scroll;
    };
    // The expected scroll is the negated kept speed times the rate: 4 at 0.5 gives -2, and 1.5 at
    // 0 gives 0. For -3 the kept speed is 0, so the scroll is 0 and the tracks do not run the
    // other way.
    for (const Case& c : {Case{4, 0.5f, 4, -2}, Case{2, 1, 2, -2}, Case{1.5f, 0, 1.5f, 0}, Case{-3, 1, 0, 0}, Case{0, 1, 0, 0}}) {
        SetShaderRate(c.rate);
        // Each case starts from a moving tank, so the 0 and -3 rows show a real stop and not just
        // a value that was never set.
        tank->SetSpeed(2);
        tank->SetSpeed(c.speed);
        EXPECT_EQ(tank->Speed(), c.kept);
        EXPECT_EQ(TrackSpeed(model), c.scroll) << "speed " << c.speed << " rate " << c.rate;
    }
    // The destruction stops the tracks of the copy that goes back to its pool.
    SetShaderRate(1);
    tank->SetSpeed(3);
    EXPECT_EQ(TrackSpeed(model), -3);
    // The model pointer can still be used after this call because the copy goes back to its pool
    // instead of being destroyed. A Speed of 0 there means the next tank to take it does not start
    // with scrolling tracks.
    actors->DestroyObjectImmediately(tank);
    EXPECT_EQ(pools->GetPrefabPool(TrackTankPath)->OutCount(), 0);
    EXPECT_EQ(TrackSpeed(model), 0);
}

TEST_F(TankActorControllerTest, ATankWithoutTracksBaseOrTurretKeepsItsSpeedAndTurnsNothing) {
    // The support tank has a turret but no base and no track renderer; a model placed by hand has no parts at all.
    auto tank = SceneTank(TankPath);
    SetShaderRate(0.5f);
    tank->SetSpeed(4);
    EXPECT_EQ(tank->Speed(), 4);
    tank->SetTankActivite(false);
    EXPECT_TRUE(log.Contains("BaseGameobj == null"));
    EXPECT_FALSE(tank->GetTankActiviteState());

    // No InstantiateAsync runs for this tank, so no model has supplied a turret, base or tracks.
    // Its transform is set by hand, and the three calls below must get past the missing parts and
    // leave the body at identity.
    auto bare = actors->CreateSceneTankActor(std::string("Prefabs/Models/Test/None"), {}, Quaternion::identity(), Vector3::one());
    auto* hand = engine::SceneObject::Create("Hand");
    bare->IActor().Transform = hand->GetTransform();
    bare->Rotate({0, 90, 0}, 0, true);
    bare->ResetTurret();
    bare->PlayTrackUVAnimation(3);
    EXPECT_TRUE(hand->GetTransform()->Rotation() == Quaternion::identity());
}

TEST_F(TankActorControllerTest, ASceneTankDrawsOnItsLayerWithItsBulletsAndLetsThemGo) {
    auto tank = SceneTank();
    EXPECT_EQ(tank->Model()->Layer(), SceneTankActorController::SceneTankLayer);
    EXPECT_EQ(tank->Model()->GetTransform()->Find("Track")->GetSceneObject()->Layer(), SceneTankActorController::SceneTankLayer);

    auto first = Made(std::dynamic_pointer_cast<BulletActorController>(
        actors->CreateBulletActor(std::string(TankPath), {}, Quaternion::identity(), Vector3::one(), tank->Guid())));
    // The second bullet never gets a model. The tank's list is filled when a bullet is created,
    // not when its model arrives, so SetLayer has to cope with a listed bullet that has nothing to
    // draw.
    auto second = std::dynamic_pointer_cast<BulletActorController>(
        actors->CreateBulletActor(std::string(TankPath), {}, Quaternion::identity(), Vector3::one(), tank->Guid()));
    // A bullet of an id that is no scene tank belongs to no list and keeps its own layer.
    auto stray = Made(std::dynamic_pointer_cast<BulletActorController>(
        actors->CreateBulletActor(std::string(TankPath), {}, Quaternion::identity(), Vector3::one(), tank->Guid() + 100)));
    EXPECT_EQ(tank->BulletActorGuids, (std::vector<std::uint64_t>{first->Guid(), second->Guid()}));
    EXPECT_EQ(first->Model()->Layer(), SceneTankActorController::SceneTankLayer) << "takes its tank's layer at set-up";
    EXPECT_EQ(stray->Model()->Layer(), 0);

    // The tank reaches its bullets by the ids in its list, so the first bullet follows to layer 9
    // while the stray one stays on 0.
    tank->SetLayer(9);
    EXPECT_EQ(tank->Model()->Layer(), 9);
    EXPECT_EQ(first->Model()->Layer(), 9);
    EXPECT_EQ(stray->Model()->Layer(), 0);

    actors->DestroyObjectImmediately(first);
    EXPECT_EQ(tank->BulletActorGuids, (std::vector<std::uint64_t>{second->Guid()}));
    actors->DestroyObjectImmediately(second);
    EXPECT_TRUE(tank->BulletActorGuids.empty());
    tank->SetLayer(3);  // no bullet left to reach
    EXPECT_EQ(tank->Model()->Layer(), 3);
}

TEST_F(TankActorControllerTest, ABulletsTweenDiesWithItAndItsArcLandsOnce) {
    auto bullet = [this] {
        return Made(std::dynamic_pointer_cast<BulletActorController>(
            actors->CreateBulletActor(std::string(TankPath), {}, Quaternion::identity(), Vector3::one(), 0)));
    };
    auto first = bullet();
    engine::SceneObject* copy = first->Model();
    int ended = 0;
    // Four frames of 0.25 s are half of the 2 s tween, so z should be near 4 of 8. The wide range
    // from 2 to 6 leaves room for a tween that is a frame early or late, as one frame is 1 unit.
    first->Move({0, 0, 0}, {0, 0, 8}, 2, tween::Ease::Linear, 0, [&ended] { ++ended; });
    Frames(4);
    const float halfway = copy->GetTransform()->LocalPosition().z;
    EXPECT_GT(halfway, 2);
    EXPECT_LT(halfway, 6);
    actors->DestroyObjectImmediately(first);
    EXPECT_EQ(TankPool()->OutCount(), 0);

    // The copy serves the next bullet, which puts it elsewhere: the first one's tween is dead.
    auto second = bullet();
    ASSERT_EQ(second->Model(), copy);
    copy->GetTransform()->SetLocalPosition({5, 5, 5});
    // Eight frames are the tween's full 2 s, enough for a surviving tween to pull the copy off {5,
    // 5, 5} and run its callback. With ended still 0, the tween was dropped without being
    // completed.
    Frames(8);
    EXPECT_TRUE(Near(copy->GetTransform()->LocalPosition(), {5, 5, 5}));
    EXPECT_EQ(ended, 0);

    int landed = 0;
    // After 1 s of 2, t is 1/2: y is 2 * 10 * 1/4 = 5 and z is 2 * 5 * 1/4 + 10 * 1/4 = 5. Six
    // more frames reach 2.5 s, past the end, so a repeated landing would show in the count.
    second->BethelMove({0, 0, 0}, {0, 10, 5}, {0, 0, 10}, 2, [&landed] { ++landed; });
    Frames(4);
    EXPECT_TRUE(Near(copy->GetTransform()->Position(), {0, 5, 5}));
    EXPECT_EQ(landed, 0);
    Frames(6);
    EXPECT_TRUE(Near(copy->GetTransform()->Position(), {0, 0, 10}));
    EXPECT_EQ(landed, 1);
}

TEST_F(TankActorControllerTest, AResetInAMovieHidesTheTankAndRestsItsTurret) {
    auto tank = SceneTank();
    engine::Transform* turret = tank->TankActor()->TurretTransform.Get();
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(tank->TankActor()->BaseGameobj.Get(), nullptr);
    auto* target = engine::SceneObject::Create("Target");
    target->GetTransform()->SetPosition({5, 0, 5});
    tank->LookAt(target->GetTransform(), true);
    // The 40 degree turn takes 2 s and only 0.5 s passes before the reset, so the body is still in
    // mid-turn when ResetInMovie has to stop it.
    tank->Rotate({0, 40, 0}, 2, false);
    Frames(2);
    const Quaternion rest = Quaternion::Euler(TankActor::DefaultTurretLocalEulerAngle);
    // The absolute dot product of two rotations is the cosine of half the angle between them; the
    // sign is dropped because q and -q are the same rotation. Below 0.99 means more than about 16
    // degrees away, and above 0.9999 means within about 1.6.
    EXPECT_LT(std::abs(Quaternion::Dot(turret->LocalRotation(), rest)), 0.99f) << "the turret has turned to its target";

    tank->ResetInMovie();
    EXPECT_FALSE(tank->Model()->ActiveSelf());
    EXPECT_FALSE(tank->TankActor()->BaseGameobj->ActiveSelf()) << "the base goes with the model";
    EXPECT_GT(std::abs(Quaternion::Dot(turret->LocalRotation(), rest)), 0.9999f);
    // Read after the reset, so the comparison below catches a turn that goes on, not the part made
    // before it.
    const Quaternion body = tank->Model()->GetTransform()->Rotation();
    Frames(4);
    EXPECT_GT(std::abs(Quaternion::Dot(turret->LocalRotation(), rest)), 0.9999f) << "the look-at was stopped";
    EXPECT_TRUE(tank->Model()->GetTransform()->Rotation() == body) << "the body's turn was stopped";
    tank->Show(true);
    EXPECT_TRUE(tank->TankActor()->BaseGameobj->ActiveSelf());
}

TEST_F(TankActorControllerTest, AUI3DTankStandsUnderItsCameraAndLeavesItsFloorOnHideAndDestroy) {
    ActorSignalsBound bound;
    auto* camera = engine::SceneObject::Create("UI3DCamera")->AddComponent<engine::Camera>();
    TransformHelper::TransformData pose;
    pose.Position = {0, -1, 6};
    pose.Rotation = {0, 140, 0};
    pose.Scale = {1, 1, 1};
    auto tank = Made(actors->CreateUI3DTankActor(std::string(TrackTankPath), camera, pose),
                     ManagerMediator::UIModelPreloadedPrefabPoolManager());
    engine::SceneObject* model = tank->Model();
    engine::Transform* floor = tank->UIFloor();
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->Parent(), camera->GetTransform());
    EXPECT_EQ(floor->GetSceneObject()->Name(), std::to_string(tank->Guid()));
    // The floor carries a Stand that holds the pose, and the model hangs under it, so the pose is
    // checked on the Stand and not on the model.
    EXPECT_EQ(model->GetTransform()->Parent(), floor->Find("Stand"));
    EXPECT_TRUE(Near(floor->Find("Stand")->LocalPosition(), pose.Position));
    EXPECT_EQ(model->Layer(), ShowUI3DActorCommand::UI3DActorLayer);
    EXPECT_TRUE(model->ActiveSelf());
    EXPECT_TRUE(tank->TankActor()->BaseGameobj->ActiveSelf());
    EXPECT_FALSE(model->GetTransform()->Find("Track")->GetComponent<engine::BoxCollider>()->IsEnabled()) << "looked at, not touched";
    EXPECT_EQ(tank->RenderTexture(), nullptr) << "a camera without a target";

    // Hiding takes the floor down and leaves the tank shown.
    engine::Ref<engine::SceneObject> floorObject(floor->GetSceneObject());
    tank->HideOnUI();
    // The frame lets the floor's destruction take effect. The Ref turns false once its object is
    // destroyed, so it can be asked after the floor is gone, where the raw floor pointer could
    // not.
    Frames(1);
    EXPECT_FALSE(floorObject);
    EXPECT_EQ(tank->UIFloor(), nullptr);
    EXPECT_TRUE(model->ActiveSelf());
    // Shown again and destroyed: the floor goes before the model is back in its pool.
    tank->ShowOnUI();
    floorObject = tank->UIFloor()->GetSceneObject();
    // The model is a descendant of the floor here, so it has to leave before the floor is
    // destroyed, or the pooled copy would die with it.
    actors->DestroyObjectImmediately(tank);
    Frames(1);
    EXPECT_FALSE(floorObject);
    EXPECT_TRUE(engine::IsLive(model)) << "back in its pool, not destroyed with the floor";
    EXPECT_EQ(ManagerMediator::UIModelPreloadedPrefabPoolManager()->GetPrefabPool(TrackTankPath)->OutCount(), 0);
}

TEST_F(TankActorControllerTest, AUI2DTankStandsOnItsStandInItsLayerOrStaysUnderTheActorRoot) {
    auto* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    auto* stand = engine::SceneObject::Create("Stand");
    stand->AddComponent<engine::RectTransform>();
    stand->GetTransform()->SetParent(canvas->GetTransform(), false);
    // The stand gets an offset, a tilt and a scale of 40, none of them neutral. The model must end
    // with a zero local pose and a local scale of one, so that its whole placement comes from the
    // stand.
    stand->GetTransform()->SetLocalPosition({30, -20, 5});
    stand->GetTransform()->SetLocalEulerAngles({-15, 140, 0});
    stand->GetTransform()->SetLocalScale({40, 40, 40});
    stand->SetLayer(5);
    auto* order = stand->AddComponent<SetOrderInLayerComponent>();
    order->_orderInLayer = 7;

    auto tank = Made(actors->CreateUI2DTankActor(std::string(TrackTankPath), stand));
    engine::Transform* t = tank->Transform();
    EXPECT_EQ(t->Parent(), stand->GetTransform());
    EXPECT_TRUE(Near(t->LocalPosition(), Vector3::zero()));
    EXPECT_TRUE(Near(t->LocalEulerAngles(), Vector3::zero()));
    EXPECT_TRUE(Near(t->LocalScale(), Vector3::one()));
    EXPECT_EQ(t->GetSceneObject()->Layer(), 5);
    EXPECT_EQ(t->Find("Track")->GetSceneObject()->Layer(), 5);
    EXPECT_TRUE(t->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(t->Find("Track")->GetComponent<engine::BoxCollider>()->IsEnabled());

    tank->HideOnUI();
    // Unlike the 3D tank, which stays active when hidden, this one is detached and switched off,
    // and ShowOnUI has to undo both.
    EXPECT_EQ(t->Parent(), nullptr);
    EXPECT_FALSE(t->GetSceneObject()->ActiveSelf());
    tank->ShowOnUI(stand);
    EXPECT_EQ(t->Parent(), stand->GetTransform());
    EXPECT_TRUE(t->GetSceneObject()->ActiveSelf());
    actors->DestroyObjectImmediately(tank);
    EXPECT_EQ(pools->GetPrefabPool(TrackTankPath)->OutCount(), 0);

    // Without a stand the tank form stops after its set-up: no error, under the actor root.
    auto alone = Made(actors->CreateUI2DTankActor(std::string(TrackTankPath), nullptr));
    EXPECT_EQ(alone->Transform()->Parent(), actors->RootTransform());
    EXPECT_FALSE(log.Contains("invalid ui tank root"));
    // Set-up passes over a missing stand silently, but an explicit ShowOnUI without one logs the
    // error and leaves the parent as it was.
    alone->ShowOnUI(nullptr);
    EXPECT_TRUE(log.Contains("invalid ui tank root"));
    EXPECT_EQ(alone->Transform()->Parent(), actors->RootTransform());
}

TEST_F(TankActorControllerTest, TheScreenTankFactoriesTakeThePaintSchemeOnlyWhenAsked) {
    struct Case {
        bool use;
        std::optional<TankActorTuZhuangData> given;
        std::optional<std::uint64_t> kept;
        int errors;
    };
    // The flag decides whether a given scheme is kept: 4 with false is dropped, and 4 with true is
    // stored. With true and nothing given, the record stays empty and one error is logged.
    const Case cases[] = {
        {false, TankActorTuZhuangData{4}, std::nullopt, 0},
        {true, TankActorTuZhuangData{4}, 4, 0},
        {true, std::nullopt, std::nullopt, 1},
        {false, std::nullopt, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        log.Clear();
        auto ui2d = actors->CreateUI2DTankActor(3, nullptr, c.use, c.given, true);
        auto ui3d = actors->CreateUI3DTankActor(3, nullptr, {}, c.use, c.given, true);
        for (const TankActor* record : {static_cast<const TankActor*>(ui2d->UI2DTankActor()), static_cast<const TankActor*>(ui3d->TankActor())}) {
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->TuZhuangData.has_value(), c.kept.has_value());
            // EXPECT_EQ does not end the test on a mismatch, so both optionals are tested again
            // before they are read.
            if (record->TuZhuangData && c.kept) {
                EXPECT_EQ(record->TuZhuangData->TuZhuangId, *c.kept);
            }
            EXPECT_TRUE(record->IsShowFlowLight);
            EXPECT_EQ(record->ModelId, 3);
        }
        EXPECT_EQ(log.Count(engine::LogType::Error, "未找到与场景匹配的涂装类型"), c.errors) << "only the 2D form looks the default up";
        EXPECT_EQ(actors->GetObjectByGUID(ui2d->Guid()), ui2d);
    }
}

}  // namespace
