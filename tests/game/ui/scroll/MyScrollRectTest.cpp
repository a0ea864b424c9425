/*
 * Drives a scroll rect with simulated touches and checks how a second finger affects a running
 * drag. Touches are queued on the input and take effect with the next Step, so each move is
 * followed by one. Positions are read from the content, which rises as the finger moves up.
 */
#include "game/ui/scroll/MyScrollRect.h"

#include <gtest/gtest.h>

#include "engine/Mask.h"
#include "tests/support/UIFixture.h"

namespace {

// A 400 x 400 view over a column 1200 high.
class MyScrollRectTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        engine::Image* view = MakeImage("Scroll View", {360, 640}, {400, 400});
        view->GetSceneObject()->AddComponent<engine::RectMask2D>();
        content = MakeRect("Content", {360, 640}, {0, 0}, view->GetTransform());
        content->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 1200}, {0, 0});
        scroll = view->GetSceneObject()->AddComponent<MyScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        // Without inertia the content moves with the finger alone, so exact positions can be
        // compared.
        scroll->inertia = false;
    }
    float Y() const { return content->AnchoredPosition().y; }

    engine::RectTransform* content = nullptr;
    MyScrollRect* scroll = nullptr;
};

TEST_F(MyScrollRectTest, TwoFingersDoNotScrollAndLiftingOneGoesOnFromThere) {
    engine::Input::BeginTouch(0, {360, 500});
    Step();
    for (float y : {530.0f, 560.0f, 590.0f}) {
        engine::Input::MoveTouch(0, {360, y});
        Step();
    }
    const float oneFinger = Y();
    EXPECT_GT(oneFinger, 0);

    engine::Input::BeginTouch(1, {300, 500});
    // Finger 0 travels on from 590 to 750 while the content must stand still.
    for (int i = 1; i <= 4; ++i) {
        engine::Input::MoveTouch(0, {360, 590.0f + 40 * static_cast<float>(i)});
        Step();
    }
    EXPECT_EQ(Y(), oneFinger) << "no scrolling during a pinch";
    EXPECT_EQ(scroll->touchNum, 2);

    engine::Input::EndTouch(1);
    Step();
    // The first move after the pinch only sets the new starting point at 770; the next one to 830
    // scrolls by 60.
    engine::Input::MoveTouch(0, {360, 770});
    Step();
    EXPECT_EQ(scroll->touchNum, 1);
    EXPECT_EQ(Y(), oneFinger) << "the drag starts again where the finger is: no jump";
    engine::Input::MoveTouch(0, {360, 830});
    Step();
    EXPECT_NEAR(Y(), oneFinger + 60, 0.5f);
    engine::Input::EndTouch(0);
    Step();
}

}  // namespace
