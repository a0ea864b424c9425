#pragma once
// A 3D model shown on a screen through the screen's own camera: once its model is made it asks
// the UI context to stand it under that camera (the show signal), and when destroyed to take it
// down again (the hide signal) before the model goes back to its pool.
#include "game/core/TransformHelper.h"
#include "game/presentation/IUI3DActorController.h"
#include "game/presentation/actors/ActorController.h"

class UI3DActorController : public ActorController, public IUI3DActorController {
public:
    UI3DActorController(std::uint64_t guid, std::unique_ptr<UI3DActor> actor);

    std::uint64_t Guid() const override { return ActorController::Guid(); }
    engine::Transform* Transform() const override { return ModelTransform(); }
    engine::Camera* Camera() const override { return _record.Camera.Get(); }
    const TransformHelper::TransformData& TransformData() const override { return _record.UITransformData; }
    engine::Transform* UIFloor() const override { return _uiFloor.Get(); }
    void SetUIFloor(engine::Transform* floor) override { _uiFloor = floor; }

    void Destroy() override;
    void InitModelComponents() override;
    // A model on a screen plays no sounds.
    bool IsNeedPlayAnimationAudio() const override { return false; }

private:
    UI3DActor& _record;
    engine::Ref<engine::Transform> _uiFloor;
};
