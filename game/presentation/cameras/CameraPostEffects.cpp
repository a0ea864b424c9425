/*
 * Implements camera add-ons: a motion blur and a timed fade that filter the rendered image through
 * a material, and a helper that draws one layer again with a second camera. Both filters copy the
 * image unchanged when they have no material. The fade advances itself while drawing and switches
 * itself off at the end; the highlight lasts from Play until Stop or destruction.
 */
#include "game/presentation/cameras/CameraPostEffects.h"

#include "engine/Graphics.h"
#include "engine/SceneObject.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/core/CameraHelper.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/TransformHelper.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/screens/UIModel.h"

void MotionBlurEffects::Awake() {
    // A shader assigned beforehand wins over the lookup by name.
    if (!CurShader && !ShaderName.empty()) CurShader = engine::Shader::Find(ShaderName);
}

void MotionBlurEffects::Copy(MotionBlurEffects* motionBlur) {
    if (!engine::IsLive(motionBlur)) return;
    CurShader = motionBlur->CurShader;
    ShaderName = motionBlur->ShaderName;
    IterationNumber = motionBlur->IterationNumber;
    Intensity = motionBlur->Intensity;
    OffsetX = motionBlur->OffsetX;
    OffsetY = motionBlur->OffsetY;
    QuYu = motionBlur->QuYu;
    QuYuIntensity = motionBlur->QuYuIntensity;
    // Called for its side effect: it creates the source's material if needed, so there is one to
    // share on the next line. Sharing works because OnRenderImage writes all its settings before
    // each draw.
    motionBlur->Material();
    _curMaterial = motionBlur->_curMaterial;
}

engine::Material* MotionBlurEffects::Material() {
    // Created on first use and then kept, so a later change of CurShader takes effect only after
    // OnDisable has dropped the material.
    if (!_curMaterial && CurShader) _curMaterial = std::make_shared<engine::Material>("MotionBlur", CurShader);
    return _curMaterial.get();
}

// Releases this component's reference only; a component sharing the material through Copy keeps it
// alive.
void MotionBlurEffects::OnDisable() { _curMaterial.reset(); }

void MotionBlurEffects::OnRenderImage(const engine::Texture2D& source, engine::Texture2D& destination) {
    engine::Material* material = CurShader ? Material() : nullptr;
    if (!material) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    material->SetFloat("IterationNumber", IterationNumber);
    material->SetFloat("Intensity", Intensity);
    material->SetFloat("OffsetX", OffsetX);
    material->SetFloat("OffsetY", OffsetY);
    material->SetFloat("QuYu", QuYu);
    material->SetFloat("QuYuIntensity", QuYuIntensity);
    material->SetVector("_ScreenResolution",
                        {static_cast<float>(source.Width()), static_cast<float>(source.Height()), 0, 0});
    engine::Graphics::Blit(source, destination, material, 0);
}

// Made at once, so the frame it is added in is drawn faded already.
void CameraFadeRender::Awake() {
    if (auto shader = engine::Shader::Find(ShaderName)) _material = std::make_shared<engine::Material>("CameraFade", shader);
}

void CameraFadeRender::Start() { _fadeValue = FadeFrom; }

void CameraFadeRender::SetFadeTimeInSeconds(float value) {
    _leftTimeInSeconds = value;
    if (value > 0) {
        // The speed covers a span of one in the given time: 2 seconds give -0.5 per second. For 0
        // or less, speed and value stay as they were, and the next step with time passing ends the
        // fade.
        _fadeSpeed = -1 / value;
        _fadeValue = FadeFrom;
    }
}

void CameraFadeRender::OnRenderImage(const engine::Texture2D& source, engine::Texture2D& destination) {
    const long long frame = engine::Time::FrameCount();
    // Several images may be rendered in one frame; without this check each would advance the fade
    // again.
    if (frame != _steppedFrame) {
        _steppedFrame = frame;
        const float dt = engine::Time::DeltaTime();
        _fadeValue += dt * _fadeSpeed;
        _leftTimeInSeconds -= dt;
        if (_leftTimeInSeconds < 0) {
            // Sets the exact end value whatever the last step gave. The rest of the method still
            // runs, so this image is drawn with it before the component goes quiet.
            _fadeValue = FadeTo;
            SetEnabled(false);
        }
    }
    if (!_material) {
        engine::Graphics::Blit(source, destination);
        return;
    }
    _material->SetFloat("_Fade", _fadeValue);
    engine::Graphics::Blit(source, destination, _material.get(), 0);
}

void CameraHighlightHelper::Play(int highlightLayer, float depth, bool isShowMask) {
    engine::Camera* own = GetComponent<engine::Camera>();
    if (!own) {
        LogManager::LogError("只能添加到Camera上");
        return;
    }
    // One highlight camera is reused until Stop. The projection settings in this block are copied
    // only at creation, while field of view and pose are refreshed on every Play.
    if (!_highlightCamera) {
        engine::SceneObject* go = engine::SceneObject::Create(HighlightCameraName);
        // A child at zero local pose: its world pose is the camera's.
        go->GetTransform()->SetParent(GetTransform(), false);
        TransformHelper::Reset(go->GetTransform());
        _highlightCamera = go->AddComponent<engine::Camera>();
        engine::Camera* h = _highlightCamera.Get();
        h->orthographic = own->orthographic;
        h->orthographicSize = own->orthographicSize;
        h->nearClipPlane = own->nearClipPlane;
        h->farClipPlane = own->farClipPlane;
        h->rect = own->rect;
    }
    engine::Camera* h = _highlightCamera.Get();
    h->fieldOfView = own->fieldOfView;
    h->GetTransform()->SetPositionAndRotation(GetTransform()->Position(), GetTransform()->Rotation());
    // Without clearing, the highlighted layer is drawn over what is already on screen instead of
    // erasing it.
    h->clearFlags = engine::CameraClearFlags::Nothing;
    h->depth = depth;
    CameraHelper::SetCullingMask(h, highlightLayer);
    h->GetSceneObject()->SetActive(true);
    if (UIModel* ui = UIModel::Instance()) ui->SetIsUIMaskShow(isShowMask);
    SceneObjectHelper::SetLayer(h->GetSceneObject(), highlightLayer, true);
}

void CameraHighlightHelper::Stop() {
    // The mask is hidden even if no highlight camera exists, so Stop can be called repeatedly or
    // before Play.
    if (UIModel* ui = UIModel::Instance()) ui->SetIsUIMaskShow(false);
    if (engine::Camera* h = _highlightCamera.Get()) SceneObjectHelper::Destroy(h->GetSceneObject());
    _highlightCamera = nullptr;
}

void CameraHighlightHelper::OnDestroy() {
    // Otherwise a mask shown by Play would outlast this component.
    Stop();
}
