// The camera behaviour helper on the shipped camera templates: auto cameras (superseded loads,
// a cloned camera given back), the spline move's end action, the motion states and the login
// scene's opening camera.
#include "game/presentation/cameras/CameraBehaviourHelper.h"

#include <gtest/gtest.h>

#include "engine/Find.h"
#include "engine/Resources.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "game/assets/scenes/SceneHooks.h"
#include "game/frame/ManagerMediator.h"
#include "game/presentation/cameras/AutoCamera.h"
#include "game/presentation/cameras/CameraPostEffects.h"
#include "game/presentation/cameras/FollowCameras.h"
#include "tests/game/assets/scenes/SceneTestSupport.h"
#include "tests/support/MathNear.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

constexpr const char* Rig = "Prefabs/Cameras/AutoCamera";

// Puts the helper on the scene's main camera, with a target above and behind the origin. Rigs
// arrive some frames after they are asked for, so the tests run a few frames before they look for
// one.
class CameraBehaviourHelperTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::Time::SetMaximumDeltaTime(10);
        camera = mainCamera->GetComponent<engine::Camera>();
        // The helper moves whatever camera the mediator names, so the tests are meaningful only if
        // that is the main camera.
        ASSERT_EQ(ManagerMediator::SceneCamera(), camera);
        helper = mainCamera->AddComponent<CameraBehaviourHelper>();
        target = SceneObject::Create("Target")->GetTransform();
        target->SetPosition({0, 5, -10});
    }
    // Rigs that are still wanted. Destruction is deferred, so a search can still return a rig that
    // has already been given up; those are filtered out.
    std::vector<AutoCamera*> LiveRigs() const {
        std::vector<AutoCamera*> live;
        for (AutoCamera* rig : engine::FindObjectsOfType<AutoCamera>(true))
            if (!rig->IsPendingDestroy()) live.push_back(rig);
        return live;
    }
    engine::Camera* camera = nullptr;
    CameraBehaviourHelper* helper = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(CameraBehaviourHelperTest, ANullTargetStopsEverythingAndLoadsNothing) {
    helper->NewAutoCamera(Rig, nullptr, nullptr, false, 1, true, -1, false, 0, false);
    EXPECT_TRUE(log.Contains("Invalid auto camera target"));
    // Enough frames for a load to have arrived, had one been started; the other tests have their
    // rig after two or three.
    Frames(3);
    EXPECT_TRUE(LiveRigs().empty());
}

TEST_F(CameraBehaviourHelperTest, TheRigCarriesTheCameraToItsTargetAndTheTemplateCameraGoes) {
    helper->NewAutoCamera(Rig, target, nullptr, false, 1, true, -1, false, 0, false);
    Frames(2);
    AutoCamera* rig = helper->CurrentAutoCamera();
    ASSERT_TRUE(rig);
    EXPECT_EQ(camera->GetTransform()->Parent(), rig->Pivot());
    // The rig ends up holding the scene's own camera, not one that came with its template.
    EXPECT_EQ(rig->GetCamera(), camera);
    Frames(60);
    EXPECT_TRUE(Near(camera->GetTransform()->Position(), target->Position(), 1e-3f));
    helper->DeleteAutoCamera();
    // The rig goes only with the next frame. The camera must be out of its hierarchy by then, or
    // it would go too.
    Frames(1);
    EXPECT_TRUE(LiveRigs().empty());
    EXPECT_TRUE(engine::IsLive(camera));
    EXPECT_EQ(camera->GetTransform()->Parent(), nullptr);
}

