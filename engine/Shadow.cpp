/*
 * Rebuilds a graphic's mesh with tinted, shifted copies ahead of the original geometry. Shadow and
 * Outline differ only in the offsets they hand to AddCopies. The setters store a value and then
 * call Dirty, even when the value is unchanged.
 */
#include "engine/Shadow.h"

#include "engine/ComponentTypes.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (ComponentTypes::Register<Shadow>(), ComponentTypes::Register<Outline>(), true);
}  // namespace

void Shadow::SetEffectColor(Color c) {
    _effectColor = c;
    Dirty();
}

void Shadow::SetEffectDistance(Vector2 d) {
    _effectDistance = d;
    Dirty();
}

void Shadow::SetUseGraphicAlpha(bool use) {
    _useGraphicAlpha = use;
    Dirty();
}

void Shadow::AddCopies(VertexHelper& vh, const Vector2* offsets, int count) const {
    UIMesh& mesh = vh.Mesh();
    // Taken by value, because the mesh is cleared and refilled below. Copies left by an earlier
    // effect count as part of the original and are multiplied too.
    const UIMesh original = mesh;
    const auto n = static_cast<std::uint32_t>(original.vertices.size());
    mesh.vertices.clear();
    mesh.indices.clear();
    mesh.vertices.reserve(original.vertices.size() * static_cast<std::size_t>(count + 1));
    mesh.indices.reserve(original.indices.size() * static_cast<std::size_t>(count + 1));
    // The extra pass, k == count, adds the graphic unchanged. A 4-vertex quad with 4 offsets ends
    // at 20 vertices, the last pass starting at index 16.
    for (int k = 0; k <= count; ++k) {
        const std::uint32_t base = n * static_cast<std::uint32_t>(k);
        for (UIVertex v : original.vertices) {
            if (k < count) {
                v.position.x += offsets[k].x;
                v.position.y += offsets[k].y;
                Color c = _effectColor;
                // Vertex alpha is a byte: 128 with effect alpha 0.5 gives about 0.25.
                if (_useGraphicAlpha) c.a *= static_cast<float>(v.color.a) / 255.0f;
                v.color = c;
            }
            mesh.vertices.push_back(v);
        }
        for (std::uint32_t i : original.indices) mesh.indices.push_back(base + i);
    }
}

void Shadow::ModifyMesh(VertexHelper& vh) { AddCopies(vh, &_effectDistance, 1); }

void Outline::ModifyMesh(VertexHelper& vh) {
    Vector2 d = EffectDistance();
    const Vector2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    AddCopies(vh, offsets, 4);
}

void Shadow::CopyFrom(const Shadow& o, const CloneMap&) {
    _effectColor = o._effectColor;
    _effectDistance = o._effectDistance;
    _useGraphicAlpha = o._useGraphicAlpha;
}

}  // namespace engine
