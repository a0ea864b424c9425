/*
 * Makes an object clickable or not by switching its listener, tag and collider together.
 */
#include "game/presentation/PhysicsRaycastHitHelper.h"

#include "engine/Collider.h"
#include "engine/SceneObject.h"
#include "game/frame/log/LogManager.h"

void PhysicsRaycastHitHelper::EnableTrigger(bool enable, context::Signal<PhysicsRaycastHitHelper*>::Listener clickAction) {
    if (enable) {
        // Clearing first keeps repeated enabling from stacking listeners; disabling leaves the
        // last one registered and ignores clickAction.
        ClickSignal.RemoveAllListeners();
        ClickSignal.AddListener(std::move(clickAction));
    }
    GetSceneObject()->SetTag(enable ? TriggerTag : "Untagged");
    auto* collider = GetComponent<engine::Collider>();
    if (!collider) {
        LogManager::LogError("没有Collider组件，不接受射线投射");
        return;
    }
    collider->SetEnabled(enable);
    collider->isTrigger = enable;
}
