/*
 * Builds a triangle mesh by appending vertices and index triples to one UIMesh. Quads share
 * corners through indices, while the stream functions unroll the mesh into loose triangles and
 * append such triangles again. Rewriting through a stream needs Clear between reading and adding,
 * or the old triangles stay.
 */
#include "engine/VertexHelper.h"

namespace engine {

void VertexHelper::Clear() {
    _mesh.vertices.clear();
    _mesh.indices.clear();
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    _mesh.indices.push_back(static_cast<std::uint32_t>(a));
    _mesh.indices.push_back(static_cast<std::uint32_t>(b));
    _mesh.indices.push_back(static_cast<std::uint32_t>(c));
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
    // Taken before the corners go in: with 8 vertices present the triangles are 8, 9, 10 and 10,
    // 11, 8.
    int start = CurrentVertCount();
    for (const UIVertex& v : quad) AddVert(v);
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddRectQuad(Vector2 min, Vector2 max, Color32 color, Vector2 uvMin, Vector2 uvMax) {
    const UIVertex quad[4] = {
        {{min.x, min.y, 0}, color, {uvMin.x, uvMin.y}},
        {{min.x, max.y, 0}, color, {uvMin.x, uvMax.y}},
        {{max.x, max.y, 0}, color, {uvMax.x, uvMax.y}},
        {{max.x, min.y, 0}, color, {uvMax.x, uvMin.y}},
    };
    AddUIVertexQuad(quad);
}

std::vector<UIVertex> VertexHelper::GetUIVertexStream() const {
    std::vector<UIVertex> stream;
    stream.reserve(_mesh.indices.size());
    for (std::uint32_t i : _mesh.indices) stream.push_back(_mesh.vertices[i]);
    return stream;
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    // One or two leftover vertices are dropped: of 7, the last is ignored. Subtracting from the
    // unsigned size instead would wrap on an empty stream.
    for (std::size_t i = 0; i + 2 < stream.size(); i += 3) {
        int start = CurrentVertCount();
        AddVert(stream[i]);
        AddVert(stream[i + 1]);
        AddVert(stream[i + 2]);
        AddTriangle(start, start + 1, start + 2);
    }
}

}  // namespace engine
