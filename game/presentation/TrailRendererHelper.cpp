/*
 * Empties the trail of its own object on request and logs an error when the object has none.
 */
#include "game/presentation/TrailRendererHelper.h"

#include "engine/TrailRenderer.h"
#include "game/frame/log/LogManager.h"

void TrailRendererHelper::InvokeAction() {
    auto* trail = GetComponent<engine::TrailRenderer>();
    if (!trail) {
        LogManager::LogError("trailRenderer == null");
        return;
    }
    trail->Clear();
}
