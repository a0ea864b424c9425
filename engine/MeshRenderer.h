#pragma once
// Renderers of models: a mesh drawn with its materials, and a skinned mesh bent by bones. The
// engine keeps their drawing state (materials, sorting); the mesh data lives with the model.
#include "engine/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    void CopyFrom(const MeshRenderer& original, const class CloneMap& map) { Renderer::CopyFrom(original, map); }
};

class SkinnedMeshRenderer : public Renderer {
public:
    void CopyFrom(const SkinnedMeshRenderer& original, const class CloneMap& map) { Renderer::CopyFrom(original, map); }
};

}  // namespace engine
