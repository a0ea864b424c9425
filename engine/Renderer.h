#pragma once
// What draws a scene object: a shared material, sorting layer and order. Asking for the
// renderer's material (GetMaterial) makes it a copy of its own on first use, so changes stay on
// this renderer; the shared material is then that copy too.
#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {

class Material;

class Renderer : public Behaviour {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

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
