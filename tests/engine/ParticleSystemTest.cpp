#include "engine/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "tests/support/TestWorld.h"

namespace {

class ParticleSystemTest : public WorldTest {};

TEST_F(ParticleSystemTest, PlaysOnTheRuntimeClock) {
    auto* go = engine::SceneObject::Create("fx");
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ASSERT_NE(ps->GetRenderer(), nullptr);
    EXPECT_TRUE(ps->IsPlaying());  // plays on awake
    ps->duration = 1;
    ps->loop = false;
    Runtime().StepFrames(3, 0.25f);
    EXPECT_NEAR(ps->Time(), 0.75f, 1e-5f);
    engine::Time::SetTimeScale(0);
    Runtime().Step(0.25f);
    EXPECT_NEAR(ps->Time(), 0.75f, 1e-5f);
    engine::Time::SetTimeScale(1);
    Runtime().Step(0.25f);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_EQ(ps->Time(), 0);

    ps->loop = true;
    ps->Play();
    Runtime().StepFrames(5, 0.25f);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_NEAR(ps->Time(), 0.25f, 1e-5f);
}

TEST_F(ParticleSystemTest, PauseStopClearAndChildren) {
    auto* root = engine::SceneObject::Create("root");
    auto* parent = root->AddComponent<engine::ParticleSystem>();
    auto* childObject = engine::SceneObject::Create("child");
    childObject->GetTransform()->SetParent(root->GetTransform());
    auto* child = childObject->AddComponent<engine::ParticleSystem>();
    Runtime().Step(0.25f);
    parent->Pause();
    EXPECT_TRUE(parent->IsPaused());
    EXPECT_TRUE(child->IsPaused());
    Runtime().Step(0.25f);
    EXPECT_NEAR(child->Time(), 0.25f, 1e-5f);
    parent->Play(false);  // resumes only itself
    Runtime().Step(0.25f);
    EXPECT_NEAR(parent->Time(), 0.5f, 1e-5f);
    EXPECT_TRUE(child->IsPaused());
    child->Clear(false);
    EXPECT_EQ(child->Time(), 0);
    parent->Stop();
    EXPECT_TRUE(parent->IsStopped());
    EXPECT_TRUE(child->IsStopped());
    root->SetActive(false);
    root->SetActive(true);  // enabling plays again from the start
    EXPECT_TRUE(parent->IsPlaying());
    EXPECT_EQ(parent->Time(), 0);
}

}  // namespace
