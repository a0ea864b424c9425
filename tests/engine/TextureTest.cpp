/*
 * Exercises textures on the CPU side: sampling, block access, reading back the drawn frame, PNG
 * decoding on demand, and sprites cut from a texture. Pixels are addressed from the lower-left
 * corner, and most tests write colours that encode their own position, so a shifted or swapped
 * read shows up as a wrong value. The frame test must set the resolution and paint the capture
 * source before the step that draws it. The PNG test walks one texture through unread, decoded,
 * released and written states.
 */
#include "engine/Texture.h"

#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/ScreenCapture.h"
#include "tests/support/TestWorld.h"

using engine::Color;
using engine::Color32;
using engine::Texture2D;

namespace {

class TextureTest : public WorldTest {};

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// In a texture of 2 by 2 the texel centres lie at 0.25 and 0.75. At (0.5, 0.25) the sample is
// halfway between the two lower texels, so red is (0 + 1) / 2. At (0.5, 0.5) it is the mean of
// four: red 2/4, green 2/4, alpha 3/4. Coordinates outside the texture take the nearest edge
// texel.
TEST_F(TextureTest, BilinearSamplesBetweenTexelCentresAndClampsAtTheEdges) {
    Texture2D t("t", 2, 2);
    t.SetPixel(0, 0, {0, 0, 0, 255});
    t.SetPixel(1, 0, {255, 0, 0, 255});
    t.SetPixel(0, 1, {0, 255, 0, 255});
    t.SetPixel(1, 1, {255, 255, 0, 0});
    ExpectColor(t.GetPixelBilinear(0, 0), Color(0, 0, 0, 1));          // the corner texel, clamped
    ExpectColor(t.GetPixelBilinear(0.25f, 0.25f), Color(0, 0, 0, 1));  // its centre
    ExpectColor(t.GetPixelBilinear(0.5f, 0.25f), Color(0.5f, 0, 0, 1));
    ExpectColor(t.GetPixelBilinear(0.5f, 0.5f), Color(0.5f, 0.5f, 0, 0.75f));
    ExpectColor(t.GetPixelBilinear(2, 2), Color(1, 1, 0, 0));
}

TEST_F(TextureTest, BlocksAndFormats) {
    Texture2D rgb("rgb", 3, 2, engine::TextureFormat::RGB24);
    rgb.SetPixel(1, 1, {10, 20, 30, 40});
    EXPECT_EQ(rgb.GetPixel(1, 1), (Color32{10, 20, 30, 255}));  // no alpha kept
    // A texture of 3 by 2 needs six colours; five are refused.
    EXPECT_FALSE(rgb.SetPixels(std::vector<Color32>(5)));
    // The block still has 2 * 2 entries although its upper row lies outside. Its first entry is
    // the lower-left one, texel (1, 1).
    std::vector<Color32> block = rgb.GetPixels(1, 1, 2, 2);  // half of it above the texture
    ASSERT_EQ(block.size(), 4u);
    EXPECT_EQ(block[0], (Color32{10, 20, 30, 255}));

    Texture2D copy("copy", 2, 2);
    copy.SetPixels(0, 0, 2, 2, block);
    EXPECT_EQ(copy.GetPixel(0, 0), (Color32{10, 20, 30, 255}));
    // Read after SetPixels, so the difference of one is due to Apply alone.
    int before = copy.Version();
    copy.Apply();
    EXPECT_EQ(copy.Version(), before + 1);
}

TEST_F(TextureTest, ReadPixelsTakesTheDrawnFrameClippedToIt) {
    engine::Screen::SetResolution(4, 2, false);
    auto source = engine::ScreenCapture::Source();
    ASSERT_EQ(source->Width(), 4);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) source->SetPixel(x, y, {static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y), 0, 255});
    Runtime().Step(0.02f);

    // Asked for more than the frame holds: the rest of the texture stays as it was.
    Texture2D shot("shot", 6, 3, engine::TextureFormat::RGB24);
    shot.SetPixel(5, 2, {1, 1, 1, 255});
    shot.ReadPixels(engine::Rect(0, 0, 6, 3), 0, 0);
    // Column 3 of row 1 was painted as (30, 1, 0).
    EXPECT_EQ(shot.GetPixel(3, 1), (Color32{30, 1, 0, 255}));
    EXPECT_EQ(shot.GetPixel(5, 2), (Color32{1, 1, 1, 255}));

    Texture2D part("part", 2, 1);
    // The source corner (2, 1) lands at (0, 0) of the target, so columns 2 and 3 give red 20 and
    // 30.
    part.ReadPixels(engine::Rect(2, 1, 2, 1), 0, 0);
    EXPECT_EQ(part.GetPixel(0, 0), (Color32{20, 1, 0, 255}));
    EXPECT_EQ(part.GetPixel(1, 0), (Color32{30, 1, 0, 255}));
}

