// The developer tools in the window: a run with them on reaches Home, opens the panel and the
// console, and the picture (kept as DevTools-Home.png in the build folder) shows the panel's
// dark window and the frame-rate line's green text over Home; a run without them draws no GUI
// at all, and Home shows where the window would be.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/ComponentFields.h"
#include "engine/Gui.h"
#include "engine/Scene.h"
#include "engine/ScreenCapture.h"
#include "engine/Texture.h"
#include "game/debug/ClientDebug.h"
#include "game/debug/ScreenWatch.h"
#include "game/data/save/GameRecord.h"
#include "game/level/models/GuideID.h"
#include "tests/engine/render/WindowGame.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color32;
using engine::GuiWidget;
using engine::GuiWidgetKind;

class DevToolsDrawTest : public WindowGameTest {
protected:
    DevToolsDrawTest() : WindowGameTest("DevTools") {}

    void SetUp() override {
        WindowGameTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenWindow(450, 800));
        // With ads off no full-screen ad covers Home while it is drawn.
        GameRecord owned;
        owned.Role()->shop->isBuyRemoveAD = true;
        // A returning player: Home stands without the play button's guide over it.
        owned.Role()->GuideInfo = std::to_string(static_cast<int>(GuideID::ClickPlayButton));
        owned.SaveRole();
    }
    void TearDown() override {
        ClientDebug::SetDebugRun(false);
        WindowGameTest::TearDown();
    }

    // The start as the runner makes it, then frames until Home has settled.
    bool StartAndReachHome(bool debugRun) {
        ClientDebug::SetDebugRun(debugRun);
        if (!StartGame()) return false;
        ScreenWatch watch;
        for (int i = 0; i < 60 * 120; ++i) {
            Step();
            if (watch.AfterFrame() == "Home") return true;
        }
        return false;
    }
    // The drawn pixel at a GUI point (top-left origin of the game's screen).
    Color32 AtGui(float x, float y) const {
        engine::Rect area = window.GameArea();
        const float sx = area.width / static_cast<float>(engine::Screen::Width());
        const float sy = area.height / static_cast<float>(engine::Screen::Height());
        return image->GetPixel(static_cast<int>(area.x + x * sx), static_cast<int>(area.y + area.height - y * sy));
    }
    // How many drawn pixels inside a GUI rectangle are mostly green.
    int GreenPixels(engine::Rect r) const {
        int n = 0;
        for (float y = r.y; y < r.yMax(); y += 1)
            for (float x = r.x; x < r.xMax(); x += 1) {
                Color32 c = AtGui(x, y);
                n += c.g > 150 && c.r < 100 && c.b < 100;
            }
        return n;
    }
};

const GuiWidget* Kind(GuiWidgetKind kind) {
    for (const GuiWidget& w : engine::Gui::Widgets())
        if (w.kind == kind) return &w;
    return nullptr;
}

TEST_F(DevToolsDrawTest, ThePanelTheConsoleAndTheFrameRateLineAreDrawnOverHome) {
    ASSERT_TRUE(StartAndReachHome(true));
    for (int i = 0; i < 70; ++i) Step();  // a first frame-rate figure
    ASSERT_TRUE(engine::Gui::Press("ShowLog"));
    Step();
    ASSERT_TRUE(engine::Gui::Press("OpenSetting"));
    Step();
    Step();
    Shoot("Home");

    const GuiWidget* panel = Kind(GuiWidgetKind::Window);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(engine::Gui::Find("Add Coin 500"), nullptr) << "the debug run fills the panel's body";
    // The window's face is dark where no row lies: near its bottom edge.
    Color32 face = AtGui(panel->rect.x + panel->rect.width * 0.5f, panel->rect.yMax() - 8);
    EXPECT_LT(face.r + face.g + face.b, 90) << "the window's face";
    const GuiWidget* fps = nullptr;
    for (const GuiWidget& w : engine::Gui::Widgets())
        if (w.label.rfind("FPS:", 0) == 0) fps = &w;
    ASSERT_NE(fps, nullptr);
    EXPECT_GT(GreenPixels(fps->rect), 20) << "the frame-rate line in green at 60 frames a second";
    EXPECT_NE(engine::Gui::Find("HideLog"), nullptr) << "the console is open";
}

TEST_F(DevToolsDrawTest, ARunWithoutTheToolsDrawsNoneOfThem) {
    ASSERT_TRUE(StartAndReachHome(false));
    for (int i = 0; i < 70; ++i) Step();
    Shoot("Off-Home");
    EXPECT_TRUE(engine::Gui::Widgets().empty());
    EXPECT_FALSE(engine::Gui::Press("OpenSetting"));
    // Where the frame-rate line would stand, at the bottom left, no GUI green.
    EXPECT_EQ(GreenPixels({0, static_cast<float>(engine::Screen::Height()) - 80, 200, 70}), 0);
}

}  // namespace
