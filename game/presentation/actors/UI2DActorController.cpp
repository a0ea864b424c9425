/*
 * Puts an actor's model on a stand object inside the UI and takes it off again, once for plain
 * actors and once for tanks. Both forms let their base build the model, switch off gravity and
 * colliders, move the model to the stand's layer and then hang it under the stand. The plain form
 * asks for the draw-above-UI sorting itself, while the tank form applies the order stored on the
 * stand. On destruction the UI part is undone first, while the model can still be reached.
 */
#include "game/presentation/actors/UI2DActorController.h"

#include "game/core/SceneObjectHelper.h"
#include "game/frame/UIUtils.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/effects/SetOrderInLayerComponent.h"

namespace {

// Under the stand at its origin, unturned and unscaled.
void StandOn(engine::SceneObject* model, engine::SceneObject* stand) {
    engine::Transform* t = model->GetTransform();
    t->SetParent(stand->GetTransform(), false);
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalEulerAngles(engine::Vector3::zero());
    t->SetLocalScale(engine::Vector3::one());
}

}  // namespace

UI2DActorController::UI2DActorController(std::uint64_t guid, std::unique_ptr<::UI2DActor> actor)
    : ActorController(guid, std::move(actor)) {}

void UI2DActorController::InitModelComponents() {
    ActorController::InitModelComponents();
    EnableGravity(false);
    EnableCollider(false);
    ::UI2DActor* record = UI2DActor();
    engine::SceneObject* stand = record ? record->UIStand.Get() : nullptr;
    // The model takes the stand's layer, so a camera that culls by layer treats the two alike.
    if (engine::SceneObject* model = Model(); model && stand) SceneObjectHelper::SetLayer(model, stand->Layer(), true);
    ShowOnUI(stand);
}

void UI2DActorController::ShowOnUI(engine::SceneObject* stand) {
    if (!stand) {
        LogManager::LogError("invalid ui tank root");
        return;
    }
    engine::SceneObject* model = Model();
    if (!model) return;
    StandOn(model, stand);
    UIUtils::MakeModelTopOfUI(model, 0);
    Show(true);
}

void UI2DActorController::HideOnUI() {
    // Parting from the stand comes before the base's destruction, so the model no longer depends
    // on how long the stand lives.
    if (engine::SceneObject* model = Model()) model->GetTransform()->SetParent(nullptr);
    Show(false);
}

void UI2DActorController::Destroy() {
    HideOnUI();
    ActorController::Destroy();
}

UI2DTankActorController::UI2DTankActorController(std::uint64_t guid, std::unique_ptr<::UI2DTankActor> actor)
    : TankActorController(guid, std::move(actor)) {}

void UI2DTankActorController::InitModelComponents() {
    TankActorController::InitModelComponents();
    EnableGravity(false);
    EnableCollider(false);
    ::UI2DTankActor* record = UI2DTankActor();
    engine::SceneObject* stand = record ? record->UIStand.Get() : nullptr;
    // Unlike the plain form, a missing stand ends here without a log entry, and the tank stays as
    // its base built it.
    if (!stand) return;
    if (engine::SceneObject* model = Model()) SceneObjectHelper::SetLayer(model, stand->Layer(), true);
    ShowOnUI(stand);
}

void UI2DTankActorController::ShowOnUI(engine::SceneObject* stand) {
    if (!stand) {
        LogManager::LogError("invalid ui tank root");
        return;
    }
    // Setting the component to its own stored values applies the order again, this time with the
    // tank about to join the stand.
    if (auto* order = stand->GetComponent<SetOrderInLayerComponent>()) order->SetOrderInLayer(order->_isUI, order->_orderInLayer);
    engine::SceneObject* model = Model();
    if (!model) return;
    StandOn(model, stand);
    Show(true);
}

void UI2DTankActorController::HideOnUI() {
    if (engine::SceneObject* model = Model()) model->GetTransform()->SetParent(nullptr);
    Show(false);
}

void UI2DTankActorController::Destroy() {
    if (engine::SceneObject* model = Model()) UIUtils::StopMakeModelTopOfUI(model);
    TankActorController::Destroy();
}
