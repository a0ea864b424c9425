#pragma once
// UI graphics: a tinted, optionally materialled rectangle on a canvas (images and texts derive).
// Without a material of its own a graphic draws with the canvas's default one.
#include <memory>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/VertexHelper.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    // Null returns to the default material.
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    RectTransform* GetRectTransform() const;
    // The nearest canvas on the object or above it; null when the graphic is on none.
    Canvas* GetCanvas() const;

    void CopyFrom(const Graphic& original, const class CloneMap& map);

    // Rectangular clipping, set by the masks above before drawing and before ray casts: the
    // visible part in the root canvas's space; culled when nothing of the graphic shows.
    // The tint a control's state (pressed, disabled...) lays over the colour: drawn as
    // color times stateTint, so the state never overwrites what the game set.
    Color stateTint = Color::white();

    bool IsClipped() const { return _clipped; }
    Rect ClipRect() const { return _clipRect; }
    bool IsCulled() const { return _culled; }
    void SetClip(bool clipped, Rect clipRect, bool culled) {
        _clipped = clipped;
        _clipRect = clipRect;
        _culled = culled;
    }

    // Vertex generation. The mesh is rebuilt on read when the rectangle or colour changed or
    // something marked it dirty; mesh effects on the object then rewrite it in component order.
    const UIMesh& GetMesh();
    virtual void SetVerticesDirty() { _verticesDirty = true; }

protected:
    void Awake() override;
    // Fills the mesh in the rectangle's local space; by default one quad over the rectangle.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // The rectangle the mesh is being built for.
    Rect MeshRect() const { return _meshRect; }

private:
    std::shared_ptr<Material> _material;
    bool _clipped = false;
    Rect _clipRect;
    bool _culled = false;
    VertexHelper _vertices;
    bool _verticesDirty = true;
    Rect _meshRect;
    Color _meshColor;
};

// A component that rewrites the mesh of the graphic on its object (outlines, shadows, gradients).
class BaseMeshEffect : public Behaviour {
public:
    virtual void ModifyMesh(VertexHelper& vh) = 0;
    Graphic* GetGraphic() const;

protected:
    void OnEnable() override { Dirty(); }
    void OnDisable() override { Dirty(); }
    void Dirty() const;
};

}  // namespace engine

// Code that names images through this header keeps working.
#include "engine/Image.h"
