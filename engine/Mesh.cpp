#include "engine/Mesh.h"

#include "engine/ComponentTypes.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (ComponentTypes::Register<MeshFilter>(), true);
}  // namespace

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    auto mesh = std::make_shared<Mesh>("Box");
    Vector3 h = size * 0.5f;
    // Each face: its normal and the two axes its uv runs along (u right, v up seen from outside).
    struct Face { Vector3 n, u, v; };
    const Face faces[6] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                           {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Face& f : faces) {
        int base = static_cast<int>(mesh->vertices.size());
        for (const Vector2& c : corners) {
            Vector3 p = f.n + f.u * (c.x * 2 - 1) + f.v * (c.y * 2 - 1);
            mesh->vertices.push_back({p.x * h.x, p.y * h.y, p.z * h.z});
            mesh->uv.push_back(c);
        }
        for (int i : {0, 1, 2, 0, 2, 3}) mesh->triangles.push_back(base + i);
    }
    return mesh;
}

std::size_t Mesh::MemorySize() const {
    return sizeof(*this) + vertices.size() * sizeof(Vector3) + uv.size() * sizeof(Vector2) +
           colors.size() * sizeof(Color) + triangles.size() * sizeof(int);
}

}  // namespace engine
