/*
 * Builds a graphic's mesh on demand and keeps it until the rectangle, the colour or the dirty flag
 * calls for a new one. GetMesh lets OnPopulateMesh fill the vertices, then passes them through the
 * enabled mesh effects, which mark the graphic dirty when switched on or off.
 */
#include "engine/Graphic.h"

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace engine {
void Graphic::Awake() { RectTransform::Ensure(GetSceneObject()); }

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

Canvas* Graphic::GetCanvas() const { return GetSceneObject()->GetComponentInParent<Canvas>(true); }

const UIMesh& Graphic::GetMesh() {
    RectTransform* rt = GetRectTransform();
    Rect rect = rt ? rt->GetRect() : Rect();
    if (_verticesDirty || !(rect == _meshRect) || !(color == _meshColor)) {
        // Cleared before building, so a mark set during the build survives to the next read. The
        // rectangle is stored first too, as OnPopulateMesh reads it through MeshRect.
        _verticesDirty = false;
        _meshRect = rect;
        _meshColor = color;
        _vertices.Clear();
        OnPopulateMesh(_vertices);
        for (BaseMeshEffect* effect : GetSceneObject()->GetComponents<BaseMeshEffect>())
            if (effect->IsEnabled()) effect->ModifyMesh(_vertices);
    }
    return _vertices.Mesh();
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    Rect r = MeshRect();
    vh.AddRectQuad({r.x, r.y}, {r.xMax(), r.yMax()}, color, {0, 0}, {1, 1});
}

Graphic* BaseMeshEffect::GetGraphic() const { return GetSceneObject()->GetComponent<Graphic>(); }

void BaseMeshEffect::Dirty() const {
    if (Graphic* g = GetGraphic()) g->SetVerticesDirty();
}

void Graphic::CopyFrom(const Graphic& o, const CloneMap&) {
    color = o.color;
    raycastTarget = o.raycastTarget;
    // The copy shares the material with the original.
    _material = o._material;
    _verticesDirty = true;
}

}  // namespace engine
