#include "engine/GraphicRaycaster.h"

#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ComponentFields.h"
#include "engine/ComponentTypes.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/SortingLayer.h"

namespace engine {

namespace {
[[maybe_unused]] const bool registered = (DescribeComponent<GraphicRaycaster>(), true);

// The canvas whose sorting a graphic takes: the nearest that overrides sorting, else the root.
const Canvas* SortingCanvas(const Canvas* canvas) {
    for (const Canvas* c = canvas; c;) {
        if (c->overrideSorting || c->IsRootCanvas()) return c;
        Transform* parent = c->GetTransform()->Parent();
        c = parent ? parent->GetSceneObject()->GetComponentInParent<Canvas>() : nullptr;
    }
    return canvas;
}

// Whether a component is a graphic or a canvas, by its dynamic type, worked out once per type:
// a walk over a screen would otherwise spend most of its time in failing casts.
enum : std::uint8_t { IsGraphic = 1, IsCanvas = 2 };
std::uint8_t KindOf(const Component* c) {
    static std::unordered_map<const std::type_info*, std::uint8_t> kinds;
    const std::type_info* type = &typeid(*c);
    auto it = kinds.find(type);
    if (it != kinds.end()) return it->second;
    std::uint8_t kind = static_cast<std::uint8_t>((dynamic_cast<const Graphic*>(c) ? IsGraphic : 0) |
                                                  (dynamic_cast<const Canvas*>(c) ? IsCanvas : 0));
    kinds.emplace(type, kind);
    return kind;
}

// The pointer's line in a transform's own space. Carried down the tree one local step at a
// time, so each graphic costs the same whatever its depth. The parameter along it stays the
// world distance along the ray.
struct LocalRay {
    Vector3 origin, direction;

    LocalRay Into(const Transform* child) const {
        Quaternion inverse = Quaternion::Inverse(child->LocalRotation());
        Vector3 scale = child->LocalScale();
        auto div = [](Vector3 v, Vector3 s) {
            return Vector3(s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0);
        };
        if (scale.z != 0) return {div(inverse * (origin - child->LocalPosition()), scale), div(inverse * direction, scale)};
        // Flattened (a zero depth scale, as flat UI has): the whole space lies in the child's
        // plane. The line meets that plane where it meets it here; below, the line is rebuilt
        // to cross z = 0 at that point and at the same distance.
        const Vector3 normal = child->LocalRotation() * Vector3(0, 0, 1);
        const float along = Vector3::Dot(normal, direction);
        if (std::fabs(along) < 1e-9f) return {{}, {1, 0, 0}};  // runs along the plane: no hit
        const float t = Vector3::Dot(normal, child->LocalPosition() - origin) / along;
        const Vector3 at = div(inverse * (origin + direction * t - child->LocalPosition()), scale);
        const Vector3 d = div(inverse * direction, scale);
        return {{at.x - d.x * t, at.y - d.y * t, -t}, {d.x, d.y, 1}};
    }
    // Where it meets the plane z = 0; false when it runs along it (or, from a camera, meets it
    // behind the camera).
    bool Meet(bool fromCamera, Vector2& point, float& distance) const {
        if (std::fabs(direction.z) < 1e-9f) return false;
        distance = -origin.z / direction.z;
        if (fromCamera && distance < 0) return false;
        point = {origin.x + direction.x * distance, origin.y + direction.y * distance};
        return true;
    }
};

struct Walk {
    const GraphicRaycaster* self = nullptr;
    const Camera* camera = nullptr;
    Vector2 point;
    Ray ray;
    std::vector<RaycastResult>* results = nullptr;
    // The point in the root canvas's space, where clip rectangles live.
    bool rootPointValid = false;
    Vector2 rootPoint;
    int depth = 0;

