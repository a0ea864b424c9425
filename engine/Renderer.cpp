/*
 * Adds the material fields to the template tables of the renderer types and manages each
 * renderer's material list. The flag _instanced says whether the first entry is this renderer's
 * own copy: GetMaterial sets it, and the setters and CopyFrom clear or recheck it. Code that
 * replaces the first entry has to keep the flag in step, or GetMaterial would hand out a shared
 * material as if it were private.
 */
#include "engine/Renderer.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentTypes.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"

namespace engine {
namespace {
// Registered up front, so that templates can name them. A template gives the shared material
// by resource path: {"type": "Renderer", "fields": {"material": "Materials/Glow"}}, or the
// whole list: {"materials": ["Materials/Body", "Materials/Rim"]}.
bool Describe() {
    ComponentType& type = ComponentTypes::Register<Renderer>();
    if (type.FindField("material")) return true;
    ComponentField material;
    material.name = "material";
    material.read = [](Component& c, const nlohmann::json& j, const TemplateRefs&) {
        if (!j.is_string()) return false;
        auto loaded = Resources::Load<Material>(j.get<std::string>());
        if (!loaded) return false;
        // The cast goes to the base class, so the same reader also serves the model renderers that
        // receive this field below.
        static_cast<Renderer&>(c).SetSharedMaterial(std::move(loaded));
        return true;
    };
    // The type's own copy hook shares the material.
    material.copy = [](const Component&, Component&, const CloneMap&) {};
    type.fields.push_back(std::move(material));
    ComponentField materials;
    materials.name = "materials";
    materials.read = [](Component& c, const nlohmann::json& j, const TemplateRefs&) {
        if (!j.is_array()) return false;
        // Collected apart from the renderer, so one bad path refuses the whole list and leaves the
        // old materials in place. An empty array clears them.
        std::vector<std::shared_ptr<Material>> list;
        for (const nlohmann::json& path : j) {
            auto loaded = path.is_string() ? Resources::Load<Material>(path.get<std::string>()) : nullptr;
            if (!loaded) return false;
            list.push_back(std::move(loaded));
        }
        static_cast<Renderer&>(c).SetSharedMaterials(std::move(list));
        return true;
    };
    materials.copy = [](const Component&, Component&, const CloneMap&) {};
    type.fields.push_back(std::move(materials));
    // The model renderers take the same fields.
    for (ComponentType* model : {&ComponentTypes::Register<MeshRenderer>(), &ComponentTypes::Register<SkinnedMeshRenderer>()})
        for (const ComponentField& field : type.fields)
            if (!model->FindField(field.name)) model->fields.push_back(field);
    return true;
}
[[maybe_unused]] const bool registered = Describe();
}  // namespace

const std::shared_ptr<Material>& Renderer::SharedMaterial() const {
    // Gives the empty case something to refer to, as the result is a reference.
    static const std::shared_ptr<Material> none;
    return _materials.empty() ? none : _materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty()) _materials.push_back(std::move(material));
    else _materials.front() = std::move(material);
    // The new material counts as shared, so the next GetMaterial copies it, even when it was made
    // for this renderer alone.
    _instanced = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // Has to come before the list is replaced, because SharedMaterial() must still return the old
    // first entry.
    _instanced = _instanced && !materials.empty() && materials.front() == SharedMaterial();
    _materials = std::move(materials);
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    const std::shared_ptr<Material>& first = SharedMaterial();
    if (!first || _instanced) return first;
    auto instance = std::make_shared<Material>(*first);
    // Named before the slot is overwritten: first refers to that slot and would afterwards be the
    // instance itself. "Glow" becomes "Glow (Instance)".
    instance->SetName(first->Name() + " (Instance)");
    _materials.front() = std::move(instance);
    _instanced = true;
    return _materials.front();
}

// A copied renderer shares the original's material; it makes its own instance when asked.
Renderer::~Renderer() = default;

void Renderer::CopyFrom(const Renderer& o, const CloneMap&) {
    sortingLayerName = o.sortingLayerName;
    sortingOrder = o.sortingOrder;
    lightmapIndex = o.lightmapIndex;
    lightmapScaleOffset = o.lightmapScaleOffset;
    // Copies the pointers, not the materials. If the original has its own instance, the copy draws
    // with that one until its own GetMaterial is called.
    _materials = o._materials;
    _instanced = false;
}

}  // namespace engine
