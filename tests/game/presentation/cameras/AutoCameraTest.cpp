// The auto camera's move profiles, follow time and look-at turn, and the orbit formulas of the
// follow cameras and the look-at controller.
#include "game/presentation/cameras/AutoCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Find.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "game/presentation/cameras/CameraControllers.h"
#include "game/presentation/cameras/FollowCameras.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Fixture with one rig, a free camera at the origin and a target 10 units ahead on z. The tests
// hand these to ReplaceCamera and then step the runtime, so each expected position follows from
// the summed step times.
class AutoCameraTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Time::SetMaximumDeltaTime(10);
        auto* root = SceneObject::Create("Rig");
        // The pivot hangs under the root before AutoCamera is added, so it is already there for
        // anything the component looks up by PivotName.
        SceneObject::Create(AutoCamera::PivotName)->GetTransform()->SetParent(root->GetTransform(), false);
        rig = root->AddComponent<AutoCamera>();
        camera = SceneObject::Create("Camera")->AddComponent<engine::Camera>();
        target = SceneObject::Create("Target")->GetTransform();
        target->SetPosition({0, 0, 10});
    }
    // Steps whole frames of dt until the given time has passed. The half-frame margin absorbs the
    // rounding of the summed t: 1.1 s at 0.05 s gives 22 frames, neither 21 nor 23.
    void Seconds(float seconds, float dt) {
        for (float t = 0; t < seconds - dt / 2; t += dt) Runtime().Step(dt);
    }
    AutoCamera* rig = nullptr;
    engine::Camera* camera = nullptr;
    Transform* target = nullptr;
};

// One timed move and what it should report. Process is the share of the way covered, from 0 to 1,
// and the speeds are in that share per second, not in world units.
struct ProfileCase {
    const char* name;
    bool uniform;
    float total;
    float acceleration;  // the profile ReplaceCamera sets
    float halfProcess, halfSpeed, endProcess;
};

class AutoCameraProfileTest : public AutoCameraTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(AutoCameraProfileTest, TheTimedMoveFollowsItsProfileAndArrivesAtItsTime) {
    const ProfileCase& c = GetParam();
    rig->ReplaceCamera(camera, target, nullptr, false, c.total, c.uniform, -1);
    EXPECT_FLOAT_EQ(rig->ProcessAcceleration(), c.acceleration);
    EXPECT_EQ(camera->GetTransform()->Parent(), rig->Pivot());
    Seconds(c.total / 2, 0.01f);
    EXPECT_NEAR(rig->Process(), c.halfProcess, 0.02f);
    EXPECT_NEAR(rig->CurrentProcessSpeed(), c.halfSpeed, 0.02f);
    // Runs 0.05 s beyond the total, so rounding cannot leave the move just short. Process must
    // then hold at exactly 1 with no speed left, instead of running on past the target.
    Seconds(c.total / 2 + 0.05f, 0.01f);
    EXPECT_FLOAT_EQ(rig->Process(), c.endProcess);
    EXPECT_FLOAT_EQ(rig->CurrentProcessSpeed(), 0);
    EXPECT_TRUE(Near(rig->GetTransform()->Position(), target->Position(), 1e-3f)) << "at the target";
}

// The expected numbers follow from covering 1 in the total time T. Accelerating for one half of T
// and braking for the other needs an acceleration of 4 / (T x T) and peaks at 2 / T: for T = 2
// that is 1 and 1, for T = 0.5 it is 16 and 4. The uniform move has no acceleration and runs at 1
// / T = 0.5.
INSTANTIATE_TEST_SUITE_P(Cases, AutoCameraProfileTest,
                         ::testing::Values(ProfileCase{"AccelerateThenBrake", false, 2, 1, 0.5f, 1, 1},
                                           ProfileCase{"Uniform", true, 2, 0, 0.5f, 0.5f, 1},
                                           ProfileCase{"ShortBrake", false, 0.5f, 16, 0.5f, 4, 1}),
                         [](const auto& named) { return std::string(named.param.name); });

