#include "game/presentation/cameras/CameraBehaviourHelper.h"

#include "game/core/SceneObjectHelper.h"
#include "game/core/TransformHelper.h"

void CameraBehaviourHelper::PlayCameraShake(const std::string& cameraShakeResourcePath, float shakeTime) {
    StopPlayCameraShake();
    if (shakeTime <= 0) return;
    ReleaseShakeLoader();
    _cameraShakeComponent = SceneObjectHelper::TouchComponent<TransformShakeHelper>(GetSceneObject());
    engine::Ref<CameraBehaviourHelper> self(this);
    auto loader = std::make_shared<std::weak_ptr<RInstancePrefabLoader>>();
    _cameraShakePrefabLoader = TransformHelper::LoadComponentFromPrefab<TransformShakeHelper>(
        cameraShakeResourcePath, [self, loader, shakeTime](TransformShakeHelper* settings) {
            CameraBehaviourHelper* helper = self.Get();
            if (!helper || helper->_cameraShakePrefabLoader != loader->lock()) return;
            TransformShakeHelper* shake = helper->_cameraShakeComponent.Get();
            if (!shake) return;
            shake->Load(*settings);
            shake->StartShake();
            helper->Invoke("StopPlayCameraShake", shakeTime);
        });
    *loader = _cameraShakePrefabLoader;
}

void CameraBehaviourHelper::StopPlayCameraShake() {
    TransformShakeHelper* shake = _cameraShakeComponent.Get();
    if (!shake || !shake->IsShake) return;
    shake->Stop();
    SceneObjectHelper::DestroyImmediate(shake);
    _cameraShakeComponent = nullptr;
    CancelInvoke("StopPlayCameraShake");
    ReleaseShakeLoader();
}

void CameraBehaviourHelper::ReleaseShakeLoader() {
    if (!_cameraShakePrefabLoader) return;
    if (engine::SceneObject* copy = _cameraShakePrefabLoader->InstanceAsset()) SceneObjectHelper::Destroy(copy);
    AbstractResourceLoader::Release(_cameraShakePrefabLoader);
    _cameraShakePrefabLoader = nullptr;
}

void CameraBehaviourHelper::OnDestroy() { ReleaseShakeLoader(); }
