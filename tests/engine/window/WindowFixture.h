#pragma once
// A fixture with a real window (600 x 600, so the 9 : 16 game area has bars left and right),
// the renderer over it and the UI fixture's overlay canvas; frames step on the manual clock.
#include <memory>

#include "engine/Texture.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/WindowHost.h"
#include "tests/support/UIFixture.h"

class WindowTest : public UITest {
protected:
    static constexpr int Size = 600;

    void SetUp() override {
        UITest::SetUp();
        engine::WindowHost::Options options;
        options.width = Size;
        options.height = Size;
        options.vsync = false;
        ASSERT_TRUE(window.Open(options)) << "no window: is there a display (or Xvfb)?";
        renderer = std::make_unique<engine::GlRenderer>();
        ASSERT_TRUE(renderer->Initialize());
        window.PumpEvents();
        // The canvas was laid over the headless screen; lay it over the window's game area.
        canvas->Fit();
    }

    void TearDown() override {
        renderer.reset();
        window.Close();
        UITest::TearDown();
    }

    // Steps a frame, draws it and reads it back (rows bottom-up, in drawable pixels).
    std::shared_ptr<engine::Texture2D> Draw() {
        window.PumpEvents();
        Step();
        engine::DrawAndShow(window, *renderer);
        return renderer->ReadPixels(window.DrawableWidth(), window.DrawableHeight());
    }

    // A screen point of the game (lower-left origin of the game area) in drawable pixels.
    engine::Color32 At(const engine::Texture2D& image, engine::Vector2 screen) const {
        engine::Rect area = window.GameArea();
        return image.GetPixel(static_cast<int>(area.x + screen.x), static_cast<int>(area.y + screen.y));
    }

    engine::WindowHost window;
    std::unique_ptr<engine::GlRenderer> renderer;
};
