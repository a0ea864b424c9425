/*
 * Works out UI rectangles from their anchors, pivot and size delta, and keeps them placed when any
 * of these, the parent's rectangle or the parent itself changes. Only the local position is
 * stored, so anchored positions and offsets are computed from it against the parent's rectangle.
 * Setters go through Change, which reads the old state, edits the fields, rewrites the local
 * position and hands the old and new rectangles down to the children. The utility functions at the
 * end take screen points to the rectangle's plane and test them against the same rectangle.
 */
#include "engine/RectTransform.h"

#include "engine/Camera.h"
#include "engine/ComponentTypes.h"
#include "engine/Ray.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {
// Registered up front, so that templates can name them.
[[maybe_unused]] const bool registered = (ComponentTypes::Register<RectTransform>(), true);
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Size(Rect r) { return {r.width, r.height}; }
Vector2 Min(Rect r) { return {r.x, r.y}; }
}  // namespace

RectTransform* RectTransform::Ensure(SceneObject* object) {
    if (!IsLive(object)) return nullptr;
    return object->AddComponent<RectTransform>();
}

// Climbs through GetRect until a parent is no rectangle, so the cost grows with the nesting depth.
// An empty parent rectangle leaves the size delta as the whole size.
Rect RectTransform::ParentRect() const {
    if (auto* parent = dynamic_cast<const RectTransform*>(Parent())) return parent->GetRect();
    return {};
}

// The pivot picks a point between the two anchors. With a parent from x = -100 to 100, anchors at
// 0.5 and 1 and a pivot of 0.5, lo is 0, hi is 100 and the reference is 50.
Vector2 RectTransform::AnchorReference(Rect parent) const {
    Vector2 lo = Min(parent) + Mul(Size(parent), _anchorMin);
    Vector2 hi = Min(parent) + Mul(Size(parent), _anchorMax);
    return lo + Mul(hi - lo, _pivot);
}

// With a parent 200 wide, anchors at 0.25 and 0.75, a size delta of 20 and a pivot of 0.5, the
// width is 200 * 0.5 + 20 = 120 and x is -60. The position plays no part, so a plain move leaves
// the rectangle equal.
Rect RectTransform::RectIn(Rect parent) const {
    Vector2 size = Mul(Size(parent), _anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::GetRect() const { return RectIn(ParentRect()); }

Vector2 RectTransform::AnchoredPosition() const {
    Vector3 p = LocalPosition();
    return Vector2(p.x, p.y) - AnchorReference(ParentRect());
}

Vector3 RectTransform::AnchoredPosition3D() const {
    Vector2 a = AnchoredPosition();
    return {a.x, a.y, LocalPosition().z};
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - Mul(_sizeDelta, _pivot); }
Vector2 RectTransform::OffsetMax() const { return AnchoredPosition() + Mul(_sizeDelta, Vector2::one() - _pivot); }

void RectTransform::SetLocalXY(Vector2 xy) {
    Vector3 p = LocalPosition();
    SetLocalPosition({xy.x, xy.y, p.z});
}

template <class F>
void RectTransform::Change(F&& change) {
    // All three are read before the callback runs, because they depend on the fields it edits. The
    // callback gets the anchored position by reference and may replace it.
    Rect parent = ParentRect();
    Rect before = RectIn(parent);
    Vector2 anchored = AnchoredPosition();
    change(anchored);
    // The reference point is computed again here, with the new anchors and pivot.
    SetLocalXY(anchored + AnchorReference(parent));
    ChildrenFollow(before, RectIn(parent));
}

// Both rectangles are passed in because the parent has already changed and its old one can no
// longer be computed. The own layout fields stay as they are, so they serve for the old and the
// new state alike.
void RectTransform::ParentRectChanged(Rect oldParent, Rect newParent) {
    Vector3 p = LocalPosition();
    Vector2 anchored = Vector2(p.x, p.y) - AnchorReference(oldParent);
    SetLocalXY(anchored + AnchorReference(newParent));
    ChildrenFollow(RectIn(oldParent), RectIn(newParent));
}

void RectTransform::ChildrenFollow(Rect oldRect, Rect newRect) {
    // Ends the walk down the tree where a size did not change, as below a child whose anchors
    // coincide. Children that are not rectangles are left alone.
    if (oldRect == newRect) return;
    for (Transform* child : Children())
        if (auto* r = dynamic_cast<RectTransform*>(child)) r->ParentRectChanged(oldRect, newRect);
}

// Has to run while the old parent is still attached, since both values are computed from its
// rectangle.
void RectTransform::BeforeParentChange() {
    _anchoredBeforeReparent = AnchoredPosition();
    _rectBeforeReparent = GetRect();
}

// Kept in place, a rectangle keeps its world pose; moved as it is, it keeps its anchored
// position. Either way its size follows the new parent's and its children follow it.
void RectTransform::AfterParentChange(bool worldPositionStays) {
    if (!worldPositionStays) SetLocalXY(_anchoredBeforeReparent + AnchorReference(ParentRect()));
    ChildrenFollow(_rectBeforeReparent, GetRect());
}

void RectTransform::SetAnchorMin(Vector2 v) { Change([&](Vector2&) { _anchorMin = v; }); }
void RectTransform::SetAnchorMax(Vector2 v) { Change([&](Vector2&) { _anchorMax = v; }); }
void RectTransform::SetPivot(Vector2 v) { Change([&](Vector2&) { _pivot = v; }); }
void RectTransform::SetSizeDelta(Vector2 v) { Change([&](Vector2&) { _sizeDelta = v; }); }
void RectTransform::SetAnchoredPosition(Vector2 v) { Change([&](Vector2& a) { a = v; }); }

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    SetAnchoredPosition({v.x, v.y});
    Vector3 p = LocalPosition();
    SetLocalPosition({p.x, p.y, v.z});
}

// Moves the lower-left corner and leaves the upper-right one. With size delta 100, pivot 0.5 and
// anchored position 0, going from -50 to -30 gives an offset of 20, a size delta of 80 and an
// anchored position of 10, so OffsetMax stays 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Change([&](Vector2& a) {
        Vector2 offset = v - (a - Mul(_sizeDelta, _pivot));
        _sizeDelta -= offset;
        a += Mul(offset, Vector2::one() - _pivot);
    });
}

