#pragma once
// What draws a scene object: its materials, drawn one after the other (the first is "the"
// material), a sorting layer and order. Asking for the renderer's material (GetMaterial) makes
// the first a copy of its own on first use, so changes stay on this renderer; the shared
// material is then that copy too.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {

class Material;

class Renderer : public Behaviour {
public:
    // Out of line, so any use of the type links in its registration for templates.
    ~Renderer() override;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // Baked lighting: the lightmap slot (-1 none) and the scale (x, y) and offset (z, w) into it.
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    // Combined into a static batch (StaticBatching::Combine); such renderers no longer move.
    bool isPartOfStaticBatch = false;

    // The first material; null while there is none.
    const std::shared_ptr<Material>& SharedMaterial() const;
    // Replaces the first material (the only one of an empty list).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own instance ("<name> (Instance)"); null while it has no material.
    std::shared_ptr<Material> GetMaterial();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    bool HasInstance() const { return _instanced && SharedMaterial(); }
    // Every material in drawing order. A new list that keeps the first keeps its instance.
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    void CopyFrom(const Renderer& original, const class CloneMap& map);

private:
    std::vector<std::shared_ptr<Material>> _materials;
    bool _instanced = false;
};

}  // namespace engine
