/*
 * Leaves a null view, or one without IDestroyUI, alone.
 */
#include "game/ui/UILoadState.h"

void UILoadState::DoDispose() {
    if (auto* view = dynamic_cast<IDestroyUI*>(UIView.Get())) view->DestroyUI();
}
