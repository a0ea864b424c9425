/*
 * Checks the states that take the scene camera through a close-up, an entrance or a bullet's
 * flight. A state is entered with an event that names its subject and move times; each tick then
 * advances height, yaw, radius and look-at point and poses the camera from them. Once all values
 * have arrived, the following tick asks the context to stop the state, which runs its exit. The
 * states are kept and entered again, so values from an earlier entry may still be in them.
 */
#include "game/presentation/cameras/CameraMotionStates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::Mathf;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Stands in for the camera behaviour helper: holds the states, switches between them and ticks
// the current one in its late update, on game time.
class TestCameraHelper : public engine::Script, public ICameraMotionContext {
public:
    engine::Camera* camera = nullptr;
    TransformHelper::TransformData defaults;
    float defaultFieldOfView = 60;
    // Each state gets the helper itself as its context and calls back through it for the camera,
    // the default pose and its own end.
    AttacterTeXieState attacter{*this};
    DefenderTeXieState defender{*this};
    BigEntranceState bigEntrance{*this};
    BulletFlyState bulletFly{*this};
    AbsCameraMotionState* current = nullptr;

    // The old state leaves completely before the new one enters, so its exit callback runs first.
    // current is set before Enter, so a stop made from within Enter would find the state.
    void ChangeCameraMotionState(AbsCameraMotionState& state, std::shared_ptr<ICameraMotionStateEvent> changeEvent) {
        StopCameraMotionState();
        current = &state;
        state.Enter(std::move(changeEvent));
    }
    engine::Camera* SceneCamera() override { return camera; }
    TransformHelper::TransformData GetCameraDefaultData() override { return defaults; }
    float GetCameraDefaultFieldOfView() override { return defaultFieldOfView; }
    void StopCameraMotionState() override {
        if (!current) return;
        AbsCameraMotionState* leaving = current;
        // Cleared before OnExit, so a stop from within the exit returns at once, and a state
        // started there is not wiped out afterwards.
        current = nullptr;
        leaving->OnExit();
    }

protected:
    void LateUpdate() override {
        // The state may stop itself during this call and set current to null, so nothing uses
        // current after it.
        if (current) current->Tick(engine::Time::DeltaTime());
    }
};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class CameraMotionStatesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        helper = SceneObject::Create("helper")->AddComponent<TestCameraHelper>();
        helper->camera = SceneObject::Create("SceneCamera")->AddComponent<engine::Camera>();
        // 20 below the default of 60, so that a change back can be measured.
        helper->camera->fieldOfView = 40;
        // Seen from the origin this is height 3, yaw 90 and radius 8. The default pose below is
        // height 6, yaw 180 and radius 10.
        Camera()->SetPosition({8, 3, 0});
        helper->defaults.Position = {0, 6, -10};
        helper->defaults.Rotation = {25, 10, 0};
        helper->defaults.Scale = {1, 1, 1};
        subject = SceneObject::Create("tank")->GetTransform();
    }
    Transform* Camera() const { return helper->camera->GetTransform(); }
    // Where the pose step puts the camera for a height, a yaw and a radius around the subject.
    static Vector3 Around(Vector3 s, float y, float yawDeg, float r) {
        // Yaw runs from +z towards +x, so 90 degrees lies on +x. The height y is absolute and not
        // added to that of the subject.
        return {s.x + r * std::sin(yawDeg * Mathf::Deg2Rad), y, s.z + r * std::cos(yawDeg * Mathf::Deg2Rad)};
    }
    // The retarded profile over 1 s ticked every 0.25 s reaches these fractions of its distance
    // (each step uses the already advanced time; the fifth tick passes the move time).
    static constexpr float AfterOneTick = 0.375f, AfterFiveTicks = 0.625f;

    void Tick() { Runtime().Step(0.25f); }

    TestCameraHelper* helper = nullptr;
    Transform* subject = nullptr;
    int exits = 0;
};

