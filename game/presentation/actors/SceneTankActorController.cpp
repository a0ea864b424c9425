/*
 * Adapts a tank to a battle scene. Its model is put on the scene tank layer when the components
 * are bound, and a later SetLayer also reaches the shells whose ids are filed here. ResetInMovie
 * stops and hides the tank but keeps it registered and its model with it.
 */
#include "game/presentation/actors/SceneTankActorController.h"

#include "game/core/SceneObjectHelper.h"
#include "game/frame/ManagerMediator.h"
#include "game/presentation/actors/ActorObjectManager.h"

SceneTankActorController::SceneTankActorController(std::uint64_t guid, std::unique_ptr<::SceneTankActor> actor)
    : TankActorController(guid, std::move(actor)) {}

void SceneTankActorController::InitModelComponents() {
    TankActorController::InitModelComponents();
    if (engine::SceneObject* model = Model()) SceneObjectHelper::SetLayer(model, SceneTankLayer, true);
}

void SceneTankActorController::Tick(float deltaTimeInSecond) {
    TankActorController::Tick(deltaTimeInSecond);
    TickAnimation();
}

void SceneTankActorController::SetLayer(int layer) {
    TankActorController::SetLayer(layer);
    ::ActorObjectManager* actors = ManagerMediator::ActorObjectManager();
    if (!actors) return;
    // Loops over a copy, so a change to the list during the loop cannot invalidate it. Ids no
    // longer registered are skipped.
    for (std::uint64_t guid : std::vector<std::uint64_t>(BulletActorGuids))
        if (auto bullet = actors->GetObjectByGUID(guid)) bullet->SetLayer(layer);
}

void SceneTankActorController::ResetInMovie() {
    EndMove(true, nullptr);
    Show(false);
    StopRotate();
    StopPlayAnimation(false);
    RemoveAllEffect(false);
    // Comes after StopRotate, so no running turn can move the turret away again.
    ResetTurret();
}
