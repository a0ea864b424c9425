#include "engine/ImageEffect.h"

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/ScreenCapture.h"
#include "engine/Texture.h"
#include "tests/support/TestWorld.h"

using engine::Color32;
using engine::Texture2D;

namespace {

class ImageEffectTest : public WorldTest {};

Color32 Grey(std::uint8_t v) { return {v, v, v, 255}; }

TEST_F(ImageEffectTest, BlurOfKnownImagesMatchesHandValues) {
    // One white texel in a row of seven: the row becomes the kernel; one row high, the
    // vertical pass keeps it.
    Texture2D line("line", 7, 1);
    for (int x = 0; x < 7; ++x) line.SetPixel(x, 0, Grey(x == 3 ? 255 : 0));
    Texture2D out("out", 7, 1);
    engine::GaussianBlur(line, out, 0, 1, 1);
    const std::uint8_t expected[7] = {5, 22, 59, 83, 59, 22, 5};  // 255 x the weights, rounded
    for (int x = 0; x < 7; ++x) EXPECT_EQ(out.GetPixel(x, 0), Grey(expected[x])) << x;

    // Down-sampled once: a 4 x 4 image, black left half, white right half, becomes 2 x 2 of
    // 0 and 1; taps half a texel apart give 0.222 and 0.778; drawn back at 4 x 4 the columns
    // read 0.222, 0.361, 0.639, 0.778.
    Texture2D halves("halves", 4, 4);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) halves.SetPixel(x, y, Grey(x < 2 ? 0 : 255));
    Texture2D big("big", 4, 4);
    engine::GaussianBlur(halves, big, 1, 1, 1);
    const std::uint8_t columns[4] = {57, 92, 163, 198};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_EQ(big.GetPixel(x, y), Grey(columns[x])) << x << "," << y;
}

class HalfBright : public engine::ImageEffect {
public:
    void OnRenderImage(const Texture2D& source, Texture2D& destination) override {
        for (int y = 0; y < source.Height(); ++y)
            for (int x = 0; x < source.Width(); ++x) {
                Color32 c = source.GetPixel(x, y);
                destination.SetPixel(x, y, {static_cast<std::uint8_t>(c.r / 2), static_cast<std::uint8_t>(c.g / 2),
                                            static_cast<std::uint8_t>(c.b / 2), c.a});
            }
    }
};

TEST_F(ImageEffectTest, TheDrawingStepRunsTheCamerasEffectsOverTheHeadlessFrame) {
    engine::Screen::SetResolution(2, 2, false);
    auto source = engine::ScreenCapture::Source();
    source->SetPixels(std::vector<Color32>(4, Grey(200)));
    auto* cameraObject = engine::SceneObject::Create("Camera");
    cameraObject->AddComponent<engine::Camera>();
    auto* effect = cameraObject->AddComponent<HalfBright>();
    Runtime().Step(0.02f);
    EXPECT_EQ(engine::ScreenCapture::Frame()->GetPixel(1, 1), Grey(100));
    EXPECT_EQ(source->GetPixel(1, 1), Grey(200));  // the picture itself is untouched

    effect->SetEnabled(false);
    Runtime().Step(0.02f);
    EXPECT_EQ(engine::ScreenCapture::Frame()->GetPixel(1, 1), Grey(200));

    // A window host hands its own frame over.
    auto drawn = std::make_shared<Texture2D>("drawn", 1, 1);
    drawn->SetPixel(0, 0, Grey(7));
    engine::ScreenCapture::SetFrameReader([drawn] { return drawn; });
    EXPECT_EQ(engine::ScreenCapture::Frame()->GetPixel(0, 0), Grey(7));
}

}  // namespace