TEST_F(CameraMotionStatesTest, AttackerCloseUpFromStartToExit) {
    subject->SetPosition({0, 1, 10});  // facing +z, yaw 0
    // Level with the subject in z and 10 to its +x side, hence yaw 90 and radius 10.
    Camera()->SetPosition({10, 5, 10});
    auto e = std::make_shared<AttacterTeXieStateEvent>();
    e->CameraBornLookAtPoint = {0, 3, 0};
    e->AttackerTransform = subject;
    e->MoveTimes = {1, 1, 1, 1};
    e->EndLookAtDistance = 4;
    e->OnExit = [this] { ++exits; };
    helper->ChangeCameraMotionState(helper->attacter, e);
    ASSERT_EQ(helper->attacter.ChangeEvent, e);

    // Height 5 -> 1, yaw 90 -> 0, radius 10 -> 4, look from the born point to the attacker.
    auto pose = [&](float k) {
        // After one tick k is 0.375, which gives height 3.5, yaw 56.25 and radius 7.75.
        const Vector3 position = Around({0, 1, 10}, 5 - 4 * k, 90 - 90 * k, 10 - 6 * k);
        const Vector3 look = Vector3::Lerp({0, 3, 0}, {0, 1, 10}, k);
        return std::make_pair(position, (look - position).normalized());
    };
    Tick();
    EXPECT_TRUE(Near(Camera()->Position(), pose(AfterOneTick).first));
    EXPECT_TRUE(Near(Camera()->Forward(), pose(AfterOneTick).second));
    for (int i = 0; i < 4; ++i) Tick();
    EXPECT_EQ(helper->current, &helper->attacter);
    EXPECT_TRUE(helper->attacter.MotionController().IsAllMoveEnd());
    // The values stop short of their ends. Over a distance of 10 the five ticks use speeds 15, 10,
    // 5, 0 and -5 for 0.25 s each, which adds up to 6.25. The last tick lies past the move time
    // and runs backwards.
    EXPECT_TRUE(Near(Camera()->Position(), pose(AfterFiveTicks).first));
    EXPECT_TRUE(Near(Camera()->Forward(), pose(AfterFiveTicks).second));
    EXPECT_EQ(exits, 0);

    // The tick after all values arrived hands the camera back and leaves it where it is.
    const Vector3 before = Camera()->Position();
    Tick();
    EXPECT_EQ(helper->current, nullptr);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(Near(Camera()->Position(), before, 1e-6f));
    // Another frame after the exit must not call the event's OnExit again.
    Tick();
    EXPECT_EQ(exits, 1);
}

TEST_F(CameraMotionStatesTest, BigEntranceReturnsToTheDefaultPose) {
    auto e = std::make_shared<BigEntranceStateEvent>();
    e->CameraBornLookAtPoint = {0, 2, 0};
    e->AttackerTransform = subject;
    e->MoveTimes = {1, 1, 1, 1};
    e->OnExit = [this] { ++exits; };
    helper->ChangeCameraMotionState(helper->bigEntrance, e);

    // Height 3 -> 6, yaw 90 -> 180, radius 8 -> 10 around the attacker at the origin.
    Tick();
    const float k = AfterOneTick;
    // With k = 0.375 this is height 4.125, yaw 123.75 and radius 8.75.
    const Vector3 expected = Around({0, 0, 0}, 3 + 3 * k, 90 + 90 * k, 8 + 2 * k);
    EXPECT_TRUE(Near(Camera()->Position(), expected));
    // It looks down at a point between the attacker and the born point, but never yaws beyond
    // its default 10 degrees nor pitches beyond 25.
    const Vector3 look = Vector3(0, 2 * k, 0) - expected;
    // Positive when looking down, as in the Euler angles. Here it is about 21 degrees, below the
    // limit of 25, so the pitch is free. The yaw towards the subject would be 303.75, so there the
    // limit of 10 applies.
    const float pitch = std::atan2(-look.y, std::sqrt(look.x * look.x + look.z * look.z)) * Mathf::Rad2Deg;
    EXPECT_NEAR(Camera()->LocalEulerAngles().x, pitch, 1e-2f);
    EXPECT_NEAR(Camera()->LocalEulerAngles().y, 10, 1e-3f);
    for (int i = 0; i < 4; ++i) {
        Tick();
        EXPECT_LE(Camera()->LocalEulerAngles().x, 25 + 1e-3f);
        EXPECT_LE(Camera()->LocalEulerAngles().y, 10 + 1e-3f);
    }
    EXPECT_EQ(helper->current, &helper->bigEntrance);

    Tick();
    EXPECT_EQ(helper->current, nullptr);
    EXPECT_EQ(exits, 1);
    // The default pose is set outright at the exit, because the retarded values themselves never
    // reach it.
    EXPECT_TRUE(Near(Camera()->LocalPosition(), {0, 6, -10}));
    EXPECT_TRUE(Near(Camera()->LocalEulerAngles(), {25, 10, 0}));
}

TEST_F(CameraMotionStatesTest, DefenderCloseUpBringsBackTheFieldOfView) {
    subject->SetPosition({0, 0, 2});
    auto e = std::make_shared<DefenderTeXieStateEvent>();
    e->CameraBornLookAtPoint = {0, 1, 0};
    e->AttackTargetTransform = subject;
    e->MoveTimes = {1, 1, 1, 1};
    // The field of view has a time of its own, apart from the four move times. At 0.375 of the way
    // from 40 to 60 it is 47.5.
    e->CameraFieldOfViewChangeTime = 1;
    helper->ChangeCameraMotionState(helper->defender, e);
    Tick();
    EXPECT_FLOAT_EQ(helper->camera->fieldOfView, 40 + 20 * AfterOneTick);
    // The look runs from the target to the born point, the reverse of the attacker's close-up.
    const Vector3 look = Vector3::Lerp({0, 0, 2}, {0, 1, 0}, AfterOneTick);
    EXPECT_TRUE(Near(Camera()->Forward(), (look - Camera()->Position()).normalized()));
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(helper->current, nullptr);
    EXPECT_TRUE(Near(Camera()->LocalPosition(), {0, 6, -10}));
    EXPECT_TRUE(Near(Camera()->LocalEulerAngles(), {25, 10, 0}));
}

