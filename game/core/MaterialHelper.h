#pragma once
// The main colour ("_Color") of a material. A null material is left alone and reads white
// (alpha 0 when only the alpha is asked).
#include "engine/Color.h"

namespace engine { class Material; }

class MaterialHelper {
public:
    static constexpr const char* MainColorParamName = "_Color";

    static void SetMainColor(engine::Material* material, engine::Color color);
    static engine::Color GetMainColor(const engine::Material* material);
    static void SetMainColorAlpha(engine::Material* material, float alpha);
    static float GetMainColorAlpha(const engine::Material* material);
};
