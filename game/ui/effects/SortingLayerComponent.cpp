/*
 * Stores the requested sorting and applies it at once, by one of two routes. The UI route puts a
 * canvas with its own sorting on the object and shifts its anchored z; the model route writes to
 * the renderers and places the local z. Both finish by giving the particle systems the same layer
 * and order.
 */
#include "game/ui/effects/SortingLayerComponent.h"

#include "engine/Canvas.h"
#include "engine/GraphicRaycaster.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/StringUtils.h"
#include "game/frame/log/LogManager.h"

namespace {

void SetParticleSorting(engine::SceneObject* go, const std::string& layer, int order) {
    for (engine::ParticleSystem* p : go->GetComponentsInChildren<engine::ParticleSystem>(false)) {
        if (engine::ParticleSystemRenderer* r = p->GetRenderer()) {
            r->sortingLayerName = layer;
            r->sortingOrder = order;
        }
    }
}

}  // namespace

void SortingLayerComponent::SetSortingLayer(bool isUI, SortingLayerType sortingLayerType, int orderInLayer,
                                            int orderInModelDistance, bool frozenPositionZ) {
    _isUI = isUI;
    _sortingLayerType = sortingLayerType;
    _orderInLayer = orderInLayer;
    _orderInModelDistance = orderInModelDistance;
    _frozenPositionZ = frozenPositionZ;
    // The limit is reported but not enforced: an order of 21 is logged and then applied as given.
    if (orderInLayer > MaxOrderInLayer) LogManager::LogError("Invalid order in layer ", orderInLayer);

    engine::SceneObject* go = GetSceneObject();
    const std::string layer = StringUtils::LinkText(sortingLayerType);
    if (isUI) {
        // The transform is checked before any component is added, so a non-UI object gains no
        // canvas. The five fields have already been stored by then.
        auto* rect = dynamic_cast<engine::RectTransform*>(go->GetTransform());
        if (!rect) {
            LogManager::LogError("This is not a ui");
            return;
        }
        auto* canvas = SceneObjectHelper::TouchComponent<engine::Canvas>(go);
        SceneObjectHelper::TouchComponent<engine::GraphicRaycaster>(go);
        canvas->overrideSorting = true;
        canvas->sortingLayerName = layer;
        canvas->sortingOrder = orderInLayer;
        if (!frozenPositionZ) {
            engine::Vector3 p = rect->AnchoredPosition3D();
            // The shift is relative to the current z: an element at z 30 with order 2 moves to 30
            // - 2 * 500 = -970.
            p.z -= static_cast<float>(orderInLayer) * UIHeightOfModelTop;
            rect->SetAnchoredPosition3D(p);
        }
        SetParticleSorting(go, layer, orderInLayer);
        return;
    }
    for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(false)) {
        r->sortingLayerName = layer;
        r->sortingOrder = orderInLayer;
    }
    if (!frozenPositionZ) {
        engine::Transform* t = go->GetTransform();
        engine::Vector3 p = t->LocalPosition();
        // Unlike the UI route, z is set outright and depends on the model distance, not on the
        // order: distance 3 gives -300 wherever the model was before.
        p.z = -static_cast<float>(orderInModelDistance) * ModelHeightOfModelTop;
        t->SetLocalPosition(p);
    }
    SetParticleSorting(go, layer, orderInLayer);
}
