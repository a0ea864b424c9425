#include "game/ui/effects/LifeTimeHelper.h"

#include "game/core/SceneObjectHelper.h"

void LifeTimeHelper::OnEnable() {
    CancelInvoke();
    if (LifeTimeInSeconds >= 0) Invoke("InvoeEndAction", LifeTimeInSeconds);
}

void LifeTimeHelper::OnDisable() { CancelInvoke(); }

void LifeTimeHelper::OnDestroy() {
    // Taken first: the action may destroy this object again.
    if (auto action = std::move(_endAction)) action();
}

void LifeTimeHelper::InvoeEndAction() {
    if (_endAction) {
        auto action = _endAction;
        action();
        return;
    }
    // At the end of this frame: this call runs inside the component's own timed call.
    SceneObjectHelper::Destroy(GetSceneObject());
}
