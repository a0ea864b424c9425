#pragma once
// The scripted ways of moving the scene camera. Here: the timed camera shake of effects, loaded
// from a shake template into a shake component on the camera's object. A load that a newer
// shake (or a stop) has superseded gives its copy back and does nothing.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "game/assets/loaders/RInstancePrefabLoader.h"
#include "game/presentation/TransformShakeHelper.h"

class CameraBehaviourHelper : public engine::Script {
public:
    // Stops a running shake first; a time of 0 or less only does that.
    void PlayCameraShake(const std::string& cameraShakeResourcePath, float shakeTime);
    // Only while a shake runs: stops it, removes the component, cancels the timed stop and lets
    // the template copy go.
    void StopPlayCameraShake();

    TransformShakeHelper* CameraShakeComponent() const { return _cameraShakeComponent.Get(); }

    static void Fields(engine::FieldTable<CameraBehaviourHelper>& t) {
        t.Method("StopPlayCameraShake", &CameraBehaviourHelper::StopPlayCameraShake);
    }

protected:
    void OnDestroy() override;

private:
    void ReleaseShakeLoader();

    engine::Ref<TransformShakeHelper> _cameraShakeComponent;
    std::shared_ptr<RInstancePrefabLoader> _cameraShakePrefabLoader;
};
ENGINE_COMPONENT(CameraBehaviourHelper);
