#pragma once
// Puts a texture into a tank renderer's material as its main texture.
#include <memory>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

class TankTextureHelper : public engine::Script {
public:
    static constexpr const char* MainTexName = "_MainTex";

    // Nothing without both.
    void ChangeMainTexture(engine::Renderer* baseRenderer, const std::shared_ptr<engine::Texture2D>& texture);

    static void Fields(engine::FieldTable<TankTextureHelper>& t) { (void)t; }
};
ENGINE_COMPONENT(TankTextureHelper);
