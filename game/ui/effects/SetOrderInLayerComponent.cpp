/*
 * Writes one sorting order, and the layer of the nearest canvas, to everything that draws under
 * the object. UI objects get their own overriding canvas, while other objects have their renderers
 * set directly. OnEnable goes through the SyncOnEnable routine, and AutoSet applies the same two
 * fields without the wait.
 */
#include "game/ui/effects/SetOrderInLayerComponent.h"

#include "engine/Canvas.h"
#include "engine/GraphicRaycaster.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "game/core/SceneObjectHelper.h"

namespace {
constexpr const char* SyncRoutineName = "SyncOnEnable";
}

void SetOrderInLayerComponent::SetOrderInLayer(bool isUI, int orderInLayer) {
    engine::SceneObject* go = GetSceneObject();
    // After a first UI application this is the object's own canvas: its layer stays.
    engine::Canvas* reference = go->GetComponentInParent<engine::Canvas>(false);
    // The name is copied before a canvas may be added below. Without a reference canvas, layers
    // are left alone and just the order is written.
    const std::string layer = reference ? reference->sortingLayerName : std::string();
    if (isUI) {
        auto* canvas = SceneObjectHelper::TouchComponent<engine::Canvas>(go);
        SceneObjectHelper::TouchComponent<engine::GraphicRaycaster>(go);
        canvas->overrideSorting = true;
        if (reference) canvas->sortingLayerName = layer;
        canvas->sortingOrder = orderInLayer;
        // Particle renderers carry their own sorting order, so the canvas order is repeated on
        // them.
        for (engine::ParticleSystem* p : go->GetComponentsInChildren<engine::ParticleSystem>(true))
            if (auto* r = p->GetRenderer()) r->sortingOrder = orderInLayer;
        return;
    }
    auto apply = [&](engine::Renderer* r) {
        if (!r) return;
        if (reference) r->sortingLayerName = layer;
        r->sortingOrder = orderInLayer;
    };
    // The three searches can find the same renderer more than once, which is harmless because
    // apply writes the same values each time.
    for (auto* r : go->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) apply(r);
    for (auto* r : go->GetComponentsInChildren<engine::Renderer>(false)) apply(r);
    for (auto* p : go->GetComponentsInChildren<engine::ParticleSystem>(true)) apply(p->GetRenderer());
}

void SetOrderInLayerComponent::AutoSet() { SetOrderInLayer(_isUI, _orderInLayer); }

engine::Routine SetOrderInLayerComponent::SyncOnEnable() {
    co_await engine::NextFrame{};
    SetOrderInLayer(_isUI, _orderInLayer);
}

void SetOrderInLayerComponent::DisEnable() { StopRoutine(SyncRoutineName); }

void SetOrderInLayerComponent::OnEnable() {
    // A fixed routine name lets a quick second enable replace the waiting one, so the values are
    // not applied twice.
    StopRoutine(SyncRoutineName);
    StartRoutine(SyncOnEnable(), SyncRoutineName);
}
