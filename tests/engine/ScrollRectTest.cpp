/*
 * Drives a scroll view by touch, by code and by its scrollbar, and checks where the content ends
 * up. The content's anchored y is the measure: 0 shows its top, and 800, the 1200 of content less
 * the 400 of view, shows its end. The normalized position runs the other way, 1 at the top and 0
 * at the end. Touches are followed by frame steps so that the view can act on them. The last test
 * builds the same kind of view from a template.
 */
#include "engine/ScrollRect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Mask.h"
#include "engine/LayoutGroup.h"
#include "engine/Scrollbar.h"
#include "engine/Template.h"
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
        // Anchored to both top corners with its pivot at its own top, the content is as wide as
        // the view and 1200 high, and scrolling towards its end raises y from 0.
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
    // A free drag would have followed the finger to about 1500.
    EXPECT_LT(maxY, 800 + 400);
    engine::Input::EndTouch(0);
    Step(120);  // two seconds
    EXPECT_NEAR(Y(), 800, 0.5f);
    // Velocity must be exactly zero: a view that only creeps closer would never come to rest.
    EXPECT_EQ(scroll->Velocity(), Vector2::zero());
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-3f);
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back().y, 0, 1e-3f);

    // And back past the start.
    Drag({360, 700}, {360, 100}, 6);
    // The finger covers only 600 of the 800; the speed it leaves behind, 100 pixels a frame, has
    // to carry the content the rest of the way to 0.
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
    // Ten seconds, long enough for the coasting to die out wherever in the range it stops.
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
        // The bound holds at each step of the drag, not just after the release, though the finger
        // travels 1500.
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
    // With a quarter of the 800 still below, three quarters are scrolled past: 0.75 * 800 = 600.
    EXPECT_NEAR(Y(), 600, 0.01f);
    Step();
    // The bar is checked after a step, while setting the bar's value below must move the content
    // at once, without one.
    EXPECT_NEAR(bar->Value(), 0.25f, 1e-4f);
    EXPECT_NEAR(bar->Size(), 400.0f / 1200, 1e-4f);

    bar->SetValue(1);
    EXPECT_NEAR(Y(), 0, 0.01f);
}

}  // namespace

namespace {

// A scroll view as a screen template describes it: its parts joined by references.
const char* kScrollView = R"({"root": {"id": 1, "name": "Scroll View",
  "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "RectMask2D"},
    {"type": "ScrollRect", "fields": {"content": {"ref": 2}, "horizontal": false, "movementType": 2,
      "elasticity": 0.2, "verticalScrollbar": {"ref": 3}}}],
  "children": [
    {"id": 2, "name": "Content", "components": [{"type": "RectTransform"},
      {"type": "VerticalLayoutGroup", "fields": {"padding": {"top": 7, "left": 3}, "spacing": 4, "childAlignment": 1}}]},
    {"id": 3, "name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Scrollbar", "fields": {"direction": 2, "interactable": false, "numberOfSteps": 4}}]}]}})";

class ScrollViewTemplateTest : public UITest {};

TEST_F(ScrollViewTemplateTest, TemplateFieldsSetTheViewAndItsParts) {
    std::string text = kScrollView;
    auto t = engine::Template::Parse("ScrollView", engine::Bytes(text.begin(), text.end()));
    ASSERT_TRUE(t);
    engine::SceneObject* view = engine::SceneObject::Instantiate(t->Root());
    view->GetTransform()->SetParent(canvas->GetTransform(), false);
    auto* scroll = view->GetComponent<ScrollRect>();
    ASSERT_TRUE(scroll);
    // References name ids inside the template; in the copy they must lead to the copy's own
    // Content, not to the template's.
    EXPECT_EQ(scroll->content.Get(), view->GetTransform()->Find("Content"));
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(scroll->elasticity, 0.2f);
    auto* bar = view->GetTransform()->Find("Bar")->GetSceneObject()->GetComponent<engine::Scrollbar>();
    EXPECT_EQ(scroll->VerticalScrollbar(), bar);
    EXPECT_FALSE(bar->IsInteractable());
    EXPECT_EQ(bar->direction, engine::Scrollbar::Direction::BottomToTop);
    EXPECT_EQ(bar->numberOfSteps, 4);
    auto* group = scroll->content->GetSceneObject()->GetComponent<engine::VerticalLayoutGroup>();
    EXPECT_EQ(group->padding.top, 7);
    EXPECT_EQ(group->padding.left, 3);
    // The template does not mention bottom, so it reads 0.
    EXPECT_EQ(group->padding.bottom, 0);
    EXPECT_FLOAT_EQ(group->spacing, 4);
    EXPECT_EQ(group->childAlignment, engine::TextAnchor::UpperCenter);

    // The copy's scrollbar drives the copy's content.
    scroll->content->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 1000}, {0, 0});
    // Four steps put the stops at 0, 1/3, 2/3 and 1. 0.3 * 3 = 0.9 rounds to 1, so the value is
    // 1/3 and the content stands at two thirds of 900, which is 600. Being not interactable does
    // not keep code from setting the value.
    bar->SetValue(0.3f);  // snaps to the step at a third
    EXPECT_NEAR(scroll->content->AnchoredPosition().y, (1000 - 100) * 2.0f / 3, 0.01f);  // a 100 high view
}

}  // namespace
