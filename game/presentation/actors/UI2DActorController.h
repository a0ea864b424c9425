#pragma once
// Actors shown among the UI elements: the model stands on a stand object inside the UI (local
// zero pose, scale one) with a sorting component that draws it above the element it stands on.
// The plain form and the tank form.
#include <cstdint>
#include <memory>

#include "game/presentation/actors/ActorController.h"
#include "game/presentation/actors/TankActorController.h"

class UI2DActorController : public ActorController {
public:
    UI2DActorController(std::uint64_t guid, std::unique_ptr<::UI2DActor> actor);

    ::UI2DActor* UI2DActor() const { return dynamic_cast<::UI2DActor*>(&IActor()); }
    bool IsNeedPlayAnimationAudio() const override { return false; }

    void InitModelComponents() override;
    // "invalid ui tank root" without a stand; the model then stays under the actor root.
    void ShowOnUI(engine::SceneObject* stand);
    void HideOnUI();
    void Destroy() override;
};

class UI2DTankActorController : public TankActorController {
public:
    UI2DTankActorController(std::uint64_t guid, std::unique_ptr<::UI2DTankActor> actor);

    ::UI2DTankActor* UI2DTankActor() const { return dynamic_cast<::UI2DTankActor*>(&IActor()); }
    engine::Transform* Transform() const { return ModelTransform(); }
    bool IsNeedPlayAnimationAudio() const override { return false; }

    void InitModelComponents() override;
    void ShowOnUI(engine::SceneObject* stand);
    void HideOnUI();
    // The drawing-above-UI component goes, then the tank's destruction gives the model back.
    void Destroy() override;
};
