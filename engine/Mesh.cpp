/*
 * Builds box meshes and derives normals, bounds and tangents from a mesh's vertex and index
 * arrays. The two builders fill positions, uv and triangles, and leave normals, tangents and
 * bounds for the Recalculate methods. Tangents are computed from the stored normals, so normals
 * have to be brought up to date first. Nothing is recomputed by itself when the vertices change.
 */
#include "engine/Mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ComponentTypes.h"

namespace engine {
namespace {
// The comma expression runs the registration during static initialisation and then yields true;
// nothing reads the constant itself.
[[maybe_unused]] const bool registered = (ComponentTypes::Register<MeshFilter>(), true);
}  // namespace

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    auto mesh = std::make_shared<Mesh>("Box");
    Vector3 h = size * 0.5f;
    // Each face: its normal and the two axes its uv runs along (u right, v up seen from outside).
    struct Face { Vector3 n, u, v; };
    // In each row u cross v is the opposite of n. The shared corner order below relies on this to
    // wind all six faces clockwise from outside, so a new or edited row must keep it.
    const Face faces[6] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                           {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    // Up the left edge, then across the top: with the axes above, this order is clockwise seen
    // from outside.
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const Face& f : faces) {
        int base = static_cast<int>(mesh->vertices.size());
        for (const Vector2& c : corners) {
            // Maps the 0..1 corner to -1..1 on a cube of half size 1, which the next line scales.
            // For size (2, 4, 6), the first face's corner (0, 1) is (-1, 1, -1) and becomes (-1,
            // 2, -3).
            Vector3 p = f.n + f.u * (c.x * 2 - 1) + f.v * (c.y * 2 - 1);
            mesh->vertices.push_back({p.x * h.x, p.y * h.y, p.z * h.z});
            mesh->uv.push_back(c);
        }
        // Two triangles share the diagonal from corner 0 to corner 2. The second face starts at
        // base 4 and adds 4, 5, 6 and 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) mesh->triangles.push_back(base + i);
    }
    return mesh;
}

std::shared_ptr<Mesh> Mesh::BevelledBox(Vector3 size, float bevel, Color base) {
    auto mesh = std::make_shared<Mesh>("BevelledBox");
    const Vector3 h = size * 0.5f;
    // The size must not be negative, since std::clamp needs its lower bound not above the upper.
    // Size (4, 2, 6) with bevel 1.5 has half size (2, 1, 3), so the bevel becomes 1.
    const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
    // Half extents of the inner box whose corners are pushed outwards; an axis reaches 0 when the
    // bevel takes up its whole half size.
    const Vector3 e{h.x - b, h.y - b, h.z - b};
    // The corner (sx, sy, sz) pushed out along one axis to the box's face.
    auto point = [&](int sx, int sy, int sz, int axis) {
        // With half size (2, 1, 3) and bevel 0.5, corner (1, 1, 1) gives (2, 0.5, 2.5), (1.5, 1,
        // 2.5) and (1.5, 0.5, 3) for axes 0, 1 and 2. Those three points are the triangle that
        // cuts the corner.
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
        // Only the sign of the dot product counts, so the sum of the points serves as the centre.
        // The points must be at least three, in ring order either way round; reversing keeps the
        // ring intact.
        if (Vector3::Dot(Vector3::Cross(p[1] - p[0], p[2] - p[0]), centre) < 0) std::reverse(p.begin(), p.end());
        const int first = static_cast<int>(mesh->vertices.size());
        // Each polygon gets vertices of its own, even where it touches another, so recalculated
        // normals stay flat per facet instead of blending across the bevels.
        for (const Vector3& q : p) {
            mesh->vertices.push_back(q);
            mesh->uv.push_back({size.x > 0 ? q.x / size.x + 0.5f : 0.5f, size.z > 0 ? q.z / size.z + 0.5f : 0.5f});
            float up = size.y > 0 ? q.y / size.y + 0.5f : 1;
            mesh->colors.push_back(Color::Lerp(base, Color::white(), up));
        }
        // A ring of n points gives n - 2 triangles, all from the first point: a quad gives 0, 1, 2
        // and 0, 2, 3.
        for (int i = 1; i + 1 < static_cast<int>(p.size()); ++i)
            for (int v : {first, first + i, first + i + 1}) mesh->triangles.push_back(v);
    };
    for (int s : {-1, 1}) {
        polygon({point(s, -1, -1, 0), point(s, -1, 1, 0), point(s, 1, 1, 0), point(s, 1, -1, 0)});
        polygon({point(-1, s, -1, 1), point(-1, s, 1, 1), point(1, s, 1, 1), point(1, s, -1, 1)});
        polygon({point(-1, -1, s, 2), point(-1, 1, s, 2), point(1, 1, s, 2), point(1, -1, s, 2)});
    }
    // Twelve edge strips and eight corner triangles close the gaps between the faces. At bevel 0
    // the pushed points coincide, so these would have no area and are skipped.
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

// Counts elements in use, not the vectors' spare capacity.
std::size_t Mesh::MemorySize() const {
    return sizeof(*this) + vertices.size() * sizeof(Vector3) + uv.size() * sizeof(Vector2) +
           colors.size() * sizeof(Color) + triangles.size() * sizeof(int) + normals.size() * sizeof(Vector3) +
           tangents.size() * sizeof(Vector4);
}

}  // namespace engine

