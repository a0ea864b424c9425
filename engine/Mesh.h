#pragma once
// Model geometry on the CPU: positions, texture coordinates, vertex colours, normals, tangents
// and triangles, in the space of the object that shows it, with its bounds. A MeshFilter hands its mesh to the MeshRenderer beside
// it; a mesh renderer without one draws nothing.
#include <memory>
#include <vector>

#include "engine/Asset.h"
#include "engine/Bounds.h"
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
    // Per vertex, or empty.
    std::vector<Vector3> normals;
    // Per vertex (xyz along u, w the handedness of the bitangent), or empty.
    std::vector<Vector4> tangents;
    // The box around the vertices, as last recalculated.
    Bounds bounds;

    // Each vertex's normal: the normalised sum of the area-weighted normals of the triangles
    // that use it (clockwise seen from the front). Triangles with an index out of range are
    // left out.
    void RecalculateNormals();
    void RecalculateBounds();
    // Tangents along the uv's u direction, made orthogonal to the normals; needs normals and uv
    // for every vertex (else the tangents are left empty).
    void RecalculateTangents();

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
