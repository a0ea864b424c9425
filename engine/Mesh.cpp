#include "engine/Mesh.h"

#include <algorithm>
#include <vector>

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

std::shared_ptr<Mesh> Mesh::BevelledBox(Vector3 size, float bevel, Color base) {
    auto mesh = std::make_shared<Mesh>("BevelledBox");
    const Vector3 h = size * 0.5f;
    const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
    const Vector3 e{h.x - b, h.y - b, h.z - b};
    // The corner (sx, sy, sz) pushed out along one axis to the box's face.
    auto point = [&](int sx, int sy, int sz, int axis) {
        Vector3 p{static_cast<float>(sx) * e.x, static_cast<float>(sy) * e.y, static_cast<float>(sz) * e.z};
        if (axis == 0) p.x = static_cast<float>(sx) * h.x;
        if (axis == 1) p.y = static_cast<float>(sy) * h.y;
        if (axis == 2) p.z = static_cast<float>(sz) * h.z;
        return p;
    };
    // A convex polygon as a fan, turned so it is clockwise from outside (the box is convex and
    // centred, so outside is where the polygon's centre points).
    auto polygon = [&](std::initializer_list<Vector3> points) {
        std::vector<Vector3> p(points);
        Vector3 centre{};
        for (const Vector3& q : p) centre = centre + q;
        if (Vector3::Dot(Vector3::Cross(p[1] - p[0], p[2] - p[0]), centre) < 0) std::reverse(p.begin(), p.end());
        const int first = static_cast<int>(mesh->vertices.size());
        for (const Vector3& q : p) {
            mesh->vertices.push_back(q);
            mesh->uv.push_back({size.x > 0 ? q.x / size.x + 0.5f : 0.5f, size.z > 0 ? q.z / size.z + 0.5f : 0.5f});
            float up = size.y > 0 ? q.y / size.y + 0.5f : 1;
            mesh->colors.push_back(Color::Lerp(base, Color::white(), up));
        }
        for (int i = 1; i + 1 < static_cast<int>(p.size()); ++i)
            for (int v : {first, first + i, first + i + 1}) mesh->triangles.push_back(v);
    };
    for (int s : {-1, 1}) {
        polygon({point(s, -1, -1, 0), point(s, -1, 1, 0), point(s, 1, 1, 0), point(s, 1, -1, 0)});
        polygon({point(-1, s, -1, 1), point(-1, s, 1, 1), point(1, s, 1, 1), point(1, s, -1, 1)});
        polygon({point(-1, -1, s, 2), point(-1, 1, s, 2), point(1, 1, s, 2), point(1, -1, s, 2)});
    }
    if (b > 0) {
        for (int s : {-1, 1})
            for (int t : {-1, 1}) {
                polygon({point(s, t, -1, 0), point(s, t, 1, 0), point(s, t, 1, 1), point(s, t, -1, 1)});  // along z
                polygon({point(s, -1, t, 0), point(s, 1, t, 0), point(s, 1, t, 2), point(s, -1, t, 2)});  // along y
                polygon({point(-1, s, t, 1), point(1, s, t, 1), point(1, s, t, 2), point(-1, s, t, 2)});  // along x
            }
        for (int sx : {-1, 1})
            for (int sy : {-1, 1})
                for (int sz : {-1, 1}) polygon({point(sx, sy, sz, 0), point(sx, sy, sz, 1), point(sx, sy, sz, 2)});
    }
    return mesh;
}

std::size_t Mesh::MemorySize() const {
    return sizeof(*this) + vertices.size() * sizeof(Vector3) + uv.size() * sizeof(Vector2) +
           colors.size() * sizeof(Color) + triangles.size() * sizeof(int);
}

}  // namespace engine
