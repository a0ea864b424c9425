/*
 * Blurs a texture on the CPU: the source is sampled into a small float image, which is blurred in
 * alternating horizontal and vertical passes and then stretched over the destination. Splitting
 * the blur by axis costs fourteen samples a texel for each iteration instead of forty-nine. The
 * source is read completely before the first destination pixel is written.
 */
#include "engine/ImageEffect.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/Texture.h"

namespace engine {
namespace {

// The weights add up to 1, so a flat colour keeps its brightness however many passes run.
constexpr std::array<float, 7> kWeights{0.0205f, 0.0855f, 0.232f, 0.324f, 0.232f, 0.0855f, 0.0205f};

// The blur's working image: floats, so the passes do not round between them.
struct FloatImage {
    int width, height;
    std::vector<Color> pixels;
    FloatImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}
    Color& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Color& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // Bilinear at a position in texels (texel centres at whole numbers), clamped.
    Color Sample(float x, float y) const {
        // Clamping comes before the cast, so the indices stay inside the image and taps beyond an
        // edge repeat the edge texel. At x = 2.25 the result is three quarters of texel 2 and one
        // quarter of texel 3.
        x = std::clamp(x, 0.0f, static_cast<float>(width - 1));
        y = std::clamp(y, 0.0f, static_cast<float>(height - 1));
        int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
        int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
        float tx = x - static_cast<float>(x0), ty = y - static_cast<float>(y0);
        return Mix(Mix(At(x0, y0), At(x1, y0), tx), Mix(At(x0, y1), At(x1, y1), tx), ty);
    }
    static Color Mix(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// Writes to a new image because each texel still needs its neighbours' unblurred values.
FloatImage Pass(const FloatImage& in, bool horizontal, float offset) {
    FloatImage out(in.width, in.height);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            Color sum(0, 0, 0, 0);
            for (int k = -3; k <= 3; ++k) {
                float d = offset * static_cast<float>(k);
                Color c = horizontal ? in.Sample(static_cast<float>(x) + d, static_cast<float>(y))
                                     : in.Sample(static_cast<float>(x), static_cast<float>(y) + d);
                float w = kWeights[static_cast<std::size_t>(k + 3)];
                sum = {sum.r + c.r * w, sum.g + c.g * w, sum.b + c.b * w, sum.a + c.a * w};
            }
            out.At(x, y) = sum;
        }
    return out;
}

}  // namespace

void GaussianBlur(const Texture2D& source, Texture2D& destination, int downSampleNum, float spread, int iterations) {
    if (source.Width() == 0 || source.Height() == 0 || destination.Width() == 0 || destination.Height() == 0) return;
    // Bounds the shift counts used below; the size itself never falls under one texel.
    downSampleNum = std::clamp(downSampleNum, 0, 16);
    const int w = std::max(1, source.Width() >> downSampleNum), h = std::max(1, source.Height() >> downSampleNum);
    const float f = 1.0f / static_cast<float>(1 << downSampleNum);
    FloatImage a(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            a.At(x, y) = source.GetPixelBilinear((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                                 (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
    for (int i = 0; i < iterations; ++i) {
        // The spacing widens by one texel each round: with a shift of 1 and a spread of 3 it is
        // 1.5, then 2.5. With no iterations only the resampling remains.
        const float offset = f * spread + static_cast<float>(i);
        a = Pass(Pass(a, true, offset), false, offset);
    }
    const float sx = static_cast<float>(w) / static_cast<float>(destination.Width());
    const float sy = static_cast<float>(h) / static_cast<float>(destination.Height());
    // The half-pixel terms line up pixel centres: going from 4 texels to 8 pixels, pixel 3 samples
    // 3.5 * 0.5 - 0.5 = 1.25.
    for (int y = 0; y < destination.Height(); ++y)
        for (int x = 0; x < destination.Width(); ++x)
            destination.SetPixel(x, y, a.Sample((static_cast<float>(x) + 0.5f) * sx - 0.5f, (static_cast<float>(y) + 0.5f) * sy - 0.5f));
}

}  // namespace engine
