#pragma once
// The scene-wide lighting state: ambient light, fog, flares and halos, and the baked
// lightmaps. Headless it is only kept; the window's renderer reads it. World::Reset puts it
// back to the defaults.
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Texture.h"

namespace engine {

class Transform;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    static inline float flareFadeSpeed = 3;
    static inline float flareStrength = 1;
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline float fogDensity = 0.01f;
    static inline float fogEndDistance = 300;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogStartDistance = 0;
    static inline float haloStrength = 0.5f;

    static void ResetForTests();
};

// One lightmap slot: the light-colour texture and, for directional lightmaps, the direction one.
struct LightmapData {
    std::shared_ptr<Texture2D> lightmapColor;
    std::shared_ptr<Texture2D> lightmapDir;
};

enum class LightmapsMode { NonDirectional = 0, CombinedDirectional = 1 };

struct LightmapSettings {
    static inline LightmapsMode lightmapsMode = LightmapsMode::NonDirectional;
    // Null entries are empty slots.
    static inline std::vector<std::shared_ptr<LightmapData>> lightmaps;

    static void ResetForTests();
};

class StaticBatching {
public:
    // Marks every renderer under the root (active ones and inactive ones) as batched; the
    // number of renderers combined.
    static int Combine(Transform* root);
};

}  // namespace engine
