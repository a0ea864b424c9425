// Actor turns and moves: the rotation records stepped by the registry, moves along way-point
// paths on the spline walker, chained moves and the slow-down to a stop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/presentation/actors/ActorController.h"
#include "game/presentation/actors/RotateInfo.h"
#include "game/presentation/components/SplineWalker.h"
#include "tests/game/presentation/actors/ActorTestSupport.h"
#include "tests/support/MathNear.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

class ActorMovementTest : public ActorTest {
protected:
    // The model's transform is the one that turns and moves, so this needs an actor whose model is
    // already loaded.
    engine::Transform* Body(const std::shared_ptr<ActorController>& actor) { return actor->Model()->GetTransform(); }
    // True while the body's rotation record wants further steps, which includes looks and holds
    // that have no end of their own.
    bool Turning(const std::shared_ptr<ActorController>& actor) { return actor->IActor().TransformRotateInfo.IsNeedRotate(); }
    // A straight move of speed 4 (world units per second) from the model's place to `to`.
    void MoveTo(const std::shared_ptr<ActorController>& actor, Vector3 to, std::function<void()> endAction) {
        // Read at the time of the call, so a move started from an end action sets off from where
        // the previous one arrived.
        const Vector3 from = Body(actor)->Position();
        actor->Move(std::vector<Vector3>{from, to}, true, MoveSpeedType::Speed, 4, SprelleInterpolation::Linear, 0, true, to,
                    nullptr, Vector3::zero(), std::move(endAction));
    }
};

