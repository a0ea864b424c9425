// Camera image effects drawn on the screen by the window renderer: a fade darkens the drawn
// frames over its time, and the popup blur's frame shows blurred on screen too.
#include <cstdio>

#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "game/presentation/cameras/CameraGaussianBlurPostEffect.h"
#include "game/presentation/cameras/CameraPostEffects.h"
#include "tests/engine/window/WindowFixture.h"

namespace {

// Mean of the three colour channels, alpha left out, by integer division: white gives 255, (10,
// 10, 11) gives 10.
int Brightness(engine::Color32 c) { return (c.r + c.g + c.b) / 3; }

void Save(const engine::Texture2D& image, const char* file) {
    auto png = image.EncodeToPng();
    if (std::FILE* f = std::fopen(file, "wb")) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
}

// Each test compares frames of one still scene, a white half beside a black one, so a change in a
// sampled pixel comes from the effect added to the camera's object.
class CameraEffectsDrawTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        engine::Time::SetMaximumDeltaTime(10);
        camera = engine::SceneObject::Create("SceneCamera")->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
        w = static_cast<float>(engine::Screen::Width());
        h = static_cast<float>(engine::Screen::Height());
        // White on the right half, black on the left.
        MakeImage("Right", {w * 0.75f, h / 2}, {w / 2, h});
    }
    engine::Camera* camera = nullptr;
    float w = 0, h = 0;
};

TEST_F(CameraEffectsDrawTest, AFadeDarkensTheScreenOverItsTime) {
    auto before = Draw();
    // The white image is w / 2 wide around 0.75 w, so it spans w / 2 to w, and 0.9 w lies well
    // inside it. The reference is taken before the fade is added.
    const int full = Brightness(At(*before, {w * 0.9f, h / 2}));
    ASSERT_GT(full, 245);
    auto* fade = camera->GetSceneObject()->AddComponent<CameraFadeRender>();
    fade->SetFadeTimeInSeconds(1);
    std::vector<int> seen;
    std::shared_ptr<engine::Texture2D> half;
    for (int i = 0; i < 6; ++i) {
        auto image = Draw();
        seen.push_back(Brightness(At(*image, {w * 0.9f, h / 2})));
        if (i == 2) half = image;
    }
    Save(*half, "CameraFadeHalfWay.png");
    // Frames of 1/60 s, as the fixture steps them: the value falls by a sixtieth a frame.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i], seen[i - 1]) << i;
    EXPECT_LT(seen[2], full);
    EXPECT_TRUE(fade->IsEnabled());
    // With the six frames above this makes 76, past the 60 that a one-second fade lasts, so the
    // component must have disabled itself by now.
    for (int i = 0; i < 70; ++i) Draw();
    EXPECT_FALSE(fade->IsEnabled());
    auto after = Draw();
    EXPECT_GT(Brightness(At(*after, {w * 0.9f, h / 2})), 245) << "an ended fade draws the plain frame";
}

TEST_F(CameraEffectsDrawTest, TheBlurFrameShowsBlurredOnScreen) {
    auto sharp = Draw();
    EXPECT_LT(Brightness(At(*sharp, {w / 2 - 2, h * 0.6f})), 10);
    auto* blur = camera->GetSceneObject()->AddComponent<CameraGaussianBlurPostEffect>();
    blur->SetParam(1, 3, 2);
    auto blurred = Draw();
    Save(*blurred, "CameraBlurOnScreen.png");
    EXPECT_LT(Brightness(At(*blurred, {w * 0.1f, h * 0.6f})), 10);
    EXPECT_GT(Brightness(At(*blurred, {w * 0.9f, h * 0.6f})), 245);
    // Two pixels either side of the edge must be grey, black and white mixed, while the samples at
    // 0.1 w and 0.9 w above stay pure: the blur has to act at the edge without washing out the
    // whole frame.
    for (float dx : {-2.0f, 2.0f}) {
        const int b = Brightness(At(*blurred, {w / 2 + dx, h * 0.6f}));
        EXPECT_GT(b, 30) << dx;
        EXPECT_LT(b, 225) << dx;
    }
    blur->SetEnabled(false);
    auto again = Draw();
    EXPECT_LT(Brightness(At(*again, {w / 2 - 2, h * 0.6f})), 10) << "sharp once the blur is off";
}

}  // namespace
