/*
 * Three start hooks that take the sorting layer from a UI element and pass it, with an order, to
 * the SortingLayerComponent on their own object. Sharing the layer is what makes orders 1 and 2
 * comparable.
 */
#include "game/ui/effects/ModelTopOfUI.h"

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "game/core/RectTransformHelper.h"
#include "game/core/SceneObjectHelper.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/effects/SortingLayerComponent.h"

namespace {
SortingLayerComponent* SortingOf(engine::Component* c) {
    return SceneObjectHelper::TouchComponent<SortingLayerComponent>(c->GetSceneObject());
}
}  // namespace

void ModelTopOfUI::Start() {
    // The search starts at the parent, so the model's own object is not where it begins. Without a
    // UI element above, the sorting is left as it was.
    engine::Transform* parent = GetTransform()->Parent();
    engine::RectTransform* ui = parent ? parent->GetSceneObject()->GetComponentInParent<engine::RectTransform>() : nullptr;
    if (!ui) {
        LogManager::LogError("Parent is not a ui");
        return;
    }
    SortingOf(this)->SetSortingLayer(false, RectTransformHelper::GetSortingLayerType(ui), 1, OrderInModelDistance, false);
}

void TopOfModelOnUI::Start() {
    auto* own = GetSceneObject()->GetComponent<engine::RectTransform>();
    SortingOf(this)->SetSortingLayer(true, RectTransformHelper::GetSortingLayerType(own), 2, 0, false);
}

void UIModelEffectTopOfModel::Start() {
    auto* own = GetSceneObject()->GetComponent<engine::RectTransform>();
    // Order 2 as for TopOfModelOnUI, but with the first and last flags the other way round.
    SortingOf(this)->SetSortingLayer(false, RectTransformHelper::GetSortingLayerType(own), 2, 0, true);
}
