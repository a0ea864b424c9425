#include "engine/GraphicRaycaster.h"

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ComponentTypes.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/SortingLayer.h"

namespace engine {

namespace {
[[maybe_unused]] const bool registered = (ComponentTypes::Register<GraphicRaycaster>(), true);

// The canvas whose sorting a graphic takes: the nearest that overrides sorting, else the root.
const Canvas* SortingCanvas(const Canvas* canvas) {
    for (const Canvas* c = canvas; c;) {
        if (c->overrideSorting || c->IsRootCanvas()) return c;
        Transform* parent = c->GetTransform()->Parent();
        c = parent ? parent->GetSceneObject()->GetComponentInParent<Canvas>() : nullptr;
    }
    return canvas;
}

struct Walk {
    const GraphicRaycaster* self;
    const Camera* camera;
    Vector2 point;
    Ray ray;
    Vector3 viewForward;
    std::vector<RaycastResult>* results;
    int depth = 0;

    void Visit(Transform* t, const Canvas* canvas, bool top) {
        SceneObject* o = t->GetSceneObject();
        if (!o->ActiveInHierarchy()) return;
        if (auto* own = o->GetComponent<Canvas>(); own && own->IsActiveAndEnabled()) {
            if (!top) {
                auto* raycaster = o->GetComponent<GraphicRaycaster>();
                if (raycaster && raycaster->IsActiveAndEnabled()) return;  // it casts its own
            }
            canvas = own;
        }
        for (const auto& c : o->Components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled()) Test(g, canvas);
        for (Transform* child : t->Children()) Visit(child, canvas, false);
    }

    void Test(const Graphic* g, const Canvas* canvas) {
        int order = depth++;
        if (!g->raycastTarget || g->IsCulled()) return;
        auto* rect = g->GetRectTransform();
        if (!rect || !RectTransformUtility::RectangleContainsScreenPoint(rect, point, camera)) return;
        if (self->ignoreReversedGraphics && Vector3::Dot(viewForward, rect->Forward()) <= 0) return;
        if (g->IsClipped()) {
            auto* rootRect = dynamic_cast<RectTransform*>(canvas->RootCanvas()->GetTransform());
            Vector2 local;
            if (!rootRect || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rootRect, point, camera, local))
                return;
            Rect clip = g->ClipRect();
            if (local.x < clip.x || local.x > clip.xMax() || local.y < clip.y || local.y > clip.yMax()) return;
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
            // Where the ray meets the graphic's plane.
            Vector3 normal = rect->Forward();
            float along = Vector3::Dot(normal, ray.direction);
            float distance = along != 0 ? Vector3::Dot(normal, rect->Position() - ray.origin) / along : 0;
            hit.distance = distance;
            hit.worldPosition = ray.origin + ray.direction * distance;
        } else {
            hit.worldPosition = {point.x, point.y, 0};
        }
        hit.index = static_cast<int>(results->size());
        results->push_back(hit);
    }
};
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
    Walk walk{this, camera, eventData.position, {}, {0, 0, 1}, &results};
    if (camera) {
        Rect view = camera->PixelRect();
        Vector2 p = eventData.position;
        if (p.x < view.x || p.y < view.y || p.x > view.xMax() || p.y > view.yMax()) return;
        walk.ray = camera->ScreenPointToRay({p.x, p.y, 0});
        walk.viewForward = camera->GetTransform()->Forward();
    }
    walk.Visit(GetTransform(), canvas, true);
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

}  // namespace engine
