/*
 * Announces the model to the UI once it is built and again before it goes; both signals carry the
 * controller itself, through which camera, pose data and floor can be read.
 */
#include "game/presentation/actors/UI3DActorController.h"

#include "engine/Collider.h"
#include "game/ui/screens/UISignalManager.h"

UI3DActorController::UI3DActorController(std::uint64_t guid, std::unique_ptr<UI3DActor> actor)
    : ActorController(guid, std::move(actor)), _record(static_cast<UI3DActor&>(IActor())) {}

void UI3DActorController::InitModelComponents() {
    ActorController::InitModelComponents();
    // A model on a screen is looked at, not touched.
    if (engine::SceneObject* model = Model())
        for (engine::Collider* collider : model->GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(false);
    UISignalManager::Instance()->ShowUI3DActorSignal.Dispatch(this);
    Show(true);
}

void UI3DActorController::Destroy() {
    if (!Model()) return;
    // Sent before the base's Destroy, so a receiver can still reach the model through Transform().
    UISignalManager::Instance()->HideUI3DActorSignal.Dispatch(this);
    Show(false);
    ActorController::Destroy();
}
