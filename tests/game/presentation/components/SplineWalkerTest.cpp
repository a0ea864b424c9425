/*
 * Drives a SplineWalker through a stepped test world and checks where it stands, how it is turned
 * and when it reports its end. A test builds a spline with Path, puts a walker on it with Walker,
 * sets the walk's fields and calls Runtime().Step to move it by one frame. Position, TF, Direction
 * and IsEnd are read after the steps, and the counter raised by EndAction shows how often an end
 * was reported. Speed means fractions of the path per second, or world units per second once
 * MoveUniform is set.
 */
#include "game/presentation/components/SplineWalker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

class SplineWalkerTest : public WorldTest {
protected:
    SprelleSpline* Path(const std::vector<Vector3>& points,
                        SprelleInterpolation interpolation = SprelleInterpolation::Linear) {
        auto* spline = SceneObject::Create("path")->AddComponent<SprelleSpline>();
        // Set before Add, which builds the path straight away with the interpolation it finds.
        spline->Interpolation = interpolation;
        spline->Add(points);
        return spline;
    }
    SplineWalker* Walker(SprelleSpline* spline) {
        auto* walker = SceneObject::Create("walker")->AddComponent<SplineWalker>();
        walker->Spline = spline;
        walker->EndAction = [this] { ++ends; };
        return walker;
    }
    int ends = 0;
};

TEST_F(SplineWalkerTest, FixedTimeUniformWalkTakesItsTime) {
    SplineWalker* w = Walker(Path({{0, 0, 0}, {10, 0, 0}}));
    w->MoveSpeedType = MoveSpeedType::FixedTime;
    w->WalkTime = 2;
    w->MoveUniform = true;
    // The speed follows from length over time, 10 / 2 = 5 units a second, so ten frames of 0.1 s
    // cover half the path.
    for (int i = 0; i < 10; ++i) Runtime().Step(0.1f);
    EXPECT_FLOAT_EQ(w->Speed, 5);
    EXPECT_TRUE(Near(w->GetTransform()->Position(), {5, 0, 0}, 1e-2f));
    EXPECT_FALSE(w->IsEnd);
    int frames = 10;
    // The limit of 40 frames makes a walker that never ends fail the checks below instead of
    // hanging the test. Twenty frames are due, and rounding in the sum of the steps may cost one
    // more.
    while (!w->IsEnd && frames < 40) {
        Runtime().Step(0.1f);
        ++frames;
    }
    EXPECT_TRUE(w->IsEnd);
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 21);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Near(w->GetTransform()->Position(), {10, 0, 0}));
    // Ended: it stands and reports no second end.
    Runtime().Step(0.1f);
    EXPECT_EQ(ends, 1);
}

TEST_F(SplineWalkerTest, MoveModesAtTheEnds) {
    struct Case {
        SprelleClamping clamping;
        float tf;
        int direction;
        bool ended;
    } cases[] = {
        // 0.3 tf a second for 3.5 s: 1.05 of the path.
        {SprelleClamping::Clamp, 1, 1, true},
        {SprelleClamping::Loop, 0.05f, 1, false},
        {SprelleClamping::PingPong, 0.95f, -1, false},
    };
    for (const auto& c : cases) {
        ResetWorld();
        // The counter belongs to the fixture and not to the world, so without this one case's end
        // would be counted in the next.
        ends = 0;
        SplineWalker* w = Walker(Path({{0, 0, 0}, {10, 0, 0}}));
        w->Clamping = c.clamping;
        w->Speed = 0.3f;
        w->FastInterpolation = false;
        // The 0.05 beyond the end is cut off by Clamp, carried over to the start by Loop and
        // turned back to 0.95 by PingPong, which also flips the direction. Of the three, Clamp
        // alone ends the walk.
        for (int i = 0; i < 14; ++i) Runtime().Step(0.25f);
        EXPECT_NEAR(w->TF(), c.tf, 1e-4f) << static_cast<int>(c.clamping);
        EXPECT_EQ(w->Direction(), c.direction) << static_cast<int>(c.clamping);
        EXPECT_EQ(w->IsEnd, c.ended) << static_cast<int>(c.clamping);
        EXPECT_EQ(ends, c.ended ? 1 : 0) << static_cast<int>(c.clamping);
        EXPECT_TRUE(Near(w->GetTransform()->Position(), {10 * c.tf, 0, 0}, 1e-3f)) << static_cast<int>(c.clamping);
    }
}

// Far more than a path per frame, on a path of several segments: every read stays on the path.
TEST_F(SplineWalkerTest, FastUniformWalkerStaysOnThePath) {
    for (auto clamping : {SprelleClamping::Clamp, SprelleClamping::Loop, SprelleClamping::PingPong}) {
        ResetWorld();
        SprelleSpline* path = Path({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}, {10, 0, 0}},
                                   SprelleInterpolation::CatmulRom);
        SplineWalker* w = Walker(path);
        w->MoveUniform = true;
        w->Clamping = clamping;
        // At 30 frames a second this is about 13.3 units a frame on a path of 10, so one move is
        // longer than the whole path.
        w->Speed = 400;
        for (int i = 0; i < 30; ++i) {
            Runtime().Step(1.0f / 30);
            const Vector3 p = w->GetTransform()->Position();
            ASSERT_TRUE(std::isfinite(p.x)) << i;
            EXPECT_GE(p.x, -1e-3f) << i;
            EXPECT_LE(p.x, 10 + 1e-3f) << i;
            if (w->IsEnd) break;
        }
        if (clamping == SprelleClamping::Clamp) {
            EXPECT_TRUE(w->IsEnd);
            EXPECT_EQ(w->TF(), 1);
        }
    }
}

