/*
 * Sets up the main camera and switches blur and highlight effects on cameras. The effects are
 * components on the camera's scene object, added when first switched on; turning blur off removes
 * its component, while stopping the highlight calls Stop on the one that is there. Formatting,
 * masks and effects skip a camera that is not live.
 */
#include "game/core/CameraHelper.h"

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "game/core/SceneObjectHelper.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/presentation/cameras/CameraGaussianBlurPostEffect.h"
#include "game/presentation/cameras/CameraPostEffects.h"

namespace {
constexpr int UILayer = 5;
}

engine::Camera* CameraHelper::TouchMainCamera() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    // Runs for an existing camera too, so its tag and mask are set again on each call.
    FormatMainCamera(camera);
    return camera;
}

void CameraHelper::FormatMainCamera(engine::Camera* camera) {
    if (!engine::IsLive(camera)) return;
    camera->GetSceneObject()->SetTag("MainCamera");
    // Clears just the UI bit and keeps the other layers, unlike SetCullingMask, which replaces the
    // whole mask.
    camera->cullingMask &= ~SceneObjectHelper::CalcCullingMask({UILayer});
}

void CameraHelper::SetCullingMask(engine::Camera* camera, int layer) {
    if (!engine::IsLive(camera)) return;
    camera->cullingMask = SceneObjectHelper::CalcCullingMask({layer});
}

void CameraHelper::MakeBlur(engine::Camera* camera, bool isBlur) {
    if (!engine::IsLive(camera)) return;
    engine::SceneObject* go = camera->GetSceneObject();
    if (!isBlur) {
        SceneObjectHelper::RemoveComponent<CameraGaussianBlurPostEffect>(go);
        return;
    }
    auto* blur = SceneObjectHelper::TouchComponent<CameraGaussianBlurPostEffect>(go);
    ::ConfigManager* configs = ManagerMediator::ConfigManager();
    // Without a client config the blur is still added but gets no parameters from here.
    if (blur && configs && configs->ClientConfig)
        blur->SetParam(configs->ClientConfig->ScreenBlurDownSampleNum, configs->ClientConfig->ScreenBlurSpreadSize,
                       configs->ClientConfig->ScreenBlurIterations);
}

void CameraHelper::PlayCameraHighlight() {
    engine::Camera* camera = ManagerMediator::SceneCamera();
    if (!engine::IsLive(camera)) return;
    SceneObjectHelper::TouchComponent<CameraHighlightHelper>(camera->GetSceneObject())
        ->Play(SceneHighlightLayer, SceneHighlightDepth, false);
}

void CameraHelper::StopPlayCameraHighlight() {
    engine::Camera* camera = ManagerMediator::SceneCamera();
    if (!engine::IsLive(camera)) return;
    // GetComponent rather than TouchComponent, so that stopping a highlight that was never played
    // adds nothing.
    if (auto* highlight = camera->GetComponent<CameraHighlightHelper>()) highlight->Stop();
}