TEST_F(AutoCameraTest, TheChaseClosesAShareOfTheGapEachFrame) {
    rig->ReplaceCamera(camera, target, nullptr, false, 0, true, -1);
    Runtime().Step(0.1f);  // factor 0.1 x 3
    EXPECT_TRUE(Near(rig->GetTransform()->Position(), {0, 0, 3}, 1e-3f));
    // The share applies to what is left: 0.3 of the remaining 7 is 2.1, and 3 + 2.1 = 5.1. A
    // constant speed would give 6.
    Runtime().Step(0.1f);
    EXPECT_TRUE(Near(rig->GetTransform()->Position(), {0, 0, 5.1f}, 1e-3f));
}

TEST_F(AutoCameraTest, AFollowTimeEndsTheRigAndLeavesTheCamera) {
    rig->ReplaceCamera(camera, target, nullptr, false, 0, true, 0.5f);
    Runtime().Step(0.25f);
    EXPECT_FALSE(rig->IsPendingDestroy());
    // The two quarter seconds add up to the follow time. The camera is detached in this same
    // frame, because a child still under the rig would be destroyed with it.
    Runtime().Step(0.25f);
    EXPECT_EQ(camera->GetTransform()->Parent(), nullptr);
    Runtime().Step(0.1f);
    EXPECT_TRUE(engine::IsLive(camera));
    EXPECT_FALSE(engine::FindObjectOfType<AutoCamera>(true));

    // -1 never ends a rig.
    auto* root = SceneObject::Create("Rig2");
    SceneObject::Create(AutoCamera::PivotName)->GetTransform()->SetParent(root->GetTransform(), false);
    auto* lasting = root->AddComponent<AutoCamera>();
    lasting->ReplaceCamera(SceneObject::Create("C2")->AddComponent<engine::Camera>(), target, nullptr, false, 0, true, -1);
    Runtime().StepFrames(50, 0.5f);
    EXPECT_TRUE(engine::IsLive(lasting));
}

TEST_F(AutoCameraTest, TheLookAtTurnEndsExactlyOnTheTargetAndStaysLocked) {
    auto* look = SceneObject::Create("Look")->GetTransform();
    look->SetPosition({10, 0, 10});
    rig->ReplaceCamera(camera, nullptr, look, false, 0, true, -1);
    Runtime().Step(0.25f);
    const Quaternion exact = Quaternion::LookRotation(look->Position() - camera->GetTransform()->Position());
    EXPECT_GT(Quaternion::Angle(camera->GetTransform()->Rotation(), exact), 1) << "half way";
    Runtime().Step(0.25f);
    EXPECT_LT(Quaternion::Angle(camera->GetTransform()->Rotation(), exact), 0.01f);
    // The point jumps from 45 degrees right to 45 degrees left. One frame of 0.1 s now suffices,
    // where the first turn was unfinished after 0.25 s: once that turn is over, the camera tracks
    // without easing.
    look->SetPosition({-10, 0, 10});
    Runtime().Step(0.1f);
    EXPECT_LT(Quaternion::Angle(camera->GetTransform()->Rotation(),
                                Quaternion::LookRotation(look->Position() - camera->GetTransform()->Position())),
              0.01f);
}

TEST_F(AutoCameraTest, WithoutTiltALookStraightDownKeepsTheRigsForward) {
    rig->_followTilt = false;
    // Pitched by 90 degrees, the target looks along -y. Without tilt nothing of that direction
    // remains to turn to, so the rig falls back on its own forward.
    target->SetRotation(Quaternion::Euler(90, 0, 0));
    rig->ReplaceCamera(camera, target, nullptr, false, 0, true, -1);
    // Set after ReplaceCamera, which gives the rig the camera's pose and would overwrite it. A yaw
    // of 90 makes the forward +x, distinct from the unrotated +z.
    rig->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    rig->_turnSpeed = 10;  // the full turn in one frame
    Runtime().Step(0.1f);
    EXPECT_TRUE(Near(rig->GetTransform()->Forward(), {1, 0, 0}, 1e-3f));
}

