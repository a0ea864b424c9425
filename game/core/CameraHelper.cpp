#include "game/core/CameraHelper.h"

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "game/core/SceneObjectHelper.h"

namespace {
constexpr int UILayer = 5;
}

engine::Camera* CameraHelper::TouchMainCamera() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    FormatMainCamera(camera);
    return camera;
}

void CameraHelper::FormatMainCamera(engine::Camera* camera) {
    if (!engine::IsLive(camera)) return;
    camera->GetSceneObject()->SetTag("MainCamera");
    camera->cullingMask &= ~SceneObjectHelper::CalcCullingMask({UILayer});
}

void CameraHelper::SetCullingMask(engine::Camera* camera, int layer) {
    if (!engine::IsLive(camera)) return;
    camera->cullingMask = SceneObjectHelper::CalcCullingMask({layer});
}
