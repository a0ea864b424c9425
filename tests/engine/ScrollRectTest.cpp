#include "engine/ScrollRect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Mask.h"
#include "engine/Scrollbar.h"
#include "tests/support/UIFixture.h"

using engine::ScrollRect;
using engine::Vector2;

namespace {

// A 400 x 400 view over a column 1200 high, its top at the view's top.
class ScrollRectTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        engine::Image* view = MakeImage("Scroll View", {360, 640}, {400, 400});
        view->GetSceneObject()->AddComponent<engine::RectMask2D>();
        content = MakeRect("Content", {360, 640}, {0, 0}, view->GetTransform());
        content->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 1200}, {0, 0});
        MakeImage("Row", {360, 640}, {400, 100}, content);
        scroll = view->GetSceneObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged.Add([this](Vector2 v) { heard.push_back(v); });
    }
    float Y() const { return content->AnchoredPosition().y; }

    engine::RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Vector2> heard;
};

TEST_F(ScrollRectTest, DraggedPastItsEndAndReleasedItSettlesInsideItsBounds) {
    engine::Input::BeginTouch(0, {360, 500});
    Step();
    float maxY = 0;
    for (int i = 1; i <= 10; ++i) {
        engine::Input::MoveTouch(0, {360, 500.0f + 150 * static_cast<float>(i)});  // up by 1500 in all
        Step();
        maxY = std::max(maxY, Y());
    }
    // Past the end (800) the content follows the finger less and less: elastic, not free.
    EXPECT_GT(maxY, 800);
    EXPECT_LT(maxY, 800 + 400);
    engine::Input::EndTouch(0);
    Step(120);  // two seconds
    EXPECT_NEAR(Y(), 800, 0.5f);
    EXPECT_EQ(scroll->Velocity(), Vector2::zero());
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-3f);
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back().y, 0, 1e-3f);

    // And back past the start.
    Drag({360, 700}, {360, 100}, 6);
    Step(120);
    EXPECT_NEAR(Y(), 0, 0.5f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 1e-3f);
}

TEST_F(ScrollRectTest, AFlickCoastsAndDecelerates) {
    Drag({360, 500}, {360, 700}, 4);  // 50 pixels a frame
    float released = Y();
    Step();
    EXPECT_GT(scroll->Velocity().y, 0);
    EXPECT_GT(Y(), released);  // inertia carries it on
    Step(600);
    EXPECT_EQ(scroll->Velocity(), Vector2::zero());
    EXPECT_GE(Y(), 0);
    EXPECT_LE(Y(), 800 + 0.5f);
}

TEST_F(ScrollRectTest, ClampedContentNeverLeavesItsBounds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    engine::Input::BeginTouch(0, {360, 500});
    Step();
    for (int i = 1; i <= 10; ++i) {
        engine::Input::MoveTouch(0, {360, 500.0f + 150 * static_cast<float>(i)});
        Step();
        EXPECT_LE(Y(), 800 + 0.01f);
    }
    engine::Input::EndTouch(0);
    Step(60);
    EXPECT_NEAR(Y(), 800, 0.01f);
}

TEST_F(ScrollRectTest, NormalizedPositionAndScrollbarMoveTheContent) {
    engine::Image* track = MakeImage("Bar", {600, 640}, {20, 400});
    engine::RectTransform* handle = MakeRect("Handle", {600, 640}, {0, 0}, track->GetTransform());
    auto* bar = track->GetSceneObject()->AddComponent<engine::Scrollbar>();
    bar->handleRect = handle;
    bar->direction = engine::Scrollbar::Direction::BottomToTop;
    scroll->SetVerticalScrollbar(bar);

    scroll->SetVerticalNormalizedPosition(0.25f);  // a quarter up from the bottom
    EXPECT_NEAR(Y(), 600, 0.01f);
    Step();
    EXPECT_NEAR(bar->Value(), 0.25f, 1e-4f);
    EXPECT_NEAR(bar->Size(), 400.0f / 1200, 1e-4f);

    bar->SetValue(1);
    EXPECT_NEAR(Y(), 0, 0.01f);
}

}  // namespace
