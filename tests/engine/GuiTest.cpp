/*
 * Runs immediate-mode GUI code and checks layout, clipping, clicks, fields and key events. A pass
 * calls the drawing code and leaves its widgets behind, so Find can inspect them and Press, Type
 * and Slide can address them by caption or name. What those calls request takes effect in the
 * following pass, so a test draws once, makes its request and draws again. The tests with real
 * input use a Script's OnGUI and step the runtime instead.
 */
#include "engine/Gui.h"

#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Gui;
using engine::GuiLayout;
using engine::GuiWidgetKind;
using engine::Rect;

class GuiTest : public WorldTest {};

// A screen point (top-left origin) in the input's lower-left pixels.
engine::Vector2 ToInput(float x, float y) { return {x, static_cast<float>(engine::Screen::Height()) - y}; }

TEST_F(GuiTest, APressByCaptionClicksThatButtonInTheNextPassOnly) {
    int a = 0, b = 0;
    auto draw = [&] {
        GuiLayout::BeginHorizontal();
        if (GuiLayout::Button("A")) ++a;
        if (GuiLayout::Button("B")) ++b;
        GuiLayout::EndHorizontal();
    };
    EXPECT_FALSE(Gui::Press("A")) << "nothing drawn yet";
    Gui::RunPass(draw);
    // True means that B was found among the widgets of the last pass. The click itself waits for
    // the next one.
    ASSERT_TRUE(Gui::Press("B"));
    Gui::RunPass(draw);
    // The press must be used up by now: a second click from this pass would make b 2.
    Gui::RunPass(draw);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(Gui::Press("C"));
    // Flowed side by side, B after A.
    const auto* wa = Gui::Find("A");
    const auto* wb = Gui::Find("B");
    ASSERT_TRUE(wa && wb);
    EXPECT_EQ(wa->rect.y, wb->rect.y);
    // B must start at A's right edge or beyond, with one pixel of slack.
    EXPECT_GT(wb->rect.x, wa->rect.xMax() - 1);
}

