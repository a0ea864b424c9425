/*
 * Builds the tank through its base, stops physics from moving it, and signals the UI to show it;
 * destruction sends the hide signal before the base takes over.
 */
#include "game/presentation/actors/UI3DTankActorController.h"

#include "game/ui/screens/UISignalManager.h"

UI3DTankActorController::UI3DTankActorController(std::uint64_t guid, std::unique_ptr<UI3DTankActor> actor)
    : TankActorController(guid, std::move(actor)), _record(static_cast<UI3DTankActor&>(IActor())) {}

void UI3DTankActorController::InitModelComponents() {
    TankActorController::InitModelComponents();
    EnableGravity(false);
    EnableCollider(false);
    ShowOnUI();
}

void UI3DTankActorController::ShowOnUI() {
    UISignalManager::Instance()->ShowUI3DActorSignal.Dispatch(this);
    Show(true);
}

void UI3DTankActorController::HideOnUI() { UISignalManager::Instance()->HideUI3DActorSignal.Dispatch(this); }

void UI3DTankActorController::Destroy() {
    // Without a model neither the hide signal nor the base's destruction runs.
    if (!Model()) return;
    HideOnUI();
    TankActorController::Destroy();
}