// The mirror case: the size grows by the offset, and the pivot's share of it moves the anchored
// position, which holds OffsetMin still.
void RectTransform::SetOffsetMax(Vector2 v) {
    Change([&](Vector2& a) {
        Vector2 offset = v - (a + Mul(_sizeDelta, Vector2::one() - _pivot));
        _sizeDelta += offset;
        a += Mul(offset, _pivot);
    });
}

void RectTransform::SetLayout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta,
                              Vector2 anchoredPosition) {
    // One Change for all five values, so the children follow once, from the old rectangle straight
    // to the final one.
    Change([&](Vector2& a) {
        _anchorMin = anchorMin;
        _anchorMax = anchorMax;
        _pivot = pivot;
        _sizeDelta = sizeDelta;
        a = anchoredPosition;
    });
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vector3(r.x, r.y, 0), Vector3(r.x, r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.y, 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners) c = TransformPoint(c);
    return corners;
}

// Writes the fields without Change, so neither the position nor the children are adjusted here;
// SettleCopyOf does that once the copy has its parent.
void RectTransform::CopyFrom(const RectTransform& original, const CloneMap&) {
    _anchorMin = original._anchorMin;
    _anchorMax = original._anchorMax;
    _pivot = original._pivot;
    _sizeDelta = original._sizeDelta;
}

void RectTransform::SettleCopyOf(const RectTransform& original, bool keepAnchored) {
    if (keepAnchored) SetLocalXY(original.AnchoredPosition() + AnchorReference(ParentRect()));
    // The copied children still have positions that fit the original's rectangle, hence that one
    // as the old state.
    ChildrenFollow(original.GetRect(), GetRect());
}

// ---------------------------------------------------------------------------------------------

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    worldPoint = Vector3::zero();
    if (!IsLive(rect)) return false;
    Vector3 normal = rect->Rotation() * Vector3::back();
    if (!IsLive(camera)) {
        // Overlay: the line along z through the point, whatever depth the rectangle has.
        Vector3 onScreen(screenPoint.x, screenPoint.y, 0);
        // The line runs along z, so its dot product with the normal is just normal.z. A rectangle
        // facing along z at depth 5 gives a point at z = 5. The distance may be negative here,
        // whereas the camera branch refuses a plane behind the ray's origin.
        float along = normal.z;
        if (Mathf::Abs(along) < 1e-6f) return false;
        worldPoint = onScreen + Vector3::forward() * (Vector3::Dot(rect->Position() - onScreen, normal) / along);
        return true;
    }
    Ray ray = camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0));
    float distance = 0;
    if (!RayPlaneDistance(ray, rect->Position(), normal, distance)) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    localPoint = Vector2::zero();
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    Vector3 local = rect->InverseTransformPoint(world);
    localPoint = {local.x, local.y};
    return true;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
    if (!IsLive(camera)) return {worldPoint.x, worldPoint.y};
    Vector3 s = camera->WorldToScreenPoint(worldPoint);
    return {s.x, s.y};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    Rect r = rect->GetRect();
    // The edges count as inside, so a point on the shared edge of two neighbours is in both. A
    // rectangle with a negative width or height contains no point, as its maximum lies below its
    // minimum.
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

}  // namespace engine