TEST_F(ActorMovementTest, TheBodyTurnsAsEachRotationSays) {
    struct Case {
        std::string name;
        std::function<void(ActorController&, engine::Transform* target)> start;
        int frames;
        float expectedYaw;
        bool stillTurning;
    };
    // The body begins at a yaw of 40 and a frame is 0.25 s, so a turn of 1 s takes four steps.
    // Rotate adds to the current rotation, 40 + 80 = 120, while RotateTo takes an absolute one.
    // The yaw after three steps is computed with Lerp, since interpolating quaternions need not
    // pass through exactly 100. Rows with 0 frames check that a turn without a duration is applied
    // inside the call.
    const std::vector<Case> cases = {
        {"timed turn, three of four steps", [](ActorController& a, auto*) { a.Rotate({0, 80, 0}, 1, false); }, 3,
         Quaternion::Lerp(Quaternion::Euler(0, 40, 0), Quaternion::Euler(0, 120, 0), 0.75f).eulerAngles().y, true},
        {"timed turn ends on its fourth step", [](ActorController& a, auto*) { a.Rotate({0, 80, 0}, 1, false); }, 4, 120, false},
        {"turn at once", [](ActorController& a, auto*) { a.Rotate({0, 80, 0}, 0, false); }, 0, 120, false},
        {"turn to at once", [](ActorController& a, auto*) { a.RotateTo(Quaternion::Euler(0, 10, 0), 0, false); }, 0, 10, false},
        {"turn to over half a second", [](ActorController& a, auto*) { a.RotateTo(Quaternion::Euler(0, 90, 0), 0.5f, false); },
         2, 90, false},
        {"the zero vector leaves a running turn",
         [](ActorController& a, auto*) {
             // The second call neither restarts nor cancels the first, so the turn still ends at
             // 120 on its fourth step.
             a.Rotate({0, 80, 0}, 1, false);
             a.Rotate({0, 0, 0}, 1, false);
         },
         4, 120, false},
        {"looking at a target", [](ActorController& a, engine::Transform* t) { a.LookAt(t, false); }, 1, 0, true},
        {"a vanished target turns it back",
         [](ActorController& a, engine::Transform* t) {
             // An inactive target counts as gone: the body returns to 40, its yaw before the look,
             // and the turning ends.
             a.LookAt(t, false);
             t->GetSceneObject()->SetActive(false);
         },
         1, 40, false},
        {"holding a rotation", [](ActorController& a, auto*) { a.KeepRotation(Quaternion::Euler(0, 200, 0), false); }, 3, 200,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto actor = MadeTank();
        // A start other than zero keeps relative and absolute turns apart, and makes the return
        // from a look visible.
        Body(actor)->SetEulerAngles({0, 40, 0});
        auto* target = engine::SceneObject::Create("Target")->GetTransform();
        // Straight ahead on z from the actor, so looking at it means a yaw of 0.
        target->SetPosition({0, 0, 10});
        c.start(*actor, target);
        Frames(c.frames);
        EXPECT_NEAR(Body(actor)->EulerAngles().y, c.expectedYaw, 1e-3);
        EXPECT_EQ(Turning(actor), c.stillTurning);
        actors->Destroy();
    }
}

// The flag given to the record chooses how a turn ends: true keeps the transform's own pitch and
// roll and takes just the yaw of the target, false takes the target rotation whole.
TEST_F(ActorMovementTest, ATurretTurnKeepsItsPitchAndRollAtItsEnd) {
    auto* turret = engine::SceneObject::Create("Turret")->GetTransform();
    turret->SetEulerAngles({10, 0, 0});
    RotateInfo info(true);
    // The turning time equals the tick below, so a single tick completes the turn.
    info.SetTurningTimeInSeconds(0.25f);
    info.SetIsNeedRotate(true);
    info.FromRotation = turret->Rotation();
    info.ToRotation = Quaternion::Euler(30, 90, 0);
    info.TickTurnRotation(turret, 0.25f);
    EXPECT_FALSE(info.IsNeedRotate());
    // The yaw comes from the target's 90, while the pitch stays at 10 and does not become 30.
    EXPECT_TRUE(Near(turret->EulerAngles(), {10, 90, 0}));
    // A body's record ends on the whole target.
    RotateInfo body(false);
    body.SetTurningTimeInSeconds(0.25f);
    body.SetIsNeedRotate(true);
    body.ToRotation = Quaternion::Euler(30, 90, 0);
    body.TickTurnRotation(turret, 0.25f);
    EXPECT_TRUE(Near(turret->EulerAngles(), {30, 90, 0}));
}

TEST_F(ActorMovementTest, AWayPointPathStartsAtTheModelAndHeadsForTheTarget) {
    auto actor = MadeTank({5, 0, 0});
    MoveTo(actor, {10, 0, 0}, nullptr);
    SplineWalker* walker = actor->IActor().SplineWalker.Get();
    ASSERT_NE(walker, nullptr);
    SprelleSpline* path = walker->Spline.Get();
    ASSERT_NE(path, nullptr);
    // While in use the path hangs under the registry's root and not under the actor, so the
    // walking model does not drag its own path along.
    EXPECT_EQ(path->GetTransform()->Parent(), actors->RootTransform());
    ASSERT_EQ(path->ControlPointCount(), 2);
    EXPECT_TRUE(Near(path->ControlPoints().front()->GetTransform()->Position(), {5, 0, 0}));
    // From x = 5 to x = 10; a path starting at the origin would measure 10.
    EXPECT_NEAR(path->Length, 5, 1e-3);
    EXPECT_FLOAT_EQ(actor->Speed(), 4);

    // One point is refused and the move goes on.
    actor->Move(std::vector<Vector3>{{0, 0, 0}}, true, MoveSpeedType::Speed, 4, SprelleInterpolation::Linear, 0, true, {},
                nullptr, {}, nullptr);
    EXPECT_TRUE(log.Contains("至少两个点"));
    // The short list is rejected before the running move is touched, so the walker still holds the
    // same path object.
    EXPECT_EQ(walker->Spline.Get(), path);

    // Speed 0 ends the move: the path leaves and goes, the walker stops.
    actor->SetSpeed(0);
    // The clean-up happens inside SetSpeed, without waiting for a frame.
    EXPECT_EQ(walker->Spline.Get(), nullptr);
    EXPECT_FALSE(walker->IsEnabled());
    EXPECT_EQ(path->GetTransform()->Parent(), nullptr);
    // The path object is only marked for destruction here, so the pointer may still be read until
    // the next frame.
    EXPECT_TRUE(path->GetSceneObject()->IsPendingDestroy());
}

TEST_F(ActorMovementTest, AMoveStartedByTheEndActionOfAnotherRunsToItsOwnEnd) {
    auto actor = MadeTank();
    std::vector<std::string> ended;
    // The end action runs while the first move is finishing. The clean-up of the first must not
    // take away the path that the second has just set, or the second end would never come.
    MoveTo(actor, {4, 0, 0}, [&] {
        ended.push_back("first");
        MoveTo(actor, {4, 0, 4}, [&] { ended.push_back("second"); });
    });
    Frames(6);  // 1 s each at speed 4, with a frame to spare
    EXPECT_EQ(ended, (std::vector<std::string>{"first"}));
    EXPECT_NE(actor->IActor().SplineWalker->Spline.Get(), nullptr);
    // Both moves need 8 frames together; these four bring the total to 10.
    Frames(4);
    EXPECT_EQ(ended, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(Near(Body(actor)->Position(), {4, 0, 4}));
    EXPECT_EQ(actor->IActor().SplineWalker->Spline.Get(), nullptr);
}

TEST_F(ActorMovementTest, ASlowDownStopsAtZeroAndDiesWithTheNextMove) {
    auto actor = MadeTank();
    // 40 units at speed 4 take 10 s, so a stop within the next frames comes from the slow-down and
    // not from the end of the path.
    MoveTo(actor, {40, 0, 0}, nullptr);
    Frames(1);
    actor->SlowDownMoveSpeed(1);
    // 1.25 s, a frame more than the slow-down needs. Reaching speed 0 also drops the path, as
    // setting the speed to 0 does.
    Frames(5);
    EXPECT_FLOAT_EQ(actor->Speed(), 0);
    EXPECT_EQ(actor->IActor().SplineWalker->Spline.Get(), nullptr);

    // A slow-down over 2 s, replaced by a new move after 1 s: the new move keeps its speed.
    MoveTo(actor, {40, 0, 0}, nullptr);
    actor->SlowDownMoveSpeed(2);
    Frames(4);
    EXPECT_LT(actor->Speed(), 4);
    bool arrived = false;
    // Two units at speed 4 take 0.5 s, or two of the four frames. A slow-down still alive would go
    // on cutting the speed of this move.
    MoveTo(actor, Body(actor)->Position() + Vector3{0, 0, 2}, [&] { arrived = true; });
    Frames(4);
    EXPECT_FLOAT_EQ(actor->Speed(), 0);  // ended by its own path end
    EXPECT_TRUE(arrived);

    MoveTo(actor, {40, 0, 0}, nullptr);
    // A slow-down over no time stops the move within the call, with no frame needed.
    actor->SlowDownMoveSpeed(0);
    EXPECT_EQ(actor->IActor().SplineWalker->Spline.Get(), nullptr);
}

}  // namespace