// A texture read from a PNG decodes it when first read and can let the pixels go once the
// renderer holds them; what it reads afterwards is the same.
TEST_F(TextureTest, APngTextureDecodesWhenReadAndLetsItsPixelsGoUntilWritten) {
    Texture2D source("source", 3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) source.SetPixel(x, y, {static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(100 + y), 7, 200});
    const engine::Bytes png = source.EncodeToPng();

    auto texture = Texture2D::FromPng("lazy", png);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 3);
    // The width is already known here, yet no pixels are held: the size comes from the PNG header
    // alone.
    EXPECT_FALSE(texture->HoldsPixels());
    EXPECT_EQ(texture->GetPixel(2, 1), (Color32{20, 101, 7, 200}));
    EXPECT_TRUE(texture->ReleasePixels());
    EXPECT_FALSE(texture->HoldsPixels());
    // Reading after the release decodes the PNG again, and the result must match the source pixel
    // for pixel.
    EXPECT_EQ(texture->Pixels(), source.Pixels());
    // Written pixels are no longer the file's: they stay.
    texture->SetPixel(0, 0, {1, 2, 3, 4});
    EXPECT_FALSE(texture->ReleasePixels());
    EXPECT_EQ(texture->GetPixel(0, 0), (Color32{1, 2, 3, 4}));
    // A texture made in memory has no PNG to decode again, so its pixels must not be let go.
    EXPECT_FALSE(Texture2D("made", 2, 2).ReleasePixels());

    // A header that holds and a body that does not: an error once, and the texture reads black.
    engine::Bytes damaged = png;
    const std::string text(png.begin(), png.end());
    const std::size_t data = text.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    // Flips bits in the six bytes after the chunk name, which are compressed image data. The
    // header in front stays whole, so FromPng still succeeds and the fault shows only on the first
    // read.
    for (std::size_t i = data + 4; i < data + 10; ++i) damaged[i] ^= 0x5a;
    auto broken = Texture2D::FromPng("broken", damaged);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->GetPixel(1, 1), (Color32{0, 0, 0, 255}));
    // A second read gives the same black without trying and logging again; the count below stays
    // at 1.
    EXPECT_EQ(broken->GetPixel(2, 0), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(log.Count(engine::LogType::Error, "Texture2D: cannot decode broken"), 1);
    EXPECT_FALSE(Texture2D::FromPng("nothing", engine::Bytes{1, 2, 3}));
    // DecodePng needs the pixels at once, so it refuses the damaged data that FromPng accepted.
    EXPECT_FALSE(Texture2D::DecodePng("half", damaged));
}

TEST_F(TextureTest, SpritesFromTextures) {
    auto texture = std::make_shared<Texture2D>("t", 8, 4);
    auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 8, 4), {0, 0});
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetTexture(), texture);
    EXPECT_EQ(sprite->GetRect(), engine::Rect(0, 0, 8, 4));
    EXPECT_EQ(sprite->Pivot(), (engine::Vector2{0, 0}));
    EXPECT_FALSE(engine::Sprite::Create(nullptr, engine::Rect(0, 0, 1, 1), {0, 0}));
    // The rectangle would reach from 4 to 12 in a texture 8 wide.
    EXPECT_FALSE(engine::Sprite::Create(texture, engine::Rect(4, 0, 8, 4), {0, 0}));
}

}  // namespace