// Entered with an event of another class, or with none, a state leaves at its first tick
// without touching the camera, even with values left half way from an earlier entry.
TEST_F(CameraMotionStatesTest, StateWithoutItsEventLeavesTheCameraAlone) {
    auto big = std::make_shared<BigEntranceStateEvent>();
    big->AttackerTransform = subject;
    big->MoveTimes = {1, 1, 1, 1};
    helper->ChangeCameraMotionState(helper->bigEntrance, big);
    Tick();
    // Two ticks leave the entrance half way, so its controller still holds unfinished values when
    // the wrong event comes.
    Tick();
    const Vector3 position = Camera()->Position();
    const Vector3 angles = Camera()->EulerAngles();

    auto wrong = std::make_shared<AttacterTeXieStateEvent>();
    wrong->AttackerTransform = subject;
    // The exit callback is still due although the state does not accept the event: ChangeEvent
    // stays null, yet exits becomes 1.
    wrong->OnExit = [this] { ++exits; };
    helper->ChangeCameraMotionState(helper->bigEntrance, wrong);
    EXPECT_EQ(helper->bigEntrance.ChangeEvent, nullptr);
    Tick();
    EXPECT_EQ(helper->current, nullptr);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(Near(Camera()->Position(), position, 1e-6f));
    EXPECT_TRUE(Near(Camera()->EulerAngles(), angles, 1e-4f));

    for (AbsCameraMotionState* state :
         std::initializer_list<AbsCameraMotionState*>{&helper->attacter, &helper->defender, &helper->bigEntrance}) {
        // The same without any event, for each of the three states that move the camera.
        helper->ChangeCameraMotionState(*state, nullptr);
        Tick();
        EXPECT_EQ(helper->current, nullptr);
        EXPECT_TRUE(Near(Camera()->Position(), position, 1e-6f));
    }

    // The attacker gone half way: the state ends there too.
    auto e = std::make_shared<AttacterTeXieStateEvent>();
    auto* doomed = SceneObject::Create("doomed");
    e->AttackerTransform = doomed->GetTransform();
    e->MoveTimes = {1, 1, 1, 1};
    helper->ChangeCameraMotionState(helper->attacter, e);
    Tick();
    engine::Object::Destroy(doomed);
    Tick();
    // Read only after the frame of the destruction, in which the camera may still move. From the
    // next tick on it must stay where it is.
    const Vector3 left = Camera()->Position();
    Tick();
    EXPECT_EQ(helper->current, nullptr);
    EXPECT_TRUE(Near(Camera()->Position(), left, 1e-6f));
}

TEST_F(CameraMotionStatesTest, NoMoveTimesPutTheCameraAtTheEndPose) {
    subject->SetPosition({0, 1, 10});
    auto e = std::make_shared<AttacterTeXieStateEvent>();
    e->AttackerTransform = subject;
    e->EndLookAtDistance = 4;
    // An empty list counts as no time for each value, just like four zeros. The second round also
    // enters the state again with values left from the first.
    for (const std::vector<float>& times : {std::vector<float>{0, 0, 0, 0}, std::vector<float>{}}) {
        Camera()->SetPosition({10, 5, 10});
        e->MoveTimes = times;
        helper->ChangeCameraMotionState(helper->attacter, e);
        Tick();
        EXPECT_TRUE(Finite(Camera()->Position()));
        // The end pose on the first tick: the attacker's height 1, yaw 0 and radius 4 from z = 10,
        // looking back along -z.
        EXPECT_TRUE(Near(Camera()->Position(), {0, 1, 14}));
        EXPECT_TRUE(Near(Camera()->Forward(), {0, 0, -1}));
        Tick();
        EXPECT_EQ(helper->current, nullptr);
    }
}

TEST_F(CameraMotionStatesTest, BulletFlightStaysUntilLeft) {
    auto e = std::make_shared<BulletFlyStateEvent>();
    e->BulletTransform = subject;
    e->OnExit = [this] { ++exits; };
    helper->ChangeCameraMotionState(helper->bulletFly, e);
    EXPECT_EQ(helper->bulletFly.ChangeEvent, e);
    // Five seconds of ticks. This state has no values that arrive, so it neither ends by itself
    // nor moves the camera; only the stop from outside runs its exit.
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_EQ(helper->current, &helper->bulletFly);
    EXPECT_TRUE(Near(Camera()->Position(), {8, 3, 0}));
    helper->StopCameraMotionState();
    EXPECT_EQ(exits, 1);
}

}  // namespace