TEST_F(GuiTest, ThePointerClicksWhereItWentDownAndCameUpOnTheButton) {
    struct Case {
        const char* what;
        engine::Vector2 down, up;
        int clicks;
    };
    for (Case c : {Case{"down and up inside", {20, 20}, {30, 25}, 1}, Case{"dragged off", {20, 20}, {300, 300}, 0},
                   Case{"came on from outside", {300, 300}, {20, 20}, 0}}) {
        SCOPED_TRACE(c.what);
        // Starts each case without the Panel and mouse state of the one before.
        ResetWorld();
        int clicks = 0;
        engine::SceneObject* go = engine::SceneObject::Create("gui");
        // A local struct can't use the test's variables, so the counter is handed in by pointer.
        // It must be set before the first Step, because OnGUI writes through it.
        struct Panel : engine::Script {
            int* clicks = nullptr;
            void OnGUI() override {
                if (Gui::Button(Rect{10, 10, 100, 40}, "Tap")) ++*clicks;
            }
        };
        go->AddComponent<Panel>()->clicks = &clicks;
        // Draws the button once before the pointer arrives. It covers x 10 to 110 and y 10 to 50,
        // so (20, 20) and (30, 25) are inside and (300, 300) is not.
        Runtime().Step(0.1f);
        engine::Input::MoveMouse(ToInput(c.down.x, c.down.y));
        engine::Input::PressMouseButton(0);
        Runtime().Step(0.1f);
        engine::Input::MoveMouse(ToInput(c.up.x, c.up.y));
        engine::Input::ReleaseMouseButton(0);
        Runtime().Step(0.1f);
        // One more frame, so that a click repeated after the release would show in the count.
        Runtime().Step(0.1f);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(GuiTest, AFlexibleSpaceSharesOutWhatTheAreaLeavesAndAScrollViewClipsWhatItHolds) {
    Gui::RunPass([] {
        GuiLayout::BeginArea({0, 0, 400, 1000});
        // Takes up the height that the label leaves, 1000 - 50 = 950, and so pushes the label down
        // to the area's lower edge.
        GuiLayout::FlexibleSpace();
        GuiLayout::Label("bottom", {100.0f, 50.0f});
        GuiLayout::EndArea();
        GuiLayout::BeginArea({500, 0, 200, 1000});
        // The view is 100 high and holds three labels of 60. The first fits, the second starts at
        // 60 or lower and is cut, and the third starts at 120 or lower and has nothing left to
        // show.
        GuiLayout::BeginScrollView({0, 0}, {200.0f, 100.0f});
        GuiLayout::Label("seen", {100.0f, 60.0f});
        GuiLayout::Label("half", {100.0f, 60.0f});
        GuiLayout::Label("hidden", {100.0f, 60.0f});
        GuiLayout::EndScrollView();
        GuiLayout::EndArea();
    });
    const auto* bottom = Gui::Find("bottom");
    ASSERT_TRUE(bottom);
    EXPECT_FLOAT_EQ(bottom->rect.yMax(), 1000);
    ASSERT_TRUE(Gui::Find("seen") && Gui::Find("half") && Gui::Find("hidden"));
    EXPECT_FLOAT_EQ(Gui::Find("seen")->clip.height, 60);
    EXPECT_GT(Gui::Find("half")->clip.height, 0);
    EXPECT_LT(Gui::Find("half")->clip.height, 60);
    // A label clipped away completely can still be found; its clip is just empty.
    EXPECT_FLOAT_EQ(Gui::Find("hidden")->clip.height, 0);
}

TEST_F(GuiTest, FieldsSlidersAndGridsTakeWhatTheTestGivesThem) {
    std::string text = "abc";
    float value = 0.5f;
    int chosen = 0;
    auto draw = [&] {
        // Each control returns its new value, which the caller must store, or the next pass would
        // draw the old one.
        text = GuiLayout::TextField(text, "name");
        value = GuiLayout::HorizontalSlider(value, 0, 4, "speed");
        chosen = GuiLayout::SelectionGrid(chosen, {"one", "two", "three"}, 2);
    };
    Gui::RunPass(draw);
    ASSERT_TRUE(Gui::Type("name", "typed"));
    ASSERT_TRUE(Gui::Slide("speed", 9));
    ASSERT_TRUE(Gui::Press("three"));
    Gui::RunPass(draw);
    EXPECT_EQ(text, "typed");
    EXPECT_FLOAT_EQ(value, 4) << "kept in its range";
    EXPECT_EQ(chosen, 2);
    // The chosen cell already reads "1" after the pass that took the press, and the cell chosen
    // before reads "0".
    EXPECT_EQ(Gui::Find("three")->value, "1");
    EXPECT_EQ(Gui::Find("one")->value, "0");
    // Two a row: the third cell starts the second row.
    EXPECT_GT(Gui::Find("three")->rect.y, Gui::Find("one")->rect.y);
}

TEST_F(GuiTest, TheFramesKeyPressesCarryTheModifiersHeld) {
    std::vector<engine::GuiKeyEvent> seen;
    engine::SceneObject* go = engine::SceneObject::Create("gui");
    struct Keys : engine::Script {
        std::vector<engine::GuiKeyEvent>* seen = nullptr;
        void OnGUI() override {
            for (const auto& k : Gui::KeyPresses()) seen->push_back(k);
        }
    };
    go->AddComponent<Keys>()->seen = &seen;
    // Control goes down a frame ahead of the letters. It gives one entry of its own and isn't
    // reported again while held.
    engine::Input::PressKey(engine::KeyCode::LeftControl);
    Runtime().Step(0.1f);
    engine::Input::PressKey(engine::KeyCode::T);
    engine::Input::PressKey(engine::KeyCode::E);
    Runtime().Step(0.1f);
    engine::Input::ReleaseKey(engine::KeyCode::LeftControl);
    Runtime().Step(0.1f);
    engine::Input::ReleaseKey(engine::KeyCode::T);
    Runtime().Step(0.1f);
    engine::Input::PressKey(engine::KeyCode::T);
    Runtime().Step(0.1f);
    // Control, T, E and the second T. Releases add no entries, and neither do keys that are merely
    // held down.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].key, engine::KeyCode::LeftControl);
    EXPECT_EQ(seen[1].key, engine::KeyCode::T);
    EXPECT_TRUE(seen[1].control);
    EXPECT_EQ(seen[2].key, engine::KeyCode::E);
    EXPECT_TRUE(seen[2].control);
    EXPECT_EQ(seen[3].key, engine::KeyCode::T);
    // Control was released before this press, so the modifier reflects the moment of the press and
    // isn't carried over from the first T.
    EXPECT_FALSE(seen[3].control);
}

}  // namespace