TEST_F(CameraBehaviourHelperTest, ASupersededLoadGivesItsCopyBack) {
    helper->NewAutoCamera(Rig, target, nullptr, false, 1, true, -1, false, 0, false);
    // Asked again before a frame has run, so the first load is still pending. Both would deliver a
    // rig, and only the second may keep the camera.
    helper->NewAutoCamera(Rig, target, nullptr, false, 1, true, -1, false, 0, false);
    Frames(3);
    ASSERT_EQ(LiveRigs().size(), 1u);
    EXPECT_EQ(LiveRigs()[0], helper->CurrentAutoCamera());
    EXPECT_EQ(camera->GetTransform()->Parent(), LiveRigs()[0]->Pivot());

    // A stop while the next rig still loads: nothing arrives.
    helper->NewAutoCamera(Rig, target, nullptr, false, 1, true, -1, false, 0, false);
    // Two things have to end here: the rig that already carries the camera and the load that is
    // still on its way.
    helper->StopAllCamera();
    Frames(3);
    EXPECT_TRUE(LiveRigs().empty());
    EXPECT_EQ(camera->GetTransform()->Parent(), nullptr);
}

TEST_F(CameraBehaviourHelperTest, ACloneStandsInForTheSceneCameraAndTheOriginalComesBack) {
    // The last argument asks for a clone. The mediator then names the clone as scene camera and
    // keeps the original, switched off, as the temporary one until the rig is deleted.
    helper->NewAutoCamera(Rig, target, nullptr, false, 1, true, -1, false, 0, true);
    Frames(2);
    ASSERT_TRUE(helper->CurrentAutoCamera());
    // Held through a Ref, which turns false when its object is destroyed; a raw pointer could not
    // be asked about that at the end of the test.
    engine::Ref<engine::Camera> clone(ManagerMediator::SceneCamera());
    EXPECT_NE(clone.Get(), camera);
    EXPECT_EQ(ManagerMediator::SceneCameraTemp(), camera);
    EXPECT_FALSE(mainCamera->ActiveSelf());
    EXPECT_EQ(clone->GetTransform()->Parent(), helper->CurrentAutoCamera()->Pivot());

    helper->DeleteAutoCamera();
    Frames(1);
    EXPECT_EQ(ManagerMediator::SceneCamera(), camera) << "the scene has its own camera again";
    EXPECT_TRUE(mainCamera->ActiveInHierarchy());
    EXPECT_FALSE(clone);
}

TEST_F(CameraBehaviourHelperTest, TheReturnStartsOnceAfterTheBackTime) {
    helper->NewAutoCamera(Rig, target, nullptr, false, 0.5f, false, -1, true, 1, false);
    Frames(2);
    ASSERT_TRUE(helper->CurrentAutoCamera());
    // The two checks bracket the back time of 1 s: not yet after these frames, begun ten frames
    // later. The move itself takes only 0.5 s, so arriving is not what starts the return.
    Frames(45);
    EXPECT_FALSE(helper->IsStartToBack());
    Frames(10);
    EXPECT_TRUE(helper->IsStartToBack());
    EXPECT_TRUE(helper->CurrentAutoCamera()->IsBackToOriginal());
    // The flag is cleared within the call, with no frame in between. Left set, it would make the
    // next auto camera look as if its return had already begun.
    helper->DeleteAutoCamera();
    EXPECT_FALSE(helper->IsStartToBack()) << "cleared for the next auto camera";
}

// The order is teardown first, then the end action. The other way round, the teardown of the first
// move would also take down the second one, which the action has just started, and ends would stay
// at 1.
TEST_F(CameraBehaviourHelperTest, AMovesEndActionRunsAfterItsTeardownSoItCanChainTheNext) {
    auto path = [](Vector3 a, Vector3 b) {
        auto* spline = SceneObject::Create("path")->AddComponent<SprelleSpline>();
        spline->Add({a, b});
        return spline;
    };
    int ends = 0;
    helper->CameraStartMove(path({0, 0, 0}, {1, 0, 0}), true, MoveSpeedType::FixedTime, 0.2f, [&] {
        ++ends;
        helper->CameraStartMove(path({1, 0, 0}, {1, 0, 4}), true, MoveSpeedType::FixedTime, 0.2f, [&] { ++ends; });
    });
    // Covers both moves of 0.2 s, the second of which starts only when the first has ended.
    Frames(30);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(Near(mainCamera->GetTransform()->Position(), {1, 0, 4}, 1e-3f)) << "the second move ran to its end";

    // Ended without destroying: the spline stays, detached; the walker stops.
    SprelleSpline* kept = path({0, 0, 0}, {0, 0, 5});
    // Five seconds long, so the move is certainly still running when it is ended by hand below.
    helper->CameraStartMove(kept, true, MoveSpeedType::FixedTime, 5, nullptr);
    int called = 0;
    helper->CameraEndMove(false, [&] { ++called; });
    Frames(1);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(engine::IsLive(kept));
    EXPECT_FALSE(mainCamera->GetComponent<SplineWalker>()->IsEnabled());
}