    void Visit(Transform* t, const Canvas* canvas, bool top, const LocalRay& local) {
        SceneObject* o = t->GetSceneObject();
        if (!o->ActiveInHierarchy()) return;
        const auto& components = o->Components();
        bool graphics = false;
        for (const auto& c : components) {
            std::uint8_t kind = KindOf(c.get());
            graphics |= (kind & IsGraphic) != 0;
            if (!(kind & IsCanvas) || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
            if (!top) {
                auto* raycaster = o->GetComponent<GraphicRaycaster>();
                if (raycaster && raycaster->IsActiveAndEnabled()) return;  // it casts its own
            }
            canvas = static_cast<const Canvas*>(c.get());
            break;
        }
        if (graphics)
            for (const auto& c : components)
                if ((KindOf(c.get()) & IsGraphic) && !c->IsDestroying() && c->IsActiveAndEnabled())
                    Test(static_cast<const Graphic*>(c.get()), canvas, local);
        for (Transform* child : t->Children()) Visit(child, canvas, false, local.Into(child));
    }

    void Test(const Graphic* g, const Canvas* canvas, const LocalRay& local) {
        int order = depth++;
        if (!g->raycastTarget || g->IsCulled()) return;
        auto* rect = g->GetRectTransform();
        Vector2 p;
        float distance = 0;
        if (!rect || !local.Meet(camera != nullptr, p, distance)) return;
        // Seen from behind, the line runs against the graphic's z.
        if (self->ignoreReversedGraphics && local.direction.z <= 0) return;
        Rect r = rect->GetRect();
        if (p.x < r.x || p.x > r.xMax() || p.y < r.y || p.y > r.yMax()) return;
        if (g->IsClipped()) {
            if (!rootPointValid) return;
            Rect clip = g->ClipRect();
            if (rootPoint.x < clip.x || rootPoint.x > clip.xMax() || rootPoint.y < clip.y || rootPoint.y > clip.yMax())
                return;
        }
        if (!GraphicRaycaster::PassesFilters(g, point, camera)) return;
        RaycastResult hit;
        hit.gameObject = g->GetSceneObject();
        hit.module = const_cast<GraphicRaycaster*>(self);
        hit.depth = order;
        const Canvas* sorting = SortingCanvas(canvas);
        hit.sortingLayer = SortingLayer::ValueOf(sorting->sortingLayerName);
        hit.sortingOrder = sorting->sortingOrder;
        hit.screenPosition = point;
        hit.worldNormal = -rect->Forward();
        if (camera) {
            hit.distance = distance;
            hit.worldPosition = ray.origin + ray.direction * distance;
        } else {
            hit.worldPosition = rect->TransformPoint({p.x, p.y, 0});
        }
        hit.index = static_cast<int>(results->size());
        results->push_back(hit);
    }
};

// The world line in the transform's own space.
LocalRay ToLocal(const Transform* t, const Ray& ray) {
    Vector3 origin = t->InverseTransformPoint(ray.origin);
    return {origin, t->InverseTransformPoint(ray.origin + ray.direction) - origin};
}
}  // namespace

Canvas* GraphicRaycaster::GetCanvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::EventCamera() const {
    Canvas* canvas = GetCanvas();
    return canvas ? canvas->RenderCamera() : nullptr;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    Camera* camera = EventCamera();
    Vector2 p = eventData.position;
    Ray ray({p.x, p.y, 0}, {0, 0, 1});  // overlay: the line along z through the point
    if (camera) {
        Rect view = camera->PixelRect();
        if (p.x < view.x || p.y < view.y || p.x > view.xMax() || p.y > view.yMax()) return;
        ray = camera->ScreenPointToRay({p.x, p.y, 0});
    }
    Walk walk;
    walk.self = this;
    walk.camera = camera;
    walk.point = p;
    walk.ray = ray;
    walk.results = &results;
    float distance = 0;
    walk.rootPointValid = ToLocal(canvas->RootCanvas()->GetTransform(), ray).Meet(camera != nullptr, walk.rootPoint, distance);
    walk.Visit(GetTransform(), canvas, true, ToLocal(GetTransform(), ray));
}

bool GraphicRaycaster::PassesFilters(const Graphic* graphic, Vector2 screenPoint, const Camera* eventCamera) {
    bool ignoreParentGroups = false;
    for (Transform* t = graphic->GetTransform(); t;) {
        bool goOn = true;
        for (const auto& c : t->GetSceneObject()->Components()) {
            if (c->IsDestroying()) continue;
            if (auto* canvas = dynamic_cast<const Canvas*>(c.get()); canvas && canvas->overrideSorting) goOn = false;
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
                if (ignoreParentGroups) continue;
                if (group->ignoreParentGroups) ignoreParentGroups = true;
                if (!group->blocksRaycasts) return false;
                continue;
            }
            auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c.get());
            if (filter && !filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        }
        t = goOn ? t->Parent() : nullptr;
    }
    return true;
}

void GraphicRaycaster::CopyFrom(const GraphicRaycaster& o, const CloneMap&) {
    ignoreReversedGraphics = o.ignoreReversedGraphics;
}

void GraphicRaycaster::Fields(FieldTable<GraphicRaycaster>& t) {
    t.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

}  // namespace engine
