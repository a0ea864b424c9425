#include "engine/Vector.h"

#include <cstdio>

namespace engine {

std::string Vector2::ToString() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f)", static_cast<double>(x), static_cast<double>(y));
    return buf;
}

std::string Vector3::ToString() const {
    char buf[192];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(z));
    return buf;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    const float ma = a.magnitude(), mb = b.magnitude();
    if (ma < 1e-5f || mb < 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 na = a / ma, nb = b / mb;
    const float angle = std::acos(Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f));
    if (angle < 1e-5f) return LerpUnclamped(a, b, t);
    Vector3 axis = Cross(na, nb);
    if (axis.sqrMagnitude() < 1e-12f) {
        // Opposite: any axis square to a gives a half-turn path; prefer one away from a.
        axis = Cross(na, std::fabs(na.x) < 0.9f ? right() : up());
    }
    axis = axis.normalized();
    const float turn = angle * t;
    // Rodrigues' turn of na about an axis square to it.
    const Vector3 dir = na * std::cos(turn) + Cross(axis, na) * std::sin(turn);
    return dir * (ma + (mb - ma) * t);
}

}  // namespace engine
