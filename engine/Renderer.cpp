#include "engine/Renderer.h"

#include "engine/ComponentTypes.h"
#include "engine/Material.h"

namespace engine {
namespace {
// Registered up front, so that templates can name them.
[[maybe_unused]] const bool registered = (ComponentTypes::Register<Renderer>(), true);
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
