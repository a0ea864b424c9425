#pragma once
// Camera image effects beside the popup blur: a radial motion blur carried from template
// cameras to the cameras the helpers drive, a fade of the camera image over a set time, and a
// second camera that draws one layer again on top.
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/ComponentFields.h"
#include "engine/ImageEffect.h"
#include "engine/Material.h"

class MotionBlurEffects : public engine::ImageEffect {
public:
    // Set in the template ("Custom/Camera/MotionBlur"); null passes the image through.
    std::shared_ptr<engine::Shader> CurShader;
    float IterationNumber = 15;
    float Intensity = 0.125f;
    float OffsetX = 0.5f;
    float OffsetY = 0.5f;
    float QuYu = 0.08f;
    float QuYuIntensity = 0.5f;
    std::string ShaderName;  // the template names the shader

    // Nothing for a null or destroyed source; shares the source's material.
    void Copy(MotionBlurEffects* motionBlur);
    void OnRenderImage(const engine::Texture2D& source, engine::Texture2D& destination) override;
    const std::shared_ptr<engine::Material>& CurMaterial() const { return _curMaterial; }

    static void Fields(engine::FieldTable<MotionBlurEffects>& t) {
        t.Field("ShaderName", &MotionBlurEffects::ShaderName)
            .Field("IterationNumber", &MotionBlurEffects::IterationNumber)
            .Field("Intensity", &MotionBlurEffects::Intensity)
            .Field("OffsetX", &MotionBlurEffects::OffsetX)
            .Field("OffsetY", &MotionBlurEffects::OffsetY)
            .Field("QuYu", &MotionBlurEffects::QuYu)
            .Field("QuYuIntensity", &MotionBlurEffects::QuYuIntensity);
    }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    engine::Material* Material();
    std::shared_ptr<engine::Material> _curMaterial;
};
ENGINE_COMPONENT(MotionBlurEffects);

class CameraFadeRender : public engine::ImageEffect {
public:
    static constexpr float FadeFrom = 1.0f;
    static constexpr float FadeTo = 0.0f;
    static constexpr const char* ShaderName = "Custom/Camera/Fade";

    // The remaining time; above 0 also the speed (-1 / time) and the value back at 1.
    void SetFadeTimeInSeconds(float value);
    float FadeValue() const { return _fadeValue; }
    float LeftTimeInSeconds() const { return _leftTimeInSeconds; }
    void OnRenderImage(const engine::Texture2D& source, engine::Texture2D& destination) override;

    static void Fields(engine::FieldTable<CameraFadeRender>&) {}

protected:
    void Awake() override;
    void Start() override;

private:
    float _fadeSpeed = 0, _fadeValue = 1, _leftTimeInSeconds = 0;
    std::shared_ptr<engine::Material> _material;
    // The frame the value last stepped in: a frame read twice (a capture) fades once.
    long long _steppedFrame = -1;
};
ENGINE_COMPONENT(CameraFadeRender);

class CameraHighlightHelper : public engine::Script {
public:
    static constexpr const char* HighlightCameraName = "CameraHighlight";

    void Play(int highlightLayer, float depth, bool isShowMask);
    void Stop();
    engine::Camera* HighlightCamera() const { return _highlightCamera.Get(); }

    static void Fields(engine::FieldTable<CameraHighlightHelper>&) {}

protected:
    void OnDestroy() override;

private:
    engine::Ref<engine::Camera> _highlightCamera;
};
ENGINE_COMPONENT(CameraHighlightHelper);
