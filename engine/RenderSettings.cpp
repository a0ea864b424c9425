/*
 * Restores the static lighting settings to their defaults and flags renderers as batched, without
 * merging any geometry.
 */
#include "engine/RenderSettings.h"

#include "engine/Renderer.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace engine {

// These values repeat the initializers in the header; change both together, or a reset world
// differs from a fresh process.
void RenderSettings::ResetForTests() {
    ambientLight = {0.2f, 0.2f, 0.2f, 1};
    flareFadeSpeed = 3;
    flareStrength = 1;
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogDensity = 0.01f;
    fogEndDistance = 300;
    fogMode = FogMode::ExponentialSquared;
    fogStartDistance = 0;
    haloStrength = 0.5f;
}

void LightmapSettings::ResetForTests() {
    lightmapsMode = LightmapsMode::NonDirectional;
    lightmaps.clear();
}

int StaticBatching::Combine(Transform* root) {
    if (!root) return 0;
    int combined = 0;
    for (Renderer* r : root->GetSceneObject()->GetComponentsInChildren<Renderer>(true)) {
        // Renderers flagged earlier are counted again.
        r->isPartOfStaticBatch = true;
        ++combined;
    }
    return combined;
}

}  // namespace engine
