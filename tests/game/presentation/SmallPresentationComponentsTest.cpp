/*
 * Runs four small helpers in a plain test world: one shows an object for a set time, one clears a
 * trail on disable, one shakes a position and one drops a UI element along a curve. The world's
 * clock moves only by explicit steps, so timers and curve values can be worked out by hand.
 * Disabling and enabling the object is part of what is tested, not just setup.
 */
#include <gtest/gtest.h>

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/TrailRenderer.h"
#include "game/presentation/ActiveTimeHelper.h"
#include "game/presentation/TrailRendererHelper.h"
#include "game/presentation/TransformShakeHelper.h"
#include "game/presentation/ZhuiJiDropHelper.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

namespace {

class SmallPresentationComponentsTest : public WorldTest {};

// Keys are time, value and the two tangents. With slope 1 throughout, the curve returns its own
// input between 0 and 1.
engine::AnimationCurve Ramp() { return engine::AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }

TEST_F(SmallPresentationComponentsTest, ActiveTimeHelperShowsItsTargetAndHidesItAfterItsTime) {
    auto* target = engine::SceneObject::Create("Target");
    target->SetActive(false);
    auto* host = engine::SceneObject::Create("Host");
    // The host stays inactive until its fields are set, because the target is shown at the moment
    // of activation.
    host->SetActive(false);
    auto* helper = host->AddComponent<ActiveTimeHelper>();
    helper->InitStateIsActive = true;
    helper->ActiveTimeInSeconds = 2;
    helper->Go = target;
    host->SetActive(true);
    EXPECT_TRUE(target->ActiveSelf());
    // Seven steps make 1.75 s, short of the 2 s; two more make 2.25 s and pass it.
    Runtime().StepFrames(7, 0.25f);
    EXPECT_TRUE(target->ActiveSelf());
    Runtime().StepFrames(2, 0.25f);
    EXPECT_FALSE(target->ActiveSelf());
}

TEST_F(SmallPresentationComponentsTest, TrailRendererHelperClearsTheTrailOnDisable) {
    auto* go = engine::SceneObject::Create("Comet");
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    go->AddComponent<TrailRendererHelper>();
    Runtime().Step(0.1f);
    go->GetTransform()->SetPosition({1, 0, 0});
    Runtime().Step(0.1f);
    // One point for each of the two positions the trail was stepped at.
    ASSERT_EQ(trail->PositionCount(), 2);
    go->SetActive(false);
    EXPECT_EQ(trail->PositionCount(), 0);

    auto* bare = engine::SceneObject::Create("Bare");
    bare->AddComponent<TrailRendererHelper>();
    // Unlike TrailHelper, this helper reports a missing trail, and just once over its whole enable
    // and disable.
    bare->SetActive(false);
    EXPECT_EQ(log.Count(engine::LogType::Error, "trailRenderer == null"), 1);
}

TEST_F(SmallPresentationComponentsTest, TheShakeKeepsOtherMovesAndStopsWithoutItsOffset) {
    auto* go = engine::SceneObject::Create("Camera");
    go->GetTransform()->SetLocalPosition({0, 5, 0});
    auto* shake = go->AddComponent<TransformShakeHelper>();
    // The offset is strength times curve(speed * time): after 0.25 s that is 2 * curve(0.5 * 0.25)
    // = 0.25 in x.
    shake->_directionStrength = {2, 0, 0};
    shake->_speed = 0.5f;
    shake->_curve = Ramp();
    Runtime().Step(0.25f);  // the start step began the shake; curve(0.125) = 0.125
    EXPECT_TRUE(shake->IsShake);
    EXPECT_TRUE(Near(go->GetTransform()->LocalPosition(), {0.25f, 5, 0}, 1e-5f));
    // Something else moves the object between two steps. The shake takes back its last offset
    // before adding the new one, so the extra 1 in y survives.
    go->GetTransform()->SetLocalPosition(go->GetTransform()->LocalPosition() + engine::Vector3(0, 1, 0));
    Runtime().Step(0.25f);  // curve(0.25) = 0.25
    EXPECT_TRUE(Near(go->GetTransform()->LocalPosition(), {0.5f, 6, 0}, 1e-5f));
    // Stop removes the current offset of 0.5 and leaves the y of 6, instead of restoring the
    // position from before the shake.
    shake->Stop();
    EXPECT_FALSE(shake->IsShake);
    EXPECT_TRUE(Near(go->GetTransform()->LocalPosition(), {0, 6, 0}, 1e-5f));

    // Without a curve: neither the step nor Stop acts; Load from such a template keeps none.
    auto* empty = engine::SceneObject::Create("ShakeTemplate")->AddComponent<TransformShakeHelper>();
    shake->Load(*empty);
    EXPECT_FALSE(shake->_curve);
    shake->StartShake();
    Runtime().Step(0.25f);
    shake->Stop();
    EXPECT_TRUE(shake->IsShake);
    EXPECT_TRUE(Near(go->GetTransform()->LocalPosition(), {0, 6, 0}, 1e-5f));
}

TEST_F(SmallPresentationComponentsTest, TheDropFollowsItsCurveInYAndStopsWhenDisabled) {
    auto* go = engine::SceneObject::Create("Drop");
    auto* rect = go->AddComponent<engine::RectTransform>();
    auto* drop = go->AddComponent<ZhuiJiDropHelper>();
    // A straight line from 100 down to 0 in one second, so y is 75 after 0.25 s, while x keeps the
    // 40 given to StartPlay.
    drop->Curve = engine::AnimationCurve({{0, 100, -100, -100}, {1, 0, -100, -100}});
    drop->StartPlay({40, 100});
    Runtime().Step(0.25f);
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {40, 75}, 1e-3f));
    // Disabling ends the play for good: enabling again does not resume it, and the element stays
    // at 75.
    go->SetActive(false);
    go->SetActive(true);
    Runtime().Step(0.25f);
    EXPECT_FALSE(drop->IsPlay);
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {40, 75}, 1e-3f));
}

}  // namespace
