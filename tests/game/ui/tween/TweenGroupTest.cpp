/*
 * Drives a TweenGroup through child tweens placed under the same root object. Each test builds its
 * children first and then lets Play, Init or a lookup by type collect them, so a tween that has
 * not been collected is out of the group's reach. Time moves only through Runtime().Step, which
 * makes positions and scales exact fractions of the linear tweens. The children share one stop
 * counter in the fixture, and it is never reset within a test.
 */
#include "game/ui/tween/TweenGroup.h"

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::Vector3;

namespace {

class TweenGroupTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The longest step taken below is 2 seconds, so this limit leaves each step whole.
        engine::Time::SetMaximumDeltaTime(10);
        root = engine::SceneObject::Create("effect");
        group = root->AddComponent<TweenGroup>();
        group->UIDynamicEffectName = "Prompt";
    }
    Tween* Child(const char* name, ActingType type, engine::Vector4 from, engine::Vector4 to, float time,
                 float delay = 0) {
        auto* go = engine::SceneObject::Create(name);
        go->GetTransform()->SetParent(root->GetTransform());
        auto* t = go->AddComponent<Tween>();
        t->SetActingType(type);
        t->TweenData.IsActive = true;
        t->TweenData.IsOnce = true;
        t->TweenData.Time = time;
        t->TweenData.DelayTime = delay;
        t->TweenData.EaseType = static_cast<int>(tween::Ease::Linear);
        t->TweenData.From = from;
        t->TweenData.To = to;
        // The handler captures the fixture, so the count covers all children made here and does
        // not tell which one stopped.
        t->OnStop.Add([this] { ++stops; });
        return t;
    }
    engine::SceneObject* root = nullptr;
    TweenGroup* group = nullptr;
    int stops = 0;
};

TEST_F(TweenGroupTest, PlaysForwardsAndBackwards) {
    Tween* move = Child("move", ActingType::Position, {0, 0, 0, 0}, {4, 0, 0, 0}, 1);
    Tween* grow = Child("grow", ActingType::Scale, {1, 1, 1, 0}, {2, 2, 2, 0}, 0.5f, 0.5f);
    Tween* hidden = Child("hidden", ActingType::Position, {0, 0, 0, 0}, {9, 0, 0, 0}, 1);
    hidden->GetSceneObject()->SetActive(false);

    group->Play(false);
    // The length is the latest end among the active children, delay included: move ends at 0 + 1
    // and grow at 0.5 + 0.5.
    EXPECT_EQ(group->TimeInSeconds, 1);
    // After 0.75 s move has covered three quarters of 4, which is 3. Grow has run 0.25 s of its
    // 0.5 s, so its scale is halfway between 1 and 2.
    Runtime().Step(0.75f);
    EXPECT_TRUE(Near(move->GetTransform()->LocalPosition(), {3, 0, 0}));
    EXPECT_TRUE(Near(grow->GetTransform()->LocalScale(), {1.5f, 1.5f, 1.5f}));  // each keeps its own delay
    Runtime().Step(0.25f);
    // Move and grow both end at 1 s; the inactive child is not played and adds no stop.
    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(hidden->TweenData.IsActing);

    group->Play(true);
    // Playing backwards begins at the end value, so nothing jumps before the first step.
    EXPECT_TRUE(Near(move->GetTransform()->LocalPosition(), {4, 0, 0}));
    Runtime().Step(1);
    EXPECT_TRUE(Near(move->GetTransform()->LocalPosition(), {0, 0, 0}));
    EXPECT_TRUE(Near(grow->GetTransform()->LocalScale(), {1, 1, 1}));
    // Two stops from the forward run plus two from the backward run.
    EXPECT_EQ(stops, 4);
    EXPECT_TRUE(Near(hidden->GetTransform()->LocalPosition(), {0, 0, 0}));
}

TEST_F(TweenGroupTest, LengthAndLoopingChild) {
    Child("a", ActingType::Scale, {}, {1, 1, 1, 0}, 0.4f, 0.1f);
    Tween* loop = Child("b", ActingType::Scale, {}, {1, 1, 1, 0}, 0.2f);
    loop->TweenData.IsLoop = true;
    Tween* after = Child("c", ActingType::Rotation, {}, {0, 0, 90, 0}, 3);
    group->Init();
    // A looping child has no end, so the length is -1 whatever the others last, here 0.5 s for a
    // and 3 s for c.
    EXPECT_EQ(group->TimeInSeconds, -1);
    EXPECT_TRUE(group->IsLoop());
    // The scan stops at the looping child; the children after it are collected all the same.
    auto rotations = group->GetUIActorsFromType(ActingType::Rotation);
    ASSERT_TRUE(rotations.has_value());
    ASSERT_EQ(rotations->size(), 1u);
    EXPECT_EQ((*rotations)[0], after);
    EXPECT_EQ(group->GetUIActorsFromType(ActingType::Scale)->size(), 2u);
    EXPECT_TRUE(group->GetUIActorsFromType(ActingType::Color)->empty());
}

TEST_F(TweenGroupTest, WithoutChildrenThereIsNoList) {
    // A group with no children gives no value at all, unlike a group with children but none of the
    // requested type, which gives an empty list.
    EXPECT_FALSE(group->GetUIActorsFromType(ActingType::Position).has_value());
    EXPECT_EQ(group->TimeInSeconds, 0);
}

TEST_F(TweenGroupTest, StopPlayKillsOnlyOnceCollected) {
    Tween* move = Child("move", ActingType::Position, {0, 0, 0, 0}, {4, 0, 0, 0}, 1);
    // Started on the tween itself, so the group has not yet collected it.
    move->PerformActing();
    group->StopPlay();  // never collected: nothing happens
    EXPECT_TRUE(move->TweenData.IsActing);
    EXPECT_FALSE(log.Contains("TweenGroup StopPlay Called"));
    group->Init();
    group->StopPlay();
    EXPECT_EQ(log.Count(engine::LogType::Warning, "TweenGroup StopPlay CalledPrompt"), 1);
    EXPECT_FALSE(move->TweenData.IsActing);
    // Steps past the tween's 1 s length: a killed tween neither finishes later nor reports a stop.
    Runtime().Step(2);
    EXPECT_EQ(stops, 0);
}

TEST_F(TweenGroupTest, ActorGroupTypeAndText) {
    EXPECT_EQ(group->GetUiActorGroupType(), UIActorGroupType::Default);
    group->SetUiActorGroupType(UIActorGroupType::TankSkillSelectShowTargetSelectPanel);
    EXPECT_EQ(group->GetUiActorGroupType(), UIActorGroupType::TankSkillSelectShowTargetSelectPanel);
    EXPECT_EQ(group->ToString(), "effect" + std::to_string(root->InstanceId()));
}

}  // namespace
