#include "game/presentation/cameras/CameraGaussianBlurPostEffect.h"

#include <algorithm>

#include "engine/Material.h"
#include "engine/Texture.h"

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

void CameraGaussianBlurPostEffect::OnDisable() { _currentMaterial.reset(); }

void CameraGaussianBlurPostEffect::OnRenderImage(const engine::Texture2D& source, engine::Texture2D& destination) {
    if (!CurrentShader) {
        destination.SetPixels(source.Pixels());
        return;
    }
    if (!_currentMaterial) _currentMaterial = std::make_shared<engine::Material>("GaussianBlur", CurrentShader);
    const float f = 1.0f / static_cast<float>(1 << std::clamp(DownSampleNum, 0, 16));
    _currentMaterial->SetFloat("_DownSampleValue", f * BlurSpreadSize);
    engine::GaussianBlur(source, destination, DownSampleNum, BlurSpreadSize, BlurIterations);
}
