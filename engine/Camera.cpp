/*
 * Lists the active cameras in order and converts positions between world, viewport and screen.
 * World and screen meet in the viewport: one step goes through the camera's own frame, the other
 * through its pixel rectangle, and rays are built from the same steps. Nothing is cached, so
 * results follow the transform and screen size at the time of the call.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentTypes.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {
namespace {
// Registered up front, so that templates can name them.
[[maybe_unused]] const bool registered = (ComponentTypes::Register<Camera>(), true);

// Every camera alive, so a frame finds its cameras without a walk over the world. Never
// destroyed: the world's objects may outlive other statics at exit.
std::vector<Camera*>& Living() {
    static auto* cameras = new std::vector<Camera*>;
    return *cameras;
}
}  // namespace

Camera::Camera() { Living().push_back(this); }

Camera::~Camera() {
    auto& all = Living();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::vector<Camera*> Camera::AllCameras() {
    struct Entry {
        Camera* camera;
        std::vector<int> order;
        int component;
    };
    std::vector<Entry> found;
    for (Camera* c : Living()) {
        if (!c->IsAlive() || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        std::vector<int> order = World::Get().WalkOrder(c->GetSceneObject());
        if (order.empty()) continue;
        const auto& components = c->GetSceneObject()->Components();
        const auto at = std::find_if(components.begin(), components.end(), [c](const auto& p) { return p.get() == c; }) -
                        components.begin();
        found.push_back({c, std::move(order), static_cast<int>(at)});
    }
    // std::sort does not keep the order of equals, so ties are settled in full: by depth, then by
    // place in the world's walk, then by place among the object's components. Depths 1, 0, 0 put
    // the two at 0 first, in walk order.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        if (a.camera->depth != b.camera->depth) return a.camera->depth < b.camera->depth;
        if (a.order != b.order) return a.order < b.order;
        return a.component < b.component;
    });
    std::vector<Camera*> out;
    out.reserve(found.size());
    for (const Entry& e : found) out.push_back(e.camera);
    return out;
}

Camera* Camera::Main() {
    for (Camera* c : AllCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Rect Camera::PixelRect() const {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::Aspect() const {
    Rect p = PixelRect();
    // A height of 0 gives 0, which makes the half width 0 and sends WorldToViewportPoint to its
    // fallback instead of a division by 0.
    return p.height > 0 ? p.width / p.height : 0;
}

Vector2 Camera::HalfExtent() const {
    // The field of view spans the whole height, so it is halved: 60 degrees give tan(30) = 0.577.
    float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * Aspect(), halfHeight};
}

// The camera's own frame ignores its scale, as a view does.
Vector3 Camera::ToCamera(Vector3 world) const {
    const Transform* t = GetTransform();
    // Undoes FromCamera in reverse order: first the position, then the rotation.
    return Quaternion::Inverse(t->Rotation()) * (world - t->Position());
}

Vector3 Camera::FromCamera(Vector3 local) const {
    const Transform* t = GetTransform();
    return t->Rotation() * local + t->Position();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 c = ToCamera(world);
    Vector2 half = HalfExtent();
    float scale = orthographic ? 1.0f : c.z;
    // A point in a perspective camera's own plane has no projection, so it gets the viewport's
    // centre and keeps its z.
    if (scale == 0 || half.x == 0 || half.y == 0) return {0.5f, 0.5f, c.z};
    // With orthographicSize 5 and aspect 2 the half extents are 10 and 5, so a point 5 to the
    // right lands at x = 0.5 + 0.5 * 5 / 10 = 0.75. Behind a perspective camera c.z is negative
    // and x and y come out mirrored, so check z before using them.
    return {0.5f + 0.5f * c.x / (scale * half.x), 0.5f + 0.5f * c.y / (scale * half.y), c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector2 half = HalfExtent();
    float scale = orthographic ? 1.0f : v.z;
    // The inverse of WorldToViewportPoint; in perspective, z = 0 gives the camera's position
    // whatever x and y are.
    return FromCamera({(v.x - 0.5f) * 2 * half.x * scale, (v.y - 0.5f) * 2 * half.y * scale, v.z});
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect p = PixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect p = PixelRect();
    return {p.width != 0 ? (s.x - p.x) / p.width : 0, p.height != 0 ? (s.y - p.y) / p.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
    Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return {nearPoint, GetTransform()->Forward()};
    // The direction runs from the camera's position through the near point. It needs a
    // nearClipPlane other than 0, or both points coincide and no direction is left.
    return {nearPoint, nearPoint - GetTransform()->Position()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

// The render texture is shared, so both cameras then draw into the same one.
void Camera::CopyFrom(const Camera& o, const CloneMap&) {
    orthographic = o.orthographic;
    orthographicSize = o.orthographicSize;
    fieldOfView = o.fieldOfView;
    nearClipPlane = o.nearClipPlane;
    farClipPlane = o.farClipPlane;
    depth = o.depth;
    cullingMask = o.cullingMask;
    rect = o.rect;
    targetTexture = o.targetTexture;
    clearFlags = o.clearFlags;
    backgroundColor = o.backgroundColor;
}

}  // namespace engine
