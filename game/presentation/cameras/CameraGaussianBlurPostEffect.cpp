/*
 * Blurs the rendered image by shrinking it into a temporary texture, running two material passes
 * over it repeatedly, and drawing the result to the destination. The settings live twice: Start
 * copies them into the ChangeValue fields, and Update copies those back each frame.
 */
#include "game/presentation/cameras/CameraGaussianBlurPostEffect.h"

#include <algorithm>

#include "engine/Graphics.h"
#include "engine/Material.h"
#include "engine/Texture.h"

// Lasts only when called before Start; later, Update overwrites these three from the ChangeValue
// fields.
void CameraGaussianBlurPostEffect::SetParam(int downSampleNum, float blurSpreadSize, int blurIterations) {
    DownSampleNum = downSampleNum;
    BlurSpreadSize = blurSpreadSize;
    BlurIterations = blurIterations;
}

// Found at once, so the frame it is added in is drawn blurred already.
void CameraGaussianBlurPostEffect::Awake() { CurrentShader = engine::Shader::Find(ShaderName); }

void CameraGaussianBlurPostEffect::Start() {
    ChangeValue = DownSampleNum;
    ChangeValue2 = BlurSpreadSize;
    ChangeValue3 = BlurIterations;
}

void CameraGaussianBlurPostEffect::Update() {
    DownSampleNum = ChangeValue;
    BlurSpreadSize = ChangeValue2;
    BlurIterations = ChangeValue3;
}

// The next OnRenderImage builds the material again when it finds none.
void CameraGaussianBlurPostEffect::OnDisable() { _currentMaterial.reset(); }

void CameraGaussianBlurPostEffect::OnRenderImage(const engine::Texture2D& source, engine::Texture2D& destination) {
    if (!CurrentShader) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    if (!_currentMaterial) _currentMaterial = std::make_shared<engine::Material>("GaussianBlur", CurrentShader);
    // A count outside 0..16 (the override file is writable) would shift out of range.
    const int shift = std::clamp(DownSampleNum, 0, 16);
    // With a shift of 2, f is 0.25 and a 1920 pixel width becomes 480; a spread of 3 then gives
    // 0.75.
    const float f = 1.0f / static_cast<float>(1 << shift);
    _currentMaterial->SetFloat("_DownSampleValue", f * BlurSpreadSize);
    const int w = std::max(1, source.Width() >> shift), h = std::max(1, source.Height() >> shift);
    auto a = engine::Graphics::GetTemporary(w, h, source.Format());
    engine::Graphics::Blit(source, *a, _currentMaterial.get(), 0);
    // The value grows by 1 each round: 0.75, 1.75, 2.75. Every round ends with one live temporary,
    // in a; with no rounds, just the shrunken image is drawn.
    for (int i = 0; i < BlurIterations; ++i) {
        _currentMaterial->SetFloat("_DownSampleValue", f * BlurSpreadSize + static_cast<float>(i));
        auto b = engine::Graphics::GetTemporary(w, h, source.Format());
        engine::Graphics::Blit(*a, *b, _currentMaterial.get(), 1);
        engine::Graphics::ReleaseTemporary(a);
        a = engine::Graphics::GetTemporary(w, h, source.Format());
        engine::Graphics::Blit(*b, *a, _currentMaterial.get(), 2);
        engine::Graphics::ReleaseTemporary(b);
    }
    engine::Graphics::Blit(*a, destination);
    engine::Graphics::ReleaseTemporary(a);
}
