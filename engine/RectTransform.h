#pragma once
// The transform of UI objects: a rectangle placed inside the parent's rectangle by anchors
// (parts of the parent, min and max), a pivot (parts of its own rectangle), a size delta (what
// it adds to the anchors' span) and an anchored position (the pivot's offset from the anchor
// reference point). The local position is the truth for x and y; the anchored position is
// read from it, so moving the transform directly keeps both in step. When a rectangle changes,
// every rectangle child keeps its anchored position and follows.
//
// Adding a RectTransform to a scene object (AddComponent<RectTransform>) replaces its plain
// transform, keeping parent, children and local pose.
#include <array>

#include "engine/Rect.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

namespace engine {

class Camera;
class SceneObject;

class RectTransform : public Transform {
public:
    // The object's rectangle transform, replacing a plain transform when it has none.
    static RectTransform* Ensure(SceneObject* object);

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    Vector2 AnchoredPosition() const;
    Vector3 AnchoredPosition3D() const;
    // The lower-left and upper-right corners relative to the corresponding anchors.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    // In local coordinates: the pivot is the origin.
    Rect GetRect() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPosition3D(Vector3 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Both anchors, pivot, size delta and anchored position in one change.
    void SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta, Vector2 anchoredPosition);

    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Copy hook for Instantiate: the layout fields (the pose comes with the transform).
    void CopyFrom(const RectTransform& original, const class CloneMap& map);
    // A copy placed under its parent: placed by its local pose it keeps the original's anchored
    // position there; either way its children follow its size there.
    void SettleCopyOf(const RectTransform& original, bool keepAnchored);

protected:
    void BeforeParentChange() override;
    void AfterParentChange(bool worldPositionStays) override;

private:
    // The parent's rectangle, or an empty one at the origin when the parent is no rectangle.
    Rect ParentRect() const;
    Vector2 AnchorReference(Rect parent) const;
    Rect RectIn(Rect parent) const;
    void SetLocalXY(Vector2 xy);
    // Applies a change of the own layout, keeping the anchored position.
    template <class F>
    void Change(F&& change);
    void ParentRectChanged(Rect oldParent, Rect newParent);
    void ChildrenFollow(Rect oldRect, Rect newRect);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    // The anchored position and rectangle from before a change of parent.
    Vector2 _anchoredBeforeReparent;
    Rect _rectBeforeReparent;
};

// Conversions between screen points and rectangles. The camera is null for overlay canvases:
// then a screen point is the world point (x, y, 0).
struct RectTransformUtility {
    // The ray through the screen point, met with the rectangle's plane, in its local
    // coordinates; false (and (0, 0)) when the ray misses the plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector3& worldPoint);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* camera);
};

}  // namespace engine
