#pragma once
// The down-sampled, iterated blur on a camera's image (the popup background). The three
// settings have class-wide copies: the last one started sets the values of all.
#include <memory>

#include "engine/ComponentFields.h"
#include "engine/ImageEffect.h"

namespace engine {
class Material;
class Shader;
}  // namespace engine

class CameraGaussianBlurPostEffect : public engine::ImageEffect {
public:
    static constexpr const char* ShaderName = "Camera/Gaussian Blur";
    static inline int ChangeValue = 0;
    static inline float ChangeValue2 = 1.5f;
    static inline int ChangeValue3 = 1;

    int DownSampleNum = 0;
    float BlurSpreadSize = 1.5f;
    int BlurIterations = 1;
    // Null: the image passes through unchanged.
    std::shared_ptr<engine::Shader> CurrentShader;

    void SetParam(int downSampleNum, float blurSpreadSize, int blurIterations);
    void OnRenderImage(const engine::Texture2D& source, engine::Texture2D& destination) override;

    static void Fields(engine::FieldTable<CameraGaussianBlurPostEffect>& t) {
        t.Field("DownSampleNum", &CameraGaussianBlurPostEffect::DownSampleNum)
            .Field("BlurSpreadSize", &CameraGaussianBlurPostEffect::BlurSpreadSize)
            .Field("BlurIterations", &CameraGaussianBlurPostEffect::BlurIterations);
    }
    static void ResetForTests() {
        ChangeValue = 0;
        ChangeValue2 = 1.5f;
        ChangeValue3 = 1;
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    std::shared_ptr<engine::Material> _currentMaterial;
};
ENGINE_COMPONENT(CameraGaussianBlurPostEffect);
