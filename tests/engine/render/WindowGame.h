#pragma once
// The game as the runner starts it, in a window of its own: the shipped content and a new
// device's data folders, the start-up shell on the manual clock, and the frames drawn by the
// renderer. Pictures are kept as PNGs in the build folder under the suite's name and read back
// pixel by pixel at points of the game's screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/Input.h"
#include "engine/PhysicsRaycaster.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/WindowHost.h"
#include "game/core/PathUtils.h"
#include "game/debug/AutoPlayer.h"
#include "game/frame/CommonManager.h"
#include "game/level/board/Game3DControl.h"
#include "game/ui/SortingLayers.h"
#include "game/ui/screens/UIModel.h"
#include "platform/sdk/NativeStandIns.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

class WindowGameTest : public WorldTest {
protected:
    using Name = UIDefine::Name;
    using Color32 = engine::Color32;
    using Vector2 = engine::Vector2;
    static constexpr float Frame = 1.0f / 60;
    // The width of the layout the screens are made for.
    static constexpr float LayoutWidth = 720;

    explicit WindowGameTest(std::string suite) : _suite(std::move(suite)) {}

    // A new device's data folders, the content, and a window of that size with its renderer.
    void OpenWindow(int width, int height) {
        folder.UseAsDataFolders();
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
        PathUtils::Initialize();
        engine::WindowHost::Options options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        ASSERT_TRUE(window.Open(options)) << "no window: is there a display (or Xvfb)?";
        renderer = std::make_unique<engine::GlRenderer>();
        ASSERT_TRUE(renderer->Initialize());
        window.PumpEvents();
    }

    void TearDown() override {
        renderer.reset();
        window.Close();
        WorldTest::TearDown();
    }

    // The start as the runner makes it: the first scene with the start-up shell, the tables from
    // the content (tests start without).
    bool StartGame() {
        Runtime().SetClock(std::make_unique<engine::ManualClock>());
        CommonManager::SetTableStartUp([] { return CommonManager::Instance()->DataManager()->RegisterAsync(); });
        sdk::NativeStandIns::RegisterAll();
        engine::DescribeComponent<engine::PhysicsRaycaster>();
        SortingLayers::Define();
        return engine::SceneManager::LoadScene("Shell") != nullptr;
    }
    // Frames until Home stands with the board settled behind it.
    void ReachHome(float settleSeconds = AutoPlayer::BoardSettleSeconds) {
        ASSERT_TRUE(RunUntil([] { return Active(Name::Home); }, 60 * 60));
        ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<Game3DControl>() != nullptr; }, 60 * 60));
        Wait(settleSeconds);
    }

    void Step() {
        window.PumpEvents();
        Runtime().Step(Frame);
    }
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Wait(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / Frame); ++i) Step();
    }
    void TapAt(Vector2 at) {
        engine::Input::BeginTouch(0, at);
        Step();
        engine::Input::EndTouch(0);
        Step();
    }
    void Press(Name screen, const char* path) {
        UIView* view = UIModel::Instance()->GetActiveUI(screen);
        ASSERT_NE(view, nullptr);
        auto at = AutoPlayer::ScreenCentreOf(view->GetTransform()->Find(path));
        ASSERT_TRUE(at);
        TapAt(*at);
    }
    static bool Active(Name name) { return UIModel::Instance()->IsUIActive(name); }
    static Vector2 CentreOf(const engine::Transform* t) { return *AutoPlayer::ScreenCentreOf(t); }
    static Vector2 CentreOf(Name screen, const char* path) {
        return CentreOf(UIModel::Instance()->GetActiveUI(screen)->GetTransform()->Find(path));
    }
    // Screen points per unit of the layout.
    static float Unit() { return static_cast<float>(engine::Screen::Width()) / LayoutWidth; }
    static Vector2 Units(Vector2 v) { return v * Unit(); }

    // Draws the frame, keeps it as "<suite>-<name>.png", and holds its pixels.
    void Shoot(const std::string& name) {
        engine::DrawAndShow(window, *renderer);
        image = renderer->ReadPixels(window.DrawableWidth(), window.DrawableHeight());
        auto png = image->EncodeToPng();
        if (std::FILE* f = std::fopen((_suite + "-" + name + ".png").c_str(), "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }
    // The drawn pixel at a point of the game's screen.
    Color32 At(Vector2 screen) const {
        const engine::Rect area = window.GameArea();
        const float k = area.width / static_cast<float>(engine::Screen::Width());
        return image->GetPixel(static_cast<int>(area.x + screen.x * k), static_cast<int>(area.y + screen.y * k));
    }
    static int Brightness(Color32 c) { return c.r + c.g + c.b; }

    TempFolder folder;
    engine::WindowHost window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::shared_ptr<engine::Texture2D> image;

private:
    std::string _suite;
};
