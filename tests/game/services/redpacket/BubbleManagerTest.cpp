/*
 * Builds a toast by hand from scene objects and steps frames to check that a tip rises for two
 * seconds and then hides. The current toast is held in BubbleManager::Instance, and a newer one
 * takes that place and removes the older.
 */
#include "game/services/redpacket/BubbleManager.h"

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "tests/support/TestWorld.h"

using RedPacket::BubbleManager;

namespace {

class BubbleManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Raises the cap on a frame's time, so that steps of 0.1 s count in full.
        engine::Time::SetMaximumDeltaTime(10);
    }
    // A toast as a screen would hold it: the component first, its parts bound, then awake.
    static BubbleManager* Toast() {
        engine::SceneObject* root = engine::SceneObject::Create("Bubble");
        // The root stays inactive until tipsBG and tipsText are bound, because waking the
        // component already scales the one and hides both.
        root->SetActive(false);
        auto* bubble = root->AddComponent<BubbleManager>();
        engine::SceneObject* bg = engine::SceneObject::Create("BG");
        bg->GetTransform()->SetParent(root->GetTransform());
        bubble->tipsBG = bg->AddComponent<engine::Image>();
        engine::SceneObject* text = engine::SceneObject::Create("Text");
        text->GetTransform()->SetParent(bg->GetTransform());
        bubble->tipsText = text->AddComponent<engine::Text>();
        root->SetActive(true);
        return bubble;
    }
};

}  // namespace

TEST_F(BubbleManagerTest, ATipRisesForTwoSecondsThenHides) {
    BubbleManager* bubble = Toast();
    EXPECT_EQ(BubbleManager::Instance.Get(), bubble);
    engine::SceneObject* bg = bubble->tipsBG->GetSceneObject();
    EXPECT_FALSE(bg->ActiveSelf());
    EXPECT_FALSE(bubble->tipsText->IsEnabled());
    EXPECT_FLOAT_EQ(bg->GetTransform()->LocalScale().x, engine::Screen::Width() / 1080.0f);

    bubble->ShowNoEnoughMoney();
    EXPECT_TRUE(bg->ActiveSelf());
    EXPECT_EQ(bubble->tipsText->text(), "金币不足");
    // The tip starts a fifth of the screen height below the origin and ends a quarter above it.
    EXPECT_FLOAT_EQ(bg->GetTransform()->LocalPosition().y, -static_cast<float>(engine::Screen::Height() / 5));
    EXPECT_TRUE(bubble->tipsAnim.IsActive());
    for (int i = 0; i < 19; ++i) Runtime().Step(0.1f);  // 1.9 s
    EXPECT_TRUE(bg->ActiveSelf());
    EXPECT_GT(bg->GetTransform()->LocalPosition().y, 0.0f);
    // Two steps more make 2.1 s, which leaves room for rounding in the summed steps.
    for (int i = 0; i < 2; ++i) Runtime().Step(0.1f);
    EXPECT_FLOAT_EQ(bg->GetTransform()->LocalPosition().y, static_cast<float>(engine::Screen::Height() / 4));
    EXPECT_FALSE(bg->ActiveSelf());
    EXPECT_FALSE(bubble->tipsText->IsEnabled());

    // A second toast replaces the first, whose object goes.
    engine::Ref<engine::SceneObject> first(bubble->GetSceneObject());
    BubbleManager* second = Toast();
    Runtime().Step(0.05f);
    EXPECT_EQ(BubbleManager::Instance.Get(), second);
    EXPECT_FALSE(first);
}
