#include "engine/Renderer.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentTypes.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"

namespace engine {
namespace {
// Registered up front, so that templates can name them. A template gives the shared material
// by resource path: {"type": "Renderer", "fields": {"material": "Materials/Glow"}}.
bool Describe() {
    ComponentType& type = ComponentTypes::Register<Renderer>();
    if (type.FindField("material")) return true;
    ComponentField material;
    material.name = "material";
    material.read = [](Component& c, const nlohmann::json& j, const TemplateRefs&) {
        if (!j.is_string()) return false;
        auto loaded = Resources::Load<Material>(j.get<std::string>());
        if (!loaded) return false;
        static_cast<Renderer&>(c).SetSharedMaterial(std::move(loaded));
        return true;
    };
    // The type's own copy hook shares the material.
    material.copy = [](const Component&, Component&, const CloneMap&) {};
    type.fields.push_back(std::move(material));
    // The model renderers take the same fields.
    for (ComponentType* model : {&ComponentTypes::Register<MeshRenderer>(), &ComponentTypes::Register<SkinnedMeshRenderer>()})
        for (const ComponentField& field : type.fields)
            if (!model->FindField(field.name)) model->fields.push_back(field);
    return true;
}
[[maybe_unused]] const bool registered = Describe();
}  // namespace

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _shared = std::move(material);
    _instanced = false;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    if (!_shared || _instanced) return _shared;
    auto instance = std::make_shared<Material>(*_shared);
    instance->SetName(_shared->Name() + " (Instance)");
    _shared = std::move(instance);
    _instanced = true;
    return _shared;
}

// A copied renderer shares the original's material; it makes its own instance when asked.
Renderer::~Renderer() = default;

void Renderer::CopyFrom(const Renderer& o, const CloneMap&) {
    sortingLayerName = o.sortingLayerName;
    sortingOrder = o.sortingOrder;
    lightmapIndex = o.lightmapIndex;
    lightmapScaleOffset = o.lightmapScaleOffset;
    _shared = o._shared;
    _instanced = false;
}

}  // namespace engine
