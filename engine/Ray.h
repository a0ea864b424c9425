#pragma once
// A half-line: an origin and a unit direction.
#include "engine/Vector.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();
    constexpr Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The distance along the ray to the plane through `point` with `normal`; false when the ray
// runs parallel to the plane or the plane lies behind the origin.
inline bool RayPlaneDistance(const Ray& ray, Vector3 point, Vector3 normal, float& distance) {
    float denom = Vector3::Dot(ray.direction, normal);
    distance = 0;
    if (Mathf::Abs(denom) < 1e-6f) return false;
    distance = Vector3::Dot(point - ray.origin, normal) / denom;
    return distance >= 0;
}

}  // namespace engine
