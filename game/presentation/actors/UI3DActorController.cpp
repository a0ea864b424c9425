#include "game/presentation/actors/UI3DActorController.h"

#include "engine/Collider.h"
#include "game/ui/screens/UISignalManager.h"

engine::Transform* UI3DActorController::Transform() const {
    engine::SceneObject* model = Model();
    return model ? model->GetTransform() : nullptr;
}

void UI3DActorController::InitModelComponents() {
    ActorController::InitModelComponents();
    // A model on a screen is looked at, not touched.
    if (engine::SceneObject* model = Model())
        for (engine::Collider* collider : model->GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(false);
    UISignalManager::Instance()->ShowUI3DActorSignal.Dispatch(this);
    Show(true);
}

void UI3DActorController::Destroy() {
    if (!Active()) return;
    UISignalManager::Instance()->HideUI3DActorSignal.Dispatch(this);
    Show(false);
    ActorController::Destroy();
}
