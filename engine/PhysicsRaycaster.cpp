/*
 * Casts a ray through the pointer from the camera on the same object and appends one result per
 * hit, adding nothing when that camera is off or the pointer lies outside its view.
 */
#include "engine/PhysicsRaycaster.h"

#include "engine/Camera.h"
#include "engine/ComponentFields.h"
#include "engine/ComponentTypes.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (DescribeComponent<PhysicsRaycaster>(), true);
}

// Looked up at each call, so disabling the camera takes effect at the next raycast.
Camera* PhysicsRaycaster::EventCamera() const {
    Camera* camera = GetComponent<Camera>();
    return camera && camera->IsActiveAndEnabled() ? camera : nullptr;
}

void PhysicsRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Camera* camera = EventCamera();
    if (!camera) return;
    Rect view = camera->PixelRect();
    Vector2 p = eventData.position;
    if (p.x < view.x || p.y < view.y || p.x > view.xMax() || p.y > view.yMax()) return;
    Ray ray = camera->ScreenPointToRay({p.x, p.y, 0});
    // The ray starts on the near plane; the far plane ends it.
    float reach = camera->farClipPlane - camera->nearClipPlane;
    // A layer must be in both masks: 0b0110 and 0b0011 leave only 0b0010.
    std::vector<RaycastHit> hits = Physics::RaycastAll(ray, reach, camera->cullingMask & eventMask);
    for (const RaycastHit& h : hits) {
        RaycastResult r;
        r.gameObject = h.collider->GetSceneObject();
        r.module = this;
        r.distance = h.distance;
        r.worldPosition = h.point;
        r.worldNormal = h.normal;
        r.screenPosition = p;
        // The list may already hold entries, so numbering goes on from its size: with three there,
        // the first hit gets index 3.
        r.index = static_cast<int>(results.size());
        results.push_back(r);
    }
}

void PhysicsRaycaster::CopyFrom(const PhysicsRaycaster& o, const CloneMap&) { eventMask = o.eventMask; }

void PhysicsRaycaster::Fields(FieldTable<PhysicsRaycaster>& t) { t.Field("eventMask", &PhysicsRaycaster::eventMask); }

}  // namespace engine
