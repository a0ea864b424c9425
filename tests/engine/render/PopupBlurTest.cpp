// The blur behind a popup in the window: the game's screenshot helper reads the frame the
// renderer draws through the UI camera's blur, and the popup shows it behind its panel.
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/ScreenCapture.h"
#include "engine/Screen.h"
#include "game/frame/ClientSDKManager.h"
#include "game/ui/effects/ScreenBehaviourHelper.h"
#include "game/ui/effects/TextureHelper.h"
#include "game/ui/screens/UIModel.h"
#include "tests/engine/window/WindowFixture.h"

namespace {

int Brightness(engine::Color32 c) { return (c.r + c.g + c.b) / 3; }

class PopupBlurTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        engine::ScreenCapture::SetFrameReader(
            [this] { return renderer->CaptureFrame(window.DrawableWidth(), window.DrawableHeight(), window.GameArea()); });
    }
    void TearDown() override {
        engine::ScreenCapture::SetFrameReader(nullptr);
        WindowTest::TearDown();
    }
};

TEST_F(PopupBlurTest, ThePopupShowsTheBlurredGameBehindItsPanel) {
    auto* camera = engine::SceneObject::Create("UI2DCamera")->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    UIModel::Instance()->UI2DCamera = camera;
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    ClientSDKManager::Instance()->ScreenDevice->CurrentResolution = {w, h};
    // The game under the popup: white on the right half, black on the left.
    MakeImage("Right", {w * 0.75f, h / 2}, {w / 2, h});
    auto sharp = Draw();
    EXPECT_LT(Brightness(At(*sharp, {w / 2 - 2, h * 0.6f})), 10);
    EXPECT_GT(Brightness(At(*sharp, {w / 2 + 2, h * 0.6f})), 245);

    std::shared_ptr<engine::Texture2D> shot;
    auto* shooter = engine::SceneObject::Create("Shooter")->AddComponent<ScreenBehaviourHelper>();
    shooter->CalcScreenShotWithBlur([&](std::shared_ptr<engine::Texture2D> texture) { shot = std::move(texture); });
    for (int i = 0; i < 5 && !shot; ++i) Draw();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), engine::Screen::Width());
    EXPECT_EQ(shot->Height(), engine::Screen::Height());

    MakeImage("Blurred", {w / 2, h / 2}, {w, h})->SetSprite(TextureHelper::ToSprite(shot));
    MakeImage("Panel", {w / 2, h * 0.2f}, {w / 2, h * 0.15f})->color = {1, 0.5f, 0, 1};
    auto image = Draw();
    auto png = image->EncodeToPng();
    if (std::FILE* f = std::fopen("PopupBlur.png", "wb")) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
    // Far from the edge the halves keep their colours; at the edge they melt into each other.
    EXPECT_LT(Brightness(At(*image, {w * 0.1f, h * 0.6f})), 10);
    EXPECT_GT(Brightness(At(*image, {w * 0.9f, h * 0.6f})), 245);
    for (float dx : {-1.0f, 1.0f}) {
        int b = Brightness(At(*image, {w / 2 + dx, h * 0.6f}));
        EXPECT_GT(b, 30) << dx;
        EXPECT_LT(b, 225) << dx;
    }
    engine::Color32 panel = At(*image, {w / 2, h * 0.2f});
    EXPECT_GT(panel.r, 245);
    EXPECT_NEAR(panel.g, 128, 3);
    EXPECT_LT(panel.b, 10);
}

}  // namespace
