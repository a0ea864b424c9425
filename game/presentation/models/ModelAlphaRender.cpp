/*
 * Drives a model's see-through fade. StartToChangeAlpha takes start and end values from the
 * tables, then either writes the end values at once or enables the component, and FixedUpdate
 * moves the values until the fade ends and disables it again. Both paths write through SetAlpha,
 * which reads only the two current values. Init has to succeed first: it keeps the renderer, its
 * material list and the render queue, which SetAlpha puts back once the rim glow is gone.
 */
#include "game/presentation/models/ModelAlphaRender.h"

#include <cmath>

#include "engine/Mathf.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/core/MaterialHelper.h"
#include "game/core/TypeUtils.h"
#include "game/frame/log/LogManager.h"

namespace {
template <class E>
std::string NameOf(E value) {
    // A value outside the enum is printed as its number, so the error log still shows what was
    // passed.
    const std::string* name = EnumTableOf<E>().NameOf(value);
    return name ? *name : std::to_string(static_cast<int>(value));
}

bool Same(float a, float b) { return std::fabs(a - b) <= engine::Mathf::Epsilon; }
}  // namespace

bool ModelAlphaRender::Init(ModelType modelType) {
    // Only the renderer is fixed by the first call; the table row in StartToChangeAlpha still
    // follows the model type of each call.
    if (_initialised) return true;
    engine::Renderer* renderer = modelType == ModelType::Shadow
                                     ? static_cast<engine::Renderer*>(GetSceneObject()->GetComponent<engine::MeshRenderer>())
                                     : GetSceneObject()->GetComponent<engine::SkinnedMeshRenderer>();
    // The model's own instance, so that other models of the same material keep their look.
    std::shared_ptr<engine::Material> material = renderer ? renderer->GetMaterial() : nullptr;
    // Nothing has been stored yet, so a later call can try again.
    if (!material) return false;
    _renderer = renderer;
    _materials = renderer->SharedMaterials();
    _modelMaterial = std::move(material);
    // SetAlpha raises or lowers the queue while the rim shows and needs this value to undo it.
    _modelMaterialRenderQueue = _modelMaterial->renderQueue;
    _initialised = true;
    return true;
}

void ModelAlphaRender::StartToChangeAlpha(ModelType modelType, AlphaType from, AlphaType to, float timeInSeconds) {
    if (!TypeUtils::IsEnumDefined(from) || !TypeUtils::IsEnumDefined(to) || !TypeUtils::IsEnumDefined(modelType)) {
        LogManager::LogError("Invalid param for StartToChangeAlpha from ", NameOf(from), " to ", NameOf(to), " modelType ",
                             NameOf(modelType));
        return;
    }
    if (!Init(modelType)) {
        LogManager::LogError("ModelAlphaRender: no ", modelType == ModelType::Shadow ? "mesh" : "skinned mesh",
                             " renderer with a material on ", GetSceneObject()->Name());
        return;
    }
    const auto m = static_cast<std::size_t>(modelType);
    const auto f = static_cast<std::size_t>(from), t = static_cast<std::size_t>(to);
    // Normal from None to Half gives model alpha 1.0 to 0.3 and rim alpha 0 to 0.3; over 0.5 s the
    // speeds below are -1.4 and 0.6 per second.
    _modelAlphaFrom = ModelAlpha[m][f];
    _modelAlphaTo = ModelAlpha[m][t];
    _rimAlphaFrom = RimAlpha[m][f];
    _rimAlphaTo = RimAlpha[m][t];
    _fadeTimeLeft = timeInSeconds;
    _fadeStarted = true;
    // The time test also keeps the divisions below from dividing by zero.
    if (timeInSeconds > 0 && GetSceneObject()->ActiveInHierarchy()) {
        _modelAlphaCurrent = _modelAlphaFrom;
        _rimAlphaCurrent = _rimAlphaFrom;
        _modelAlphaSpeed = (_modelAlphaTo - _modelAlphaFrom) / timeInSeconds;
        _rimAlphaSpeed = (_rimAlphaTo - _rimAlphaFrom) / timeInSeconds;
        SetEnabled(true);
        return;
    }
    _modelAlphaCurrent = _modelAlphaTo;
    _rimAlphaCurrent = _rimAlphaTo;
    SetAlpha();
}

void ModelAlphaRender::FixedUpdate() {
    // Enabled by a template or by hand before any fade: there is nothing to fade.
    if (!_fadeStarted || !_modelMaterial) {
        SetEnabled(false);
        return;
    }
    const float delta = engine::Time::FixedDeltaTime();
    _fadeTimeLeft -= delta;
    _modelAlphaCurrent += delta * _modelAlphaSpeed;
    _rimAlphaCurrent += delta * _rimAlphaSpeed;
    // Whichever comes first ends the fade, and the exact end values replace the summed ones, which
    // carry rounding errors. Shadow from Half to Full has equal ends (0 and 0), so it ends on its
    // first step.
    if (_fadeTimeLeft <= 0 || (Same(_modelAlphaCurrent, _modelAlphaTo) && Same(_rimAlphaCurrent, _rimAlphaTo))) {
        _modelAlphaCurrent = _modelAlphaTo;
        _rimAlphaCurrent = _rimAlphaTo;
        SetAlpha();
        SetEnabled(false);
        return;
    }
    SetAlpha();
}

// The rim material exists only while the rim alpha is not 0. Shadow models have rim alpha 0
// throughout, so they never get one.
void ModelAlphaRender::SetAlpha() {
    engine::Renderer* renderer = _renderer.Get();
    if (!_modelMaterial || !renderer) return;
    MaterialHelper::SetMainColorAlpha(_modelMaterial.get(), _modelAlphaCurrent);
    if (Same(_rimAlphaCurrent, 0)) {
        renderer->SetSharedMaterials(_materials);
        _modelMaterial->renderQueue = _modelMaterialRenderQueue;
        _rimMaterial = nullptr;
        return;
    }
    // Made on the first step with a visible rim; later steps only change its alpha. The rim goes
    // into a copy of the list, so _materials stays as it was for the way back.
    if (!_rimMaterial) {
        _rimMaterial = std::make_shared<engine::Material>(RimGlowShaderName, engine::Shader::Find(RimGlowShaderName));
        std::vector<std::shared_ptr<engine::Material>> withRim = _materials;
        withRim.push_back(_rimMaterial);
        renderer->SetSharedMaterials(std::move(withRim));
        _modelMaterial->renderQueue = ModelShaderRenderQueue;
    }
    _rimMaterial->SetFloat(AlphaParamName, _rimAlphaCurrent);
}
