/*
 * Sets the target's starting visibility on enable, then inverts it through a delayed call by
 * method name.
 */
#include "game/presentation/ActiveTimeHelper.h"

#include "game/core/SceneObjectHelper.h"

void ActiveTimeHelper::OnEnable() {
    SceneObjectHelper::SetActiveSilent(Target(), InitStateIsActive);
    Invoke("InvoeEndAction", ActiveTimeInSeconds);
}

void ActiveTimeHelper::InvoeEndAction() { SceneObjectHelper::SetActiveSilent(Target(), !InitStateIsActive); }