TEST_F(AutoCameraTest, TheReturnAimsAtTheFirstOffsetFromTheTarget) {
    camera->GetTransform()->SetPosition({0, 4, 0});  // the rig takes the camera's pose
    rig->ReplaceCamera(camera, target, nullptr, false, 1, false, -1);
    Seconds(1.1f, 0.05f);
    EXPECT_TRUE(Near(rig->GetTransform()->Position(), {0, 0, 10}, 1e-3f));
    // The rig began at (0, 4, 0) with the target at (0, 0, 10), so the first offset is (0, 4,
    // -10). Added to the unmoved target, it leads back to the start.
    rig->StartToBack();
    EXPECT_TRUE(rig->IsBackToOriginal());
    Seconds(1.1f, 0.01f);  // back with the braking profile of the same time
    EXPECT_TRUE(Near(rig->GetTransform()->Position(), {0, 4, 0}, 0.05f));
    rig->GetTransform()->SetPosition({3, 3, 3});
    rig->ResetCameraToOriginal();
    EXPECT_TRUE(Near(rig->GetTransform()->Position(), {0, 4, 0}, 1e-4f));
}

// ---- orbit formulas ----

class OrbitTest : public WorldTest {
protected:
    // Drags are scaled by the screen, so its width is fixed at 720 px for the expected angles. The
    // raised delta cap lets a single step of 2 s through uncut.
    void SetUp() override {
        WorldTest::SetUp();
        engine::Screen::SetResolution(720, 1280, false);
        engine::Time::SetMaximumDeltaTime(10);
    }
};

