#pragma once
// A tank shown on a screen through the screen's own camera, as the plain UI 3D actor: the show
// signal stands it under the camera once it is made; the hide signal takes its floor down (the
// tank stays shown until its destruction gives it back).
#include "game/core/TransformHelper.h"
#include "game/presentation/IUI3DActorController.h"
#include "game/presentation/actors/TankActorController.h"

class UI3DTankActorController : public TankActorController, public IUI3DActorController {
public:
    UI3DTankActorController(std::uint64_t guid, std::unique_ptr<UI3DTankActor> actor);

    std::uint64_t Guid() const override { return TankActorController::Guid(); }
    engine::Transform* Transform() const override { return ModelTransform(); }
    engine::Camera* Camera() const override { return _record.Camera.Get(); }
    const TransformHelper::TransformData& TransformData() const override { return _record.UITransformData; }
    engine::Transform* UIFloor() const override { return _uiFloor.Get(); }
    void SetUIFloor(engine::Transform* floor) override { _uiFloor = floor; }
    bool IsNeedPlayAnimationAudio() const override { return false; }

    void InitModelComponents() override;
    void ShowOnUI();
    void HideOnUI();
    void Destroy() override;

private:
    UI3DTankActor& _record;
    engine::Ref<engine::Transform> _uiFloor;
};