namespace engine {

namespace {
// The caller must ensure that i + 2 is inside t; both loops below do so in their condition.
bool TriangleInRange(const std::vector<int>& t, std::size_t i, std::size_t count) {
    for (std::size_t k = 0; k < 3; ++k)
        if (t[i + k] < 0 || static_cast<std::size_t>(t[i + k]) >= count) return false;
    return true;
}
}  // namespace

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3());
    // Adding to i rather than subtracting from the unsigned size keeps an empty list from wrapping
    // round, and drops an incomplete triple at the end.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (!TriangleInRange(triangles, i, vertices.size())) continue;
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Left-handed, clockwise from the front: the cross product points out of the front.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is as long as twice the triangle's area, so adding it unnormalised
        // gives larger triangles more weight.
        for (int v : {a, b, c}) normals[v] = normals[v] + n;
    }
    for (Vector3& n : normals) n = n.normalized();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds();
        return;
    }
    // Growing from a point at the first vertex keeps the origin out of the box when no vertex
    // surrounds it.
    bounds = Bounds(vertices[0], Vector3());
    for (const Vector3& v : vertices) bounds.Encapsulate(v);
}

void Mesh::RecalculateTangents() {
    const std::size_t count = vertices.size();
    if (normals.size() != count || uv.size() != count) {
        tangents.clear();
        return;
    }
    std::vector<Vector3> tan(count), bitan(count);
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (!TriangleInRange(triangles, i, count)) continue;
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        const Vector3 e1 = vertices[b] - vertices[a], e2 = vertices[c] - vertices[a];
        const Vector2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
        // Twice the signed area of the triangle in uv space; negative where the uv winding is
        // reversed.
        const float det = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(det) < 1e-12f) continue;  // no uv area: no direction to follow
        const float r = 1.0f / det;
        // Solves e1 = d1.x * sdir + d1.y * tdir, and the same for e2, for the directions in which
        // u and v grow. With e1 = (0, 2, 0), d1 = (0, 1), e2 = (2, 2, 0), d2 = (1, 1), det is -1,
        // sdir (2, 0, 0) and tdir (0, 2, 0).
        const Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
        const Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
        for (int v : {a, b, c}) {
            tan[v] = tan[v] + sdir;
            bitan[v] = bitan[v] + tdir;
        }
    }
    tangents.assign(count, Vector4());
    for (std::size_t v = 0; v < count; ++v) {
        const Vector3 n = normals[v];
        // Removing the part along the normal leaves the tangent in the surface plane.
        Vector3 t = (tan[v] - n * Vector3::Dot(n, tan[v])).normalized();
        // A vertex whose triangles gave no direction gets the x axis instead of a zero tangent.
        if (t == Vector3()) t = Vector3(1, 0, 0);
        // The sign makes cross(n, t) * w point the way v grows. On Box's first face n = (0, 0, -1)
        // and t = (1, 0, 0) cross to (0, -1, 0) while v runs up, so w is -1.
        const float w = Vector3::Dot(Vector3::Cross(n, t), bitan[v]) < 0 ? -1.0f : 1.0f;
        tangents[v] = Vector4(t.x, t.y, t.z, w);
    }
}

}  // namespace engine
