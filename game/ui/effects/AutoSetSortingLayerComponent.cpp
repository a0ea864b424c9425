/*
 * Finds one reference canvas and writes its layer name to the canvases and renderers below,
 * leaving their order within the layer alone. With no canvas found, nothing changes.
 */
#include "game/ui/effects/AutoSetSortingLayerComponent.h"

#include "engine/Canvas.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"

void AutoSetSortingLayerComponent::AutoReset() {
    engine::SceneObject* go = GetSceneObject();
    engine::Canvas* reference = go->GetComponentInParent<engine::Canvas>(true);
    if (!reference) return;
    // A copy, so the name stays fixed while the loops write to canvases.
    const std::string layer = reference->sortingLayerName;
    for (auto* c : go->GetComponentsInChildren<engine::Canvas>(true)) c->sortingLayerName = layer;
    for (auto* p : go->GetComponentsInChildren<engine::ParticleSystem>(true))
        if (auto* r = p->GetRenderer()) r->sortingLayerName = layer;
    for (auto* r : go->GetComponentsInChildren<engine::Renderer>(true)) r->sortingLayerName = layer;
}
