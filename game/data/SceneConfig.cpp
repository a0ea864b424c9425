#include "game/data/SceneConfig.h"

#include "engine/Renderer.h"
#include "game/frame/log/LogManager.h"

void PrefabLightmapData::SetLightmapData(engine::SceneObject* copy) const {
    if (!engine::IsLive(copy)) {
        LogManager::LogError("Can't set lightmap data");
        return;
    }
    for (const PrefabBakedLightmapData& entry : A) {
        engine::Transform* child = TransformHelper::FindByInternalChildIndexPath(copy->GetTransform(), entry.A);
        if (!child) {
            LogManager::LogError("Can't get child ", entry.A, " of ", copy->Name());
            continue;
        }
        auto* renderer = child->GetSceneObject()->GetComponent<engine::Renderer>();
        if (!renderer) {
            LogManager::LogError(child->GetSceneObject()->Name(), " doesn't have a renderer component");
            continue;
        }
        renderer->lightmapIndex = entry.B;
        renderer->lightmapScaleOffset = entry.C;
    }
}
