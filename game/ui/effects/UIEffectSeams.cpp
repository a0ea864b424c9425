/*
 * Finds the canvas of a sorting layer and the UI 2D camera. A set canvas hook has the last word,
 * even when it returns null; otherwise the scene is searched on each call.
 */
#include "game/ui/effects/UIEffectSeams.h"

#include "engine/Canvas.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "game/core/EnumRegistry.h"
#include "game/core/RectTransformHelper.h"

engine::Canvas* UIEffectSeams::Canvas(SortingLayerType layer) {
    if (GetCanvas) return GetCanvas(layer);
    engine::SceneObject* root = engine::SceneObject::FindWithTag("UIRoot");
    if (!root) return nullptr;
    const std::string* name = EnumTableOf<SortingLayerType>().NameOf(layer);
    // A layer value without a registered name has no object to look for.
    if (!name) return nullptr;
    engine::Transform* child = root->GetTransform()->Find(*name);
    return child ? child->GetSceneObject()->GetComponent<engine::Canvas>() : nullptr;
}

engine::Camera* UIEffectSeams::UI2DCameraOrNone() { return RectTransformHelper::UI2DCamera(); }
