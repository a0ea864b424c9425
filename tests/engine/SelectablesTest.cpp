/*
 * Changes toggles and a slider by pointer, and a slider and a scrollbar by code, then checks the
 * value kept, what the listeners heard and the graphic that shows it. Pointer positions share the
 * coordinates the widgets are placed in: one centred at 360 and 400 wide spans x from 160 to 560.
 */
#include "engine/Toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Scrollbar.h"
#include "engine/Slider.h"
#include "tests/support/UIFixture.h"

using engine::Vector2;

namespace {

class SelectablesTest : public UITest {};

TEST_F(SelectablesTest, TogglesInAGroupAreExclusive) {
    auto* group = engine::SceneObject::Create("Group")->AddComponent<engine::ToggleGroup>();
    std::vector<engine::Toggle*> toggles;
    std::vector<std::vector<bool>> heard(3);
    for (int i = 0; i < 3; ++i) {
        engine::Image* box = MakeImage("Toggle" + std::to_string(i), {160.0f + 200 * static_cast<float>(i), 640}, {100, 100});
        engine::Image* mark = MakeImage("Mark", {160.0f + 200 * static_cast<float>(i), 640}, {50, 50}, box->GetTransform());
        // Keeps the mark, which covers the middle of the box, from being what a tap at the centre
        // hits.
        mark->raycastTarget = false;
        auto* t = box->GetSceneObject()->AddComponent<engine::Toggle>();
        t->graphic = mark;
        t->SetGroup(group);
        t->onValueChanged.Add([&heard, i](bool on) { heard[i].push_back(on); });
        toggles.push_back(t);
    }
    Step();  // the group's start turns the first on: one must be on
    EXPECT_TRUE(toggles[0]->IsOn());

    Tap({560, 640});
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(group->ActiveToggles(), std::vector<engine::Toggle*>{toggles[2]});
    // Toggle 0 hears true from the group's start and false when toggle 2 replaces it, so changes
    // made by the group reach the listeners too.
    EXPECT_EQ(heard[0], (std::vector<bool>{true, false}));
    EXPECT_EQ(heard[2], std::vector<bool>{true});
    EXPECT_EQ(toggles[0]->graphic->color.a, 0.0f);
    EXPECT_EQ(toggles[2]->graphic->color.a, 1.0f);

    Tap({560, 640});  // the one that is on stays on
    EXPECT_TRUE(toggles[2]->IsOn());
    group->allowSwitchOff = true;
    Tap({560, 640});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(SelectablesTest, ASliderWithWholeNumbersRoundsWhatThePointerSets) {
    engine::Image* back = MakeImage("Slider", {360, 640}, {400, 40});
    engine::RectTransform* area = MakeRect("Fill Area", {360, 640}, {400, 40}, back->GetTransform());
    engine::RectTransform* fill = MakeRect("Fill", {360, 640}, {0, 0}, area);
    fill->SetLayout({0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* slider = back->GetSceneObject()->AddComponent<engine::Slider>();
    slider->fillRect = fill;
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> heard;
    slider->onValueChanged.Add([&heard](float v) { heard.push_back(v); });

    Tap({160 + 400 * 0.33f, 640});  // a third of the way: 3.3 rounds to 3
    EXPECT_EQ(slider->Value(), 3);
    // The fill's right anchor is the value as a share of the range, 3 / 10.
    EXPECT_NEAR(fill->AnchorMax().x, 0.3f, 1e-5f);
    Drag({160 + 400 * 0.33f, 640}, {160 + 400 * 0.86f, 650});
    EXPECT_EQ(slider->Value(), 9);
    Drag({300, 640}, {700, 640});  // past the end: clamped
    EXPECT_EQ(slider->Value(), 10);
    // Listeners get rounded values only, also in the middle of a drag.
    for (float v : heard) EXPECT_EQ(v, std::round(v));
    EXPECT_EQ(heard.back(), 10);

    slider->SetValue(4.6f);
    EXPECT_EQ(slider->Value(), 5);
    slider->SetValue(-3);
    // Values set by code are clamped like those of the pointer: below the range gives its lower
    // end, 0.
    EXPECT_EQ(slider->Value(), 0);
}

TEST_F(SelectablesTest, AScrollbarHandleFollowsItsValueAndSize) {
    engine::Image* track = MakeImage("Bar", {360, 640}, {400, 40});
    engine::RectTransform* handle = MakeRect("Handle", {360, 640}, {0, 0}, track->GetTransform());
    handle->SetLayout({0, 0}, {0.2f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* bar = track->GetSceneObject()->AddComponent<engine::Scrollbar>();
    bar->handleRect = handle;
    bar->SetSize(0.25f);
    bar->SetValue(1);
    // The handle has 1 - 0.25 = 0.75 of the track to travel; at value 1 it starts there and ends
    // at 1.
    EXPECT_NEAR(handle->AnchorMin().x, 0.75f, 1e-5f);
    EXPECT_NEAR(handle->AnchorMax().x, 1.0f, 1e-5f);
    bar->numberOfSteps = 3;
    bar->SetValue(0.3f);
    // Three steps allow 0, 0.5 and 1: 0.3 * 2 = 0.6 rounds to 1, the middle stop.
    EXPECT_NEAR(bar->Value(), 0.5f, 1e-5f);
}

}  // namespace
