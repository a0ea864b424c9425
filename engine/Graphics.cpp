/*
 * Runs image passes pixel by pixel on the CPU and can keep a list of them. Blit notes the call
 * while a recording runs, turns down empty images, picks a kernel by shader name and then applies
 * the destination. The kernels map each destination pixel to a place in the source and sample it
 * there, with shortcuts where the sizes match. The recording and the count of temporaries live in
 * one state, created on first use.
 */
#include "engine/Graphics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Material.h"

namespace engine {
namespace {

struct State {
    bool recording = false;
    std::vector<Graphics::BlitCall> calls;
    int temporaries = 0;
};

State& Get() {
    static State s;
    return s;
}

// The weights add up to 1 (2 * 0.0205 + 2 * 0.0855 + 2 * 0.232 + 0.324), so a blur leaves an even
// colour as bright as it was.
constexpr std::array<float, 7> kWeights{0.0205f, 0.0855f, 0.232f, 0.324f, 0.232f, 0.0855f, 0.0205f};

Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// Bilinear at a position in source texels (texel centres at whole numbers), clamped.
Color At(const Texture2D& s, float x, float y) {
    return s.GetPixelBilinear((x + 0.5f) / static_cast<float>(s.Width()), (y + 0.5f) / static_cast<float>(s.Height()));
}

template <class F>
void EachPixel(Texture2D& d, F&& f) {
    // The results go to a buffer of their own and reach the destination only when every pixel is
    // done, so a kernel whose source is also its destination still reads unchanged pixels.
    std::vector<Color32> out(static_cast<std::size_t>(d.Width()) * static_cast<std::size_t>(d.Height()));
    for (int y = 0; y < d.Height(); ++y)
        for (int x = 0; x < d.Width(); ++x) out[static_cast<std::size_t>(y) * d.Width() + x] = f(x, y);
    d.SetPixels(out);
}

// Where a destination pixel's centre falls in the source, in source texels.
float SourceCoord(int i, int destinationSize, int sourceSize) {
    // The half steps line up pixel centres, not corners. From 4 texels to 2, pixel 0 gives 0.5 * 4
    // / 2 - 0.5 = 0.5, midway between texels 0 and 1.
    return (static_cast<float>(i) + 0.5f) * static_cast<float>(sourceSize) / static_cast<float>(destinationSize) - 0.5f;
}

void Copy(const Texture2D& s, Texture2D& d) {
    // Equal size and format need no sampling. If only the format differs, the pixels go through
    // colours, with each coordinate on a texel centre.
    if (s.Width() == d.Width() && s.Height() == d.Height() && s.Format() == d.Format()) {
        d.SetPixels(s.Pixels());
        return;
    }
    EachPixel(d, [&](int x, int y) { return Color32(At(s, SourceCoord(x, d.Width(), s.Width()), SourceCoord(y, d.Height(), s.Height()))); });
}

void BlurPass(const Texture2D& s, Texture2D& d, bool horizontal, float offset) {
    EachPixel(d, [&](int x, int y) {
        const float sx = SourceCoord(x, d.Width(), s.Width()), sy = SourceCoord(y, d.Height(), s.Height());
        Color sum(0, 0, 0, 0);
        for (int k = -3; k <= 3; ++k) {
            const float o = offset * static_cast<float>(k);
            sum = Add(sum, Scale(horizontal ? At(s, sx + o, sy) : At(s, sx, sy + o), kWeights[static_cast<std::size_t>(k + 3)]));
        }
        return Color32(sum);
    });
}

void Fade(const Texture2D& s, Texture2D& d, float fade) {
    fade = std::clamp(fade, 0.0f, 1.0f);
    // Alpha stays as it is; only the colour darkens.
    auto faded = [fade](Color c) { return Color32(Color(c.r * fade, c.g * fade, c.b * fade, c.a)); };
    if (s.Width() == d.Width() && s.Height() == d.Height()) {
        // A camera's fade runs on every frame at the screen's size: texel by texel, no sampling.
        std::vector<Color32> out(s.Pixels().size());
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = faded(s.Pixels()[i]);
        d.SetPixels(out);
        return;
    }
    EachPixel(d, [&](int x, int y) {
        return faded(At(s, SourceCoord(x, d.Width(), s.Width()), SourceCoord(y, d.Height(), s.Height())));
    });
}

void MotionBlur(const Texture2D& s, Texture2D& d, const Material& m) {
    // At least one tap, since the sum is divided by the count; the upper bound limits the cost per
    // pixel.
    const int taps = std::clamp(static_cast<int>(m.GetFloat("IterationNumber")), 1, 64);
    const float intensity = m.GetFloat("Intensity"), cx = m.GetFloat("OffsetX"), cy = m.GetFloat("OffsetY");
    const float radius = m.GetFloat("QuYu"), edge = m.GetFloat("QuYuIntensity");
    EachPixel(d, [&](int x, int y) {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(d.Width());
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(d.Height());
        const float du = u - cx, dv = v - cy;
        const float distance = std::sqrt(du * du + dv * dv);
        if (distance <= radius) return Color32(s.GetPixelBilinear(u, v));
        const float strength = edge + (distance - radius);
        Color sum(0, 0, 0, 0);
        for (int k = 0; k < taps; ++k) {
            // Tap 0 is the pixel itself and the last stops one step short of the full reach: 4
            // taps lie at 0, 0.25, 0.5 and 0.75 of intensity times strength. A step of 1 would
            // land on the centre.
            const float step = intensity * strength * static_cast<float>(k) / static_cast<float>(taps);
            sum = Add(sum, s.GetPixelBilinear(u - du * step, v - dv * step));
        }
        return Color32(Scale(sum, 1.0f / static_cast<float>(taps)));
    });
}

}  // namespace

void Graphics::Blit(const Texture2D& source, Texture2D& destination) { Blit(source, destination, nullptr, -1); }

void Graphics::Blit(const Texture2D& source, Texture2D& destination, const Material* material, int pass) {
    State& st = Get();
    const std::string shader = material && material->GetShader() ? material->GetShader()->Name() : std::string();
    // Recorded ahead of the size check, so a call with an empty image still shows up in the list.
    if (st.recording)
        st.calls.push_back(BlitCall{shader, pass, source.Width(), source.Height(), destination.Width(), destination.Height(),
                                    material ? material->Floats() : std::map<std::string, float>{}});
    if (source.Width() <= 0 || source.Height() <= 0 || destination.Width() <= 0 || destination.Height() <= 0) return;
    // A shader name that isn't empty implies a material, so these branches use the pointer without
    // a check.
    if (shader == "Camera/Gaussian Blur" && (pass == 1 || pass == 2)) {
        BlurPass(source, destination, pass == 1, material->GetFloat("_DownSampleValue"));
    } else if (shader == "Custom/Camera/Fade") {
        Fade(source, destination, material->GetFloat("_Fade"));
    } else if (shader == "Custom/Camera/MotionBlur") {
        MotionBlur(source, destination, *material);
    } else {
        Copy(source, destination);
    }
    destination.Apply();
}

std::shared_ptr<Texture2D> Graphics::GetTemporary(int width, int height, TextureFormat format) {
    ++Get().temporaries;
    // Sizes below 1 become 1, so halving a small image again and again never asks for an empty
    // one.
    return std::make_shared<Texture2D>("TempBuffer", std::max(1, width), std::max(1, height), format);
}

void Graphics::ReleaseTemporary(std::shared_ptr<Texture2D>& texture) {
    // An empty pointer is not counted, and the caller's pointer is emptied below, so a second
    // release through the same variable changes nothing.
    if (!texture) return;
    --Get().temporaries;
    texture.reset();
}

int Graphics::TemporaryCount() { return Get().temporaries; }

void Graphics::StartRecording() {
    Get().recording = true;
    Get().calls.clear();
}

std::vector<Graphics::BlitCall> Graphics::StopRecording() {
    Get().recording = false;
    // Hands the list over without copying it; StartRecording clears the list before the next run.
    return std::move(Get().calls);
}

const std::vector<Graphics::BlitCall>& Graphics::Recorded() { return Get().calls; }

// The count of temporaries restarts too, so releasing a texture taken before the reset would bring
// it below zero.
void Graphics::ResetForTests() { Get() = State{}; }

}  // namespace engine
