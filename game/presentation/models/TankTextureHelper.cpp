/*
 * Swaps the main texture at once, with no loading; a renderer that returns no material is left
 * unchanged.
 */
#include "game/presentation/models/TankTextureHelper.h"

#include "engine/Material.h"

void TankTextureHelper::ChangeMainTexture(engine::Renderer* baseRenderer, const std::shared_ptr<engine::Texture2D>& texture) {
    if (!baseRenderer || !texture) return;
    if (std::shared_ptr<engine::Material> material = baseRenderer->GetMaterial()) material->SetTexture(MainTexName, texture);
}
