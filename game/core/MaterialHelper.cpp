/*
 * Reads and writes one named colour property of a material, with a null check in each function so
 * that callers need none of their own.
 */
#include "game/core/MaterialHelper.h"

#include "engine/Material.h"

void MaterialHelper::SetMainColor(engine::Material* material, engine::Color color) {
    if (material) material->SetColor(MainColorParamName, color);
}

engine::Color MaterialHelper::GetMainColor(const engine::Material* material) {
    return material ? material->GetColor(MainColorParamName) : engine::Color::white();
}

void MaterialHelper::SetMainColorAlpha(engine::Material* material, float alpha) {
    if (!material) return;
    // The whole colour is read and written back, so red, green and blue keep their values.
    engine::Color c = material->GetColor(MainColorParamName);
    c.a = alpha;
    material->SetColor(MainColorParamName, c);
}

float MaterialHelper::GetMainColorAlpha(const engine::Material* material) {
    return material ? material->GetColor(MainColorParamName).a : 0.0f;
}
