#pragma once
// What draws a scene object: a shared material, sorting layer and order. Asking for the
// renderer's material (GetMaterial) makes it a copy of its own on first use, so changes stay on
// this renderer; the shared material is then that copy too.
#include <memory>
#include <string>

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

    const std::shared_ptr<Material>& SharedMaterial() const { return _shared; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own instance ("<name> (Instance)"); null while it has no material.
    std::shared_ptr<Material> GetMaterial();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    bool HasInstance() const { return _instanced && _shared; }

    void CopyFrom(const Renderer& original, const class CloneMap& map);

private:
    std::shared_ptr<Material> _shared;
    bool _instanced = false;
};

}  // namespace engine