TEST_F(SplineWalkerTest, TurnsWithThePathOrTowardsItsTarget) {
    SprelleSpline* path = Path({{0, 0, 0}, {10, 0, 0}});
    SplineWalker* w = Walker(path);
    w->Speed = 0.1f;
    Runtime().Step(0.5f);
    EXPECT_TRUE(Near(w->GetTransform()->Forward(), {1, 0, 0}));

    w->ReverseOrientation = true;
    Runtime().Step(0.5f);
    EXPECT_TRUE(Near(w->GetTransform()->Forward(), {-1, 0, 0}));

    auto* target = SceneObject::Create("target");
    // The target stands square to the path, so facing it can't be mistaken for either direction
    // along the path. ReverseOrientation is still set, which shows that it doesn't turn the walker
    // away from a target.
    target->GetTransform()->SetPosition({w->GetTransform()->Position().x, 0, 10});
    w->LookAtTarget = target->GetTransform();
    Runtime().Step(0.5f);
    // Taken after the step, because the walker has moved on in it, from x = 1 to x = 1.5.
    const Vector3 toTarget = (target->GetTransform()->Position() - w->GetTransform()->Position()).normalized();
    EXPECT_TRUE(Near(w->GetTransform()->Forward(), toTarget));

    // Without orientation the rotation is left alone.
    w->LookAtTarget = nullptr;
    w->SetOrientation = false;
    w->GetTransform()->SetRotation(Quaternion::Euler(0, 33, 0));
    Runtime().Step(0.5f);
    EXPECT_NEAR(w->GetTransform()->EulerAngles().y, 33, 1e-3f);
}

TEST_F(SplineWalkerTest, ChangeActionsTakeThePlaceOfTheTransform) {
    SplineWalker* w = Walker(Path({{0, 0, 0}, {0, 0, 10}}));
    w->GetTransform()->SetPosition({7, 7, 7});
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    w->PositionChangeAction = [&positions](Vector3 p) { positions.push_back(p); };
    w->RotationChangeAction = [&rotations](Quaternion q) { rotations.push_back(q); };
    w->Speed = 1;
    Runtime().Step(0.25f);
    // Exactly one position is expected per frame. Rotations may come more than once, so the last
    // one is compared.
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_TRUE(Near(positions[0], {0, 0, 2.5f}));
    ASSERT_FALSE(rotations.empty());
    EXPECT_TRUE(Near(rotations.back() * Vector3::forward(), {0, 0, 1}));
    EXPECT_TRUE(Near(w->GetTransform()->Position(), {7, 7, 7}));
}

TEST_F(SplineWalkerTest, EndActionMayStartTheWalkAgain) {
    SplineWalker* w = Walker(Path({{0, 0, 0}, {10, 0, 0}}));
    w->Speed = 1;
    // The end state has to be written before this action runs. An IsEnd set afterwards would undo
    // the Reset made here, and the walker would stand still instead of starting again.
    w->EndAction = [this, w] {
        ++ends;
        w->Reset();
    };
    for (int i = 0; i < 4; ++i) Runtime().Step(0.25f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(w->IsEnd);
    EXPECT_EQ(w->TF(), 0);
    Runtime().Step(0.25f);
    EXPECT_NEAR(w->TF(), 0.25f, 1e-6f);
}

TEST_F(SplineWalkerTest, SpeedRulesAndStandingStill) {
    // An infinite speed becomes 1; a negative one is made positive by the reset.
    SplineWalker* w = Walker(Path({{0, 0, 0}, {10, 0, 0}}));
    w->Speed = std::numeric_limits<float>::infinity();
    w->ReCalcSpeed();
    EXPECT_EQ(w->Speed, 1);
    w->Speed = -0.25f;
    w->Reset();
    EXPECT_EQ(w->Speed, 0.25f);
    // A fixed time on a fraction walk covers the whole tf range in that time.
    w->MoveSpeedType = MoveSpeedType::FixedTime;
    w->WalkTime = 4;
    // On a fraction walk the speed is 1 / WalkTime, here 1 / 4 = 0.25, whatever the length of the
    // path. The uniform walk divides the length instead.
    w->ReCalcSpeed();
    EXPECT_EQ(w->Speed, 0.25f);

    // No spline, or a spline that was never refreshed: it stands.
    SplineWalker* lost = Walker(nullptr);
    lost->Speed = 1;
    lost->GetTransform()->SetPosition({1, 2, 3});
    auto* unready = SceneObject::Create("unready")->AddComponent<SprelleSpline>();
    // Disabled before a frame has run and given no points, this spline never becomes ready, so its
    // walker has to wait at tf 0 without reporting an end.
    unready->SetEnabled(false);
    SplineWalker* waiting = Walker(unready);
    waiting->Speed = 1;
    Runtime().Step(0.25f);
    EXPECT_TRUE(Near(lost->GetTransform()->Position(), {1, 2, 3}));
    EXPECT_EQ(waiting->TF(), 0);
    EXPECT_EQ(ends, 0);
}

}  // namespace
