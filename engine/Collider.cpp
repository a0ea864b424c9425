/*
 * Tests rays against boxes and spheres and gathers the hits across the world. RaycastAll filters
 * objects by activity and layer, lets each enabled collider run its own test and sorts what comes
 * back; Raycast takes the first of that list, so it costs as much. A shape's test writes to the
 * hit only when it succeeds.
 */
#include "engine/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentFields.h"
#include "engine/ComponentTypes.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace engine {
namespace {
// Registered up front, so that templates can name them.
[[maybe_unused]] const bool registered = (DescribeComponent<BoxCollider>(), DescribeComponent<SphereCollider>(), true);
}  // namespace

void BoxCollider::Fields(FieldTable<BoxCollider>& t) {
    // isTrigger is inherited, so its member pointer has the type bool Collider::*. The cast gives
    // it the BoxCollider type that Field needs to deduce the value type.
    t.Field("isTrigger", static_cast<bool BoxCollider::*>(&BoxCollider::isTrigger)).Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

void SphereCollider::Fields(FieldTable<SphereCollider>& t) {
    t.Field("isTrigger", static_cast<bool SphereCollider::*>(&SphereCollider::isTrigger)).Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Transform* t = GetTransform();
    // In the box's frame the ray keeps its parameter: local(origin + d * s) = o + dl * s.
    Vector3 o = t->InverseTransformPoint(ray.origin);
    // Subtracting two transformed points removes the translation. The result must not be
    // normalized, or distances would no longer be those of the world ray: in a box scaled by 2, a
    // step of 1 becomes 0.5.
    Vector3 dl = t->InverseTransformPoint(ray.origin + ray.direction) - o;
    Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    float enter = -Mathf::Infinity, exit = Mathf::Infinity;
    int enterAxis = -1;
    float enterSign = 0;
    const float oa[3] = {o.x, o.y, o.z}, da[3] = {dl.x, dl.y, dl.z}, la[3] = {lo.x, lo.y, lo.z},
                ha[3] = {hi.x, hi.y, hi.z};
    // Each axis bounds the ray between two faces; the box is hit where the latest entry comes
    // before the earliest exit. For a unit box at the origin and a ray from x = -5 along +x, that
    // is 4.5 and 5.5.
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces either misses outright or is not limited by this axis.
        if (std::fabs(da[axis]) < 1e-12f) {
            if (oa[axis] < la[axis] || oa[axis] > ha[axis]) return false;
            continue;
        }
        float a = (la[axis] - oa[axis]) / da[axis], b = (ha[axis] - oa[axis]) / da[axis];
        float sign = -1;  // entering through the low face
        // Travelling towards the negative side, the ray meets the high face first, so the normal
        // flips too.
        if (a > b) { std::swap(a, b); sign = 1; }
        if (a > enter) { enter = a; enterAxis = axis; enterSign = sign; }
        exit = std::min(exit, b);
    }
    // A negative entry means that the origin is inside or the box lies behind. No entry axis is
    // left when the direction is zero.
    if (enterAxis < 0 || enter > exit || enter < 0 || enter > maxDistance) return false;
    Vector3 n;
    (enterAxis == 0 ? n.x : enterAxis == 1 ? n.y : n.z) = enterSign;
    hit.distance = enter;
    hit.point = ray.GetPoint(enter);
    hit.normal = t->TransformDirection(n);
    hit.collider = const_cast<BoxCollider*>(this);
    return true;
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    const Transform* t = GetTransform();
    Vector3 c = t->TransformPoint(center);
    Vector3 s = t->LossyScale();
    // The shape stays a sphere under uneven scale, sized by the largest axis: a radius of 0.5 at
    // scale (1, -3, 2) becomes 1.5.
    float r = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    Vector3 m = ray.origin - c;
    float b = Vector3::Dot(m, ray.direction);
    float q = Vector3::Dot(m, m) - r * r;
    if (q <= 0) return false;  // the origin is inside
    // With a unit direction, the distance solves d * d + 2 * b * d + q = 0, and the smaller root
    // is the near side. A centre 5 ahead with radius 1 gives b = -5, q = 24, disc = 1 and d = 4.
    float disc = b * b - q;
    if (b > 0 || disc < 0) return false;
    float d = -b - std::sqrt(disc);
    if (d > maxDistance) return false;
    hit.distance = d;
    hit.point = ray.GetPoint(d);
    hit.normal = (hit.point - c).normalized();
    hit.collider = const_cast<SphereCollider*>(this);
    return true;
}

void BoxCollider::CopyFrom(const BoxCollider& o, const CloneMap&) {
    isTrigger = o.isTrigger;
    center = o.center;
    size = o.size;
}

void SphereCollider::CopyFrom(const SphereCollider& o, const CloneMap&) {
    isTrigger = o.isTrigger;
    center = o.center;
    radius = o.radius;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    World::Get().ForEachObject([&](SceneObject* o) {
        if (!o->ActiveInHierarchy() || !(layerMask & (1 << o->Layer()))) return true;
        for (Collider* c : o->GetComponents<Collider>()) {
            RaycastHit hit;
            if (c->IsActiveAndEnabled() && c->Raycast(ray, maxDistance, hit)) hits.push_back(hit);
        }
        return true;
    });
    // Being stable, the sort keeps hits at equal distance in the order they were visited.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask);
    // A miss resets the caller's hit, so no earlier result lingers in it.
    hit = hits.empty() ? RaycastHit{} : hits.front();
    return !hits.empty();
}

}  // namespace engine
