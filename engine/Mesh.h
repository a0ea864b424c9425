#pragma once
// Model geometry on the CPU: positions, texture coordinates, vertex colours and triangles, in
// the space of the object that shows it. A MeshFilter hands its mesh to the MeshRenderer beside
// it; a mesh renderer without one draws nothing.
#include <memory>
#include <vector>

#include "engine/Asset.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Vector.h"

namespace engine {

class Mesh : public Asset {
public:
    explicit Mesh(std::string name = {}) : Asset(std::move(name)) {}
    std::vector<Vector3> vertices;
    // Per vertex, or empty: (0, 0) for every vertex.
    std::vector<Vector2> uv;
    // Per vertex, or empty: white.
    std::vector<Color> colors;
    // Three vertex indices per triangle.
    std::vector<int> triangles;

    // An axis-aligned box centred on the origin, four vertices per face, each face's uv over 0..1.
    static std::shared_ptr<Mesh> Box(Vector3 size);
    // A box with its edges and corners cut at `bevel` (clamped to the half size), triangles
    // clockwise seen from outside. Every vertex's uv is its place seen from above (u along x,
    // v along z), so a texture lies upright on the top and its rim runs down the bevels; the
    // vertex colours fall from white at the top to `base` at the bottom.
    static std::shared_ptr<Mesh> BevelledBox(Vector3 size, float bevel, Color base = Color::white());
    std::size_t MemorySize() const override;
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    void CopyFrom(const MeshFilter& original, const class CloneMap&) { sharedMesh = original.sharedMesh; }
};

}  // namespace engine
