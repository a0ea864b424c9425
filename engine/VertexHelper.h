#pragma once
// The CPU mesh of a UI graphic: vertices with position (local to the graphic's rectangle),
// colour and texture coordinate, and triangles as index triples. A renderer draws it as is.
// Graphics fill it in their populate step; mesh effects then rewrite it in component order.
#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector.h"

namespace engine {

struct UIVertex {
    Vector3 position;
    Color32 color;
    Vector2 uv0;
    bool operator==(const UIVertex&) const = default;
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
};

class VertexHelper {
public:
    void Clear();
    int CurrentVertCount() const { return static_cast<int>(_mesh.vertices.size()); }
    int CurrentIndexCount() const { return static_cast<int>(_mesh.indices.size()); }

    void AddVert(const UIVertex& v) { _mesh.vertices.push_back(v); }
    void AddVert(Vector3 position, Color32 color, Vector2 uv0) { AddVert(UIVertex{position, color, uv0}); }
    void AddTriangle(int a, int b, int c);
    // Four corners in drawing order (bottom-left, top-left, top-right, bottom-right) as two triangles.
    void AddUIVertexQuad(const UIVertex (&quad)[4]);
    // Adds a quad over the rectangle with uvs from the uv rectangle's corners.
    void AddRectQuad(Vector2 min, Vector2 max, Color32 color, Vector2 uvMin, Vector2 uvMax);

    const UIVertex& GetVertex(int i) const { return _mesh.vertices[static_cast<std::size_t>(i)]; }
    void SetVertex(int i, const UIVertex& v) { _mesh.vertices[static_cast<std::size_t>(i)] = v; }

    // The triangle list as vertices, three a triangle (six a quad).
    std::vector<UIVertex> GetUIVertexStream() const;
    // Appends a triangle list: every three vertices make a triangle.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

    const UIMesh& Mesh() const { return _mesh; }
    UIMesh& Mesh() { return _mesh; }

private:
    UIMesh _mesh;
};

}  // namespace engine