TEST_F(CameraBehaviourHelperTest, AStateWithItsEventRunsAndNoneLeavesNoState) {
    auto entrance = std::make_shared<BigEntranceStateEvent>();
    entrance->AttackerTransform = target;
    // Four short times, so that every value of the state arrives well within the 30 frames below.
    entrance->MoveTimes = {0.2f, 0.2f, 0.2f, 0.2f};
    helper->ChangeCameraMotionState(CameraBehaviourHelper::MoveStateType::BigEntrance, entrance);
    ASSERT_TRUE(helper->CurrentState());
    Frames(30);
    EXPECT_FALSE(helper->CurrentState()) << "the state handed the camera back";
    // The event is a valid one, so it is the None type alone that leaves the helper without a
    // state.
    helper->ChangeCameraMotionState(CameraBehaviourHelper::MoveStateType::None, entrance);
    EXPECT_FALSE(helper->CurrentState());
}

TEST_F(CameraBehaviourHelperTest, TheLoginHookOpensTheFrozenOpeningCamera) {
    auto prefab = engine::Resources::Load<engine::Template>("Prefabs/Cameras/LoginSceneCamera");
    ASSERT_TRUE(prefab);
    SceneObject* copy = SceneObject::Instantiate(prefab->Root());
    auto* sceneCamera = copy->GetComponent<engine::Camera>();
    // Called for its effect alone: the instance exists before the hook runs.
    ClientSDKManager::Instance();
    ASSERT_TRUE(SceneHooks::SetUpSceneCamera);
    // The flag decides how much is set up. With false the camera gets its field of view limit but
    // no helper; the second call, on the same camera, adds the helper and the opening.
    SceneHooks::SetUpSceneCamera(sceneCamera, false);
    EXPECT_TRUE(copy->GetComponent<CameraFieldOfViewLimit>());
    EXPECT_FALSE(copy->GetComponent<CameraBehaviourHelper>());
    SceneHooks::SetUpSceneCamera(sceneCamera, true);

    auto* login = copy->GetComponent<CameraBehaviourHelper>();
    ASSERT_TRUE(login);
    ASSERT_TRUE(login->KaiChangCamera);
    SceneObject* opening = login->KaiChangCamera->GetSceneObject();
    EXPECT_TRUE(opening->ActiveSelf());
    EXPECT_FALSE(login->KaiChangCamera->IsEnabled()) << "frozen on its first frame";
    EXPECT_EQ(login->KaiChangCamera->CurrentStateName(), CameraBehaviourHelper::KaiChangStateName);
    EXPECT_TRUE(Near(opening->GetTransform()->LocalPosition(), {0, 6, -16}, 1e-3f));
    // While the opening shows, the other cameras must be off, the scene camera included, so that
    // just one view is drawn.
    EXPECT_FALSE(login->TerrainCamera->ActiveSelf());
    EXPECT_FALSE(login->TankCamera->ActiveSelf());
    EXPECT_FALSE(sceneCamera->IsEnabled());

    // Played, the opening swoop runs on to its end pose.
    login->KaiChangCameraPlay();
    Frames(200);
    EXPECT_TRUE(Near(opening->GetTransform()->LocalPosition(), {0, 2, -8}, 1e-3f));
    // Ends the opening: the scene camera draws again and the opening object is switched off.
    login->SetSingleCamcar();
    EXPECT_TRUE(sceneCamera->IsEnabled());
    EXPECT_FALSE(opening->ActiveSelf());
}

}  // namespace