TEST_F(OrbitTest, AClampedAngleWrapsOnceThenClamps) {
    // One turn is added or taken off only beyond 360 either way. -370 becomes -10 and then 5; -10
    // is not wrapped to 350 and also gives 5; 720 loses one turn, stays at 360 and ends at 85,
    // where a full wrap to 0 would give 5.
    const struct {
        float angle, expected;
    } cases[] = {{-370, 5}, {30, 30}, {100, 85}, {370, 10}, {-10, 5}, {720, 85}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(FollowCameraBase::ClampAngle(c.angle, 5, 85), c.expected) << c.angle;
    EXPECT_TRUE(FollowCameraBase::isEnlarge({0, 0}, {1, 0}, {0, 0}, {2, 0}));
    EXPECT_FALSE(FollowCameraBase::isEnlarge({0, 0}, {2, 0}, {0, 0}, {1, 0}));
}

TEST_F(OrbitTest, TheMouseOrbitHasInertiaAPitchFloorAndAZoomRange) {
    auto* orbit = SceneObject::Create("Orbit")->AddComponent<Camera_FollowPlayer>();
    Runtime().Step(0.02f);  // started: touch mode
    orbit->_isTouch = false;
    // A frame with the mouse parked and no button held, so the drag is measured from a known
    // position.
    engine::Input::MoveMouse({100, 100});
    Runtime().Step(0.02f);
    orbit->rotationYAxis = 20;
    orbit->rotationXAxis = 0;
    orbit->velocityX = orbit->velocityY = 0;
    engine::Input::PressMouseButton(0);
    Runtime().Step(0.02f);
    engine::Input::MoveMouse({100, 0});  // "Mouse Y" -10: pitch up by 0.5 x 10 x 6 x 0.3 = 9
    Runtime().Step(0.02f);
    EXPECT_NEAR(orbit->rotationYAxis, 29, 1e-3f);
    EXPECT_NEAR(orbit->velocityY, 8.1f, 1e-3f) << "inertia keeps 0.9";
    // The button is still down but the mouse rests: the kept 8.1 alone takes the pitch from 29 to
    // 37.1.
    Runtime().Step(0.02f);
    EXPECT_NEAR(orbit->rotationYAxis, 37.1f, 1e-3f);
    EXPECT_TRUE(orbit->_moveMouse);

    engine::Input::MoveMouse({100, 2000});  // far down: the pitch stops at its floor
    // By the same formula 2000 px, or 200 on the axis, is a fall of 180 degrees, so the unclamped
    // pitch would lie far below 0.
    Runtime().Step(0.02f);
    EXPECT_FLOAT_EQ(orbit->rotationYAxis, 5);
    const Vector3 offset = orbit->GetTransform()->Position() - orbit->targetPos;
    EXPECT_NEAR(offset.magnitude(), 6, 1e-3f);

    for (int notch : {20, -40}) {
        engine::Input::ScrollMouse({0, static_cast<float>(notch)});
        Runtime().Step(0.02f);
        EXPECT_GE(orbit->distance, 5);
        EXPECT_LE(orbit->distance, 8);
    }
    EXPECT_FLOAT_EQ(orbit->distance, 8);
}

TEST_F(OrbitTest, APinchSpreadBringsTheOrbitNearer) {
    auto* orbit = SceneObject::Create("Orbit")->AddComponent<Camera_FollowTuZhuang>();
    orbit->distance = 7;
    Runtime().Step(0.02f);
    engine::Input::BeginTouch(0, {300, 600});
    engine::Input::BeginTouch(1, {400, 600});
    // Both fingers are down for a frame before one moves, which fixes 100 px as the spread to
    // compare with.
    Runtime().Step(0.02f);
    engine::Input::MoveTouch(1, {500, 600});  // 100 -> 200 px: dz = -1.25 ln 0.5
    Runtime().Step(0.02f);
    EXPECT_NEAR(orbit->dz, -1.25f * std::log(0.5f), 1e-4f);
    EXPECT_FLOAT_EQ(orbit->distance, 5);
}

TEST_F(OrbitTest, TheRotatingCameraCirclesAtAFixedLowPitch) {
    auto* spin = SceneObject::Create("Spin")->AddComponent<Camera_RotatePlayer>();
    Runtime().Step(0.02f);
    const float yaw = spin->rotationXAxis;
    Runtime().Step(2);
    // One frame of 2 s takes 10 degrees off the yaw, while pitch and radius keep their fixed
    // values.
    EXPECT_NEAR(spin->rotationXAxis, yaw - 10, 1e-3f);
    EXPECT_FLOAT_EQ(spin->rotationYAxis, 5);
    EXPECT_NEAR((spin->GetTransform()->Position() - spin->targetPos).magnitude(), 4.6f, 1e-3f);
}

TEST_F(OrbitTest, TheLookAtControllerRotatesPansZoomsAndWalks) {
    auto* centre = SceneObject::Create("Centre")->GetTransform();
    auto* go = SceneObject::Create("Inspector");
    go->GetTransform()->SetPosition({0, 0, -10});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->fieldOfView = 90;
    auto* c = go->AddComponent<CameraLookAtController>();
    c->SetLookAt(centre);
    EXPECT_FLOAT_EQ(c->Distance(), 10);
    engine::Input::MoveMouse({100, 100});
    Runtime().Step(0.02f);

    // Rotate: 360 px across a 720 px screen is 90 degrees of yaw.
    engine::Input::PressMouseButton(0);
    Runtime().Step(0.02f);
    engine::Input::MoveMouse({460, 100});
    Runtime().Step(0.02f);
    EXPECT_NEAR(c->CameraAngleX(), 90, 1e-3f);
    engine::Input::MoveMouse({460 + 720, 100});  // another 180: wraps to -90
    Runtime().Step(0.02f);
    EXPECT_NEAR(c->CameraAngleX(), -90, 1e-3f);
    engine::Input::ReleaseMouseButton(0);
    Runtime().Step(0.02f);

    // Zoom: one notch up is 0.1 of the wheel axis: the distance over e^0.1.
    engine::Input::ScrollMouse({0, 1});
    Runtime().Step(0.02f);
    EXPECT_NEAR(c->Distance(), 10 / std::exp(0.1f), 1e-3f);
    engine::Input::ScrollMouse({0, 1000});
    // 1000 notches are 100 on the axis. Dividing by e^100 would put the camera practically on the
    // centre, leaving no direction to look in.
    Runtime().Step(0.02f);
    EXPECT_FLOAT_EQ(c->Distance(), 0.01f) << "never nearer than 0.01";

    // Keys walk the centre along the flattened right vector at 10 units a second.
    const Vector3 before = centre->Position();
    engine::Input::PressKey(engine::KeyCode::D);
    Runtime().Step(0.5f);
    const Vector3 right = go->GetTransform()->Right();
    // Half a second at 10 units a second is 5. Dropping y and normalizing again keeps the walk
    // level and its length independent of the camera's pitch.
    EXPECT_TRUE(Near(centre->Position() - before, Vector3(right.x, 0, right.z).normalized() * 5, 1e-3f));
    // The camera is carried along and still sits 0.01 behind the centre on its own view axis.
    EXPECT_TRUE(Near(go->GetTransform()->Position(), centre->Position() + go->GetTransform()->Rotation() * Vector3(0, 0, -0.01f), 1e-3f));
}

}  // namespace
