// facepack: draws the tile faces and packs them into the enciphered face bundle.
//   facepack OUT_FILE FONT MAHJONG_TSV
// One PNG per row of the face table ("<MahjongImage>.png" in the bundle): the face's glyph from
// the Mahjong Tiles block of the font, centred on an ivory plate with rounded corners, in dark
// slate, red for the dragons and flowers. The bundle is enciphered like the level files. A row
// whose image name has no glyph, or a font without the glyph, prints the reason and exits 1;
// the output is written whole or not at all.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/AssetBundle.h"
#include "engine/Texture.h"
#include "game/core/FileUtils.h"
#include "game/services/userreport/HalvexUtils.h"

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 160;
constexpr int kCorner = 18;
const engine::Color32 kIvory{0xFF, 0xF8, 0xE7, 0xFF};
const engine::Color32 kSlate{0x2F, 0x3E, 0x4E, 0xFF};
const engine::Color32 kRed{0xC8, 0x32, 0x2B, 0xFF};

int Fail(const std::string& reason) {
    std::fprintf(stderr, "facepack: %s\n", reason.c_str());
    return 1;
}

struct Face {
    char32_t codePoint;
    engine::Color32 ink;
};

// The glyph of a face by its image name: "Mahjong_<Suit>_<n>".
std::optional<Face> FaceOf(const std::string& image) {
    static const std::map<std::string, std::pair<char32_t, int>> suits = {
        // first code point, how many
        {"Feng", {0x1F000, 4}}, {"Jian", {0x1F004, 3}}, {"Wan", {0x1F007, 9}},
        {"Tiao", {0x1F010, 9}}, {"Tong", {0x1F019, 9}}, {"Hua", {0x1F022, 8}},
    };
    const std::string prefix = "Mahjong_";
    if (!image.starts_with(prefix)) return std::nullopt;
    std::size_t sep = image.rfind('_');
    if (sep <= prefix.size()) return std::nullopt;
    auto suit = suits.find(image.substr(prefix.size(), sep - prefix.size()));
    if (suit == suits.end()) return std::nullopt;
    int n = 0;
    try {
        n = std::stoi(image.substr(sep + 1));
    } catch (...) {
        return std::nullopt;
    }
    if (n < 1 || n > suit->second.second) return std::nullopt;
    bool red = suit->first == "Jian" || suit->first == "Hua";
    return Face{suit->second.first + static_cast<char32_t>(n - 1), red ? kRed : kSlate};
}

// Inside the plate's rounded rectangle, with a soft edge of one pixel.
float PlateCoverage(int x, int y) {
    float cx = std::clamp(static_cast<float>(x) + 0.5f, static_cast<float>(kCorner), static_cast<float>(kWidth - kCorner));
    float cy = std::clamp(static_cast<float>(y) + 0.5f, static_cast<float>(kCorner), static_cast<float>(kHeight - kCorner));
    float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
    return std::clamp(static_cast<float>(kCorner) - d, 0.0f, 1.0f);
}

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
}

std::optional<engine::Bytes> DrawFace(FT_Face font, const Face& face, std::string& error) {
    FT_UInt glyph = FT_Get_Char_Index(font, face.codePoint);
    if (glyph == 0) {
        error = "the font has no glyph U+" + [&] {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(face.codePoint));
            return std::string(hex);
        }();
        return std::nullopt;
    }
    FT_Set_Pixel_Sizes(font, 0, kHeight * 3 / 4);
    if (FT_Load_Glyph(font, glyph, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(font->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        error = "the glyph does not render";
        return std::nullopt;
    }
    // The glyph is scaled again so that its box fills most of the plate, whatever the font's
    // metrics.
    const FT_Bitmap& bitmap = font->glyph->bitmap;
    int bw = static_cast<int>(bitmap.width), bh = static_cast<int>(bitmap.rows);
    if (bw == 0 || bh == 0) {
        error = "the glyph is empty";
        return std::nullopt;
    }
    float scale = std::min(static_cast<float>(kWidth) * 0.86f / static_cast<float>(bw),
                           static_cast<float>(kHeight) * 0.86f / static_cast<float>(bh));
    float ox = (static_cast<float>(kWidth) - static_cast<float>(bw) * scale) / 2.0f;
    float oy = (static_cast<float>(kHeight) - static_cast<float>(bh) * scale) / 2.0f;
    auto inkAt = [&](float gx, float gy) {  // bilinear sample of the glyph's coverage, 0..1
        gx -= 0.5f;
        gy -= 0.5f;
        int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
        float fx = gx - static_cast<float>(x0), fy = gy - static_cast<float>(y0);
        auto at = [&](int x, int y) -> float {
            if (x < 0 || y < 0 || x >= bw || y >= bh) return 0.0f;
            return static_cast<float>(bitmap.buffer[y * bitmap.pitch + x]) / 255.0f;
        };
        return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) + (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
    };

    engine::Texture2D texture("face", kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            float plate = PlateCoverage(x, y);
            float ink = inkAt((static_cast<float>(x) + 0.5f - ox) / scale, (static_cast<float>(y) + 0.5f - oy) / scale);
            engine::Color32 c{Mix(kIvory.r, face.ink.r, ink), Mix(kIvory.g, face.ink.g, ink), Mix(kIvory.b, face.ink.b, ink),
                              static_cast<std::uint8_t>(std::lround(255.0f * plate))};
            // Texture rows count from the bottom; the glyph's from the top.
            texture.SetPixel(x, kHeight - 1 - y, c);
        }
    }
    engine::Bytes png = texture.EncodeToPng();
    if (png.empty()) {
        error = "the PNG does not encode";
        return std::nullopt;
    }
    return png;
}

}  // namespace

int Run(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: facepack OUT_FILE FONT MAHJONG_TSV\n");
        return 2;
    }
    const std::string out = argv[1], fontPath = argv[2], tablePath = argv[3];
    auto lines = FileUtils::ReadAllLines(tablePath);
    if (!lines) return Fail("cannot read " + tablePath);

    FT_Library library = nullptr;
    FT_Face font = nullptr;
    if (FT_Init_FreeType(&library) != 0) return Fail("FreeType does not start");
    if (FT_New_Face(library, fontPath.c_str(), 0, &font) != 0) return Fail("cannot read the font " + fontPath);

    std::vector<std::pair<std::string, engine::Bytes>> files;
    int result = 0;
    for (const std::string& line : *lines) {
        if (line.empty()) continue;
        std::size_t a = line.find('\t');
        std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos) {
            result = Fail(tablePath + ": a row without an image name: " + line);
            break;
        }
        std::string image = line.substr(a + 1, b - a - 1);
        auto face = FaceOf(image);
        if (!face) {
            result = Fail(tablePath + ": no tile glyph for the image " + image);
            break;
        }
        std::string error;
        auto png = DrawFace(font, *face, error);
        if (!png) {
            result = Fail(image + ": " + error);
            break;
        }
        files.emplace_back(image + ".png", std::move(*png));
    }
    FT_Done_Face(font);
    FT_Done_FreeType(library);
    if (result != 0) return result;
    if (files.empty()) return Fail(tablePath + " has no rows");

    engine::Bytes bundle = engine::AssetBundle::Build(files);
    auto cipher = ThirdInnerSdk::Base::HalvexUtils::getAnotherByte(bundle);
    if (!cipher) return Fail("the bundle does not encipher");
    FileUtils::WriteAllBytes(out, *cipher);
    return 0;
}

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
