/*
 * Keeps a list of enabled masks and, on each PerformClipping, walks down from every outermost one
 * to give the graphics below it a clip rectangle. All rectangles are compared in the space of the
 * root canvas. ClipBelow narrows the rectangle at each nested mask and collects the graphics it
 * touched. That collection is kept until the next call, where it shows which graphics have lost
 * their mask and need their clip cleared.
 */
#include "engine/Mask.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/Canvas.h"
#include "engine/ComponentFields.h"
#include "engine/ComponentTypes.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (DescribeComponent<Mask>(), ComponentTypes::Register<RectMask2D>(), true);

std::vector<Ref<ClippingMask>>& Masks() {
    static std::vector<Ref<ClippingMask>> masks;
    return masks;
}

std::vector<Ref<Graphic>>& Clipped() {
    static std::vector<Ref<Graphic>> clipped;
    return clipped;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool Overlaps(Rect a, Rect b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }

// Spans 0 to 100 and 60 to 160 give 60 to 100, a width of 40. Spans 0 to 10 and 20 to 30 would
// give -10, which is raised to 0.
Rect Intersect(Rect a, Rect b) {
    float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    float xMax = std::min(a.xMax(), b.xMax()), yMax = std::min(a.yMax(), b.yMax());
    return {x, y, std::max(0.0f, xMax - x), std::max(0.0f, yMax - y)};
}

// The rectangle's bounds in the space of another transform.
Rect BoundsIn(const RectTransform* rect, const Transform* space) {
    auto corners = rect->GetWorldCorners();
    float minX = Mathf::Infinity, minY = Mathf::Infinity, maxX = -Mathf::Infinity, maxY = -Mathf::Infinity;
    // All four corners are needed, since the rectangle may be turned relative to the space. The
    // result is the upright box around them: a square of side 100 turned by 45 degrees gives a box
    // about 141 wide.
    for (Vector3 c : corners) {
        Vector3 p = space->InverseTransformPoint(c);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

ClippingMask* EnabledMask(const SceneObject* o) {
    for (const auto& c : o->Components())
        if (auto* m = dynamic_cast<ClippingMask*>(c.get()); m && m->IsActiveAndEnabled()) return m;
    return nullptr;
}

void ClipBelow(Transform* t, const Transform* space, Rect clip, std::vector<Ref<Graphic>>& clipped) {
    for (Transform* child : t->Children()) {
        SceneObject* o = child->GetSceneObject();
        if (!o->ActiveInHierarchy()) continue;
        for (const auto& c : o->Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled()) {
                auto* rect = g->GetRectTransform();
                // Only a graphic wholly outside the clip is culled; one that is partly inside
                // stays drawn and is cut by the clip rectangle.
                bool culled = rect && !Overlaps(BoundsIn(rect, space), clip);
                g->SetClip(true, clip, culled);
                clipped.emplace_back(g);
            }
        // A mask on the child narrows the clip only for what lies below it; the child's own
        // graphics have already received the outer clip.
        Rect inner = clip;
        if (ClippingMask* m = EnabledMask(o); m && m->GetRectTransform())
            inner = Intersect(clip, BoundsIn(m->GetRectTransform(), space));
        ClipBelow(child, space, inner, clipped);
    }
}
}  // namespace

// The clipping pass measures the mask by its RectTransform, so the object is given one here.
void ClippingMask::Awake() { RectTransform::Ensure(GetSceneObject()); }

RectTransform* ClippingMask::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

bool ClippingMask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    // A disabled mask blocks no hits, nor does one without a rectangle.
    if (!IsActiveAndEnabled()) return true;
    RectTransform* rect = GetRectTransform();
    return !rect || RectTransformUtility::RectangleContainsScreenPoint(rect, screenPoint, eventCamera);
}

void ClippingMask::OnEnable() {
    auto& masks = Masks();
    // Looked up first, so that enabling again does not list the mask twice.
    if (std::find(masks.begin(), masks.end(), this) == masks.end()) masks.emplace_back(this);
}

void ClippingMask::OnDisable() {
    // Entries whose mask is gone are swept out on the way.
    std::erase_if(Masks(), [this](const Ref<ClippingMask>& m) { return !m || m.Get() == this; });
}

void ClippingMask::PerformClipping() {
    auto& masks = Masks();
    std::erase_if(masks, [](const Ref<ClippingMask>& m) { return !m; });
    std::vector<Ref<Graphic>> clipped;
    for (const Ref<ClippingMask>& m : masks) {
        if (!m->IsActiveAndEnabled()) continue;
        // The outermost mask of a chain clips the whole subtree.
        bool outermost = true;
        // Nested masks are skipped here because ClipBelow reaches them from the outermost one.
        // Starting from them as well would replace the overlap with their larger, unclipped
        // rectangle.
        for (Transform* t = m->GetTransform()->Parent(); t && outermost; t = t->Parent())
            if (EnabledMask(t->GetSceneObject())) outermost = false;
        if (!outermost) continue;
        Canvas* canvas = m->GetSceneObject()->GetComponentInParent<Canvas>();
        if (!canvas) continue;
        const Transform* space = canvas->RootCanvas()->GetTransform();
        ClipBelow(m->GetTransform(), space, BoundsIn(m->GetRectTransform(), space), clipped);
    }
    // Graphics no mask covers any more draw whole again.
    std::unordered_set<const Graphic*> still;
    // A set of the graphics clipped this time, so the previous list can be checked without a
    // nested search.
    for (const Ref<Graphic>& g : clipped) still.insert(g.Get());
    for (const Ref<Graphic>& g : Clipped())
        if (g && !still.contains(g.Get())) g->SetClip(false, {}, false);
    // Stored last, after the comparison with the previous list.
    Clipped() = std::move(clipped);
}

void Mask::CopyFrom(const Mask& o, const CloneMap&) { showMaskGraphic = o.showMaskGraphic; }
void RectMask2D::CopyFrom(const RectMask2D&, const CloneMap&) {}

void Mask::Fields(FieldTable<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace engine
