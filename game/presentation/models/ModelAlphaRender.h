#pragma once
// Fades a model between three levels of see-through and lays a rim-glow material over it while
// it is faded: the model's main colour alpha and the rim's "_Alpha" move from one table value to
// another over the fade time, on fixed steps. Idle (disabled) until a fade with a time starts.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "game/core/EnumRegistry.h"

class ModelAlphaRender : public engine::Script {
public:
    enum class AlphaType : std::int32_t { None = 0, Half = 1, Full = 2 };
    // Normal: the model's skinned mesh renderer; Shadow: a mesh renderer.
    enum class ModelType : std::int32_t { Normal = 0, Shadow = 1 };

    static constexpr const char* AlphaParamName = "_Alpha";
    static constexpr int ModelShaderRenderQueue = 2900;
    // By [model type][alpha type].
    static constexpr float ModelAlpha[2][3] = {{1.0f, 0.3f, 0.1f}, {0.25f, 0.0f, 0.0f}};
    static constexpr float RimAlpha[2][3] = {{0.0f, 0.3f, 0.2f}, {0.0f, 0.0f, 0.0f}};

    std::string RimGlowShaderName = "Custom/Model/RimGlow_Additive";

    // A fade with a time above 0 on an object active in the hierarchy runs over fixed steps;
    // otherwise the end values apply at once. Refused (logged) for values that are no members
    // and for an object without the renderer and its material.
    void StartToChangeAlpha(ModelType modelType, AlphaType from, AlphaType to, float timeInSeconds);
    // Once: later fades keep the first renderer. False when there is no renderer with a material.
    bool Init(ModelType modelType);
    void SetAlpha();

    float CurrentModelAlpha() const { return _modelAlphaCurrent; }
    float CurrentRimAlpha() const { return _rimAlphaCurrent; }
    engine::Material* ModelMaterial() const { return _modelMaterial.get(); }
    engine::Material* RimMaterial() const { return _rimMaterial.get(); }

    static void Fields(engine::FieldTable<ModelAlphaRender>& t) {
        t.Field("RimGlowShaderName", &ModelAlphaRender::RimGlowShaderName);
    }

protected:
    void FixedUpdate() override;

private:
    float _fadeTimeLeft = 0;
    float _rimAlphaFrom = 0, _rimAlphaTo = 0, _rimAlphaSpeed = 0, _rimAlphaCurrent = 0;
    float _modelAlphaFrom = 0, _modelAlphaTo = 0, _modelAlphaSpeed = 0, _modelAlphaCurrent = 0;
    engine::Ref<engine::Renderer> _renderer;
    std::vector<std::shared_ptr<engine::Material>> _materials;
    std::shared_ptr<engine::Material> _modelMaterial;
    int _modelMaterialRenderQueue = 0;
    std::shared_ptr<engine::Material> _rimMaterial;
    bool _initialised = false;
    bool _fadeStarted = false;
};
ENGINE_COMPONENT(ModelAlphaRender);
GAME_ENUM(ModelAlphaRender::AlphaType, None, Half, Full)
GAME_ENUM(ModelAlphaRender::ModelType, Normal, Shadow)
