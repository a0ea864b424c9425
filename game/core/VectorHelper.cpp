/*
 * Stateless arithmetic on engine vectors, passed and returned by value. The axis functions work on
 * each component alone, the line functions solve plane equations in floats without guarding their
 * divisions, and rounding goes through printed text.
 */
#include "game/core/VectorHelper.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/core/MathUtils.h"

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {
// The result is the float nearest to the printed text, not an exact decimal. The largest float
// prints as 39 digits, so with sign and decimals it fits the buffer.
float TwoDecimals(float v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return std::strtof(text, nullptr);
}
}  // namespace

Vector3 VectorHelper::Frozen(Vector3 v, Vector3 m) {
    return {v.x - v.x * m.x, v.y - v.y * m.y, v.z - v.z * m.z};
}

// A mask between 0 and 1 blends: v = 10, m = 0.25 and value = 2 give 10 - 2.5 + 0.5 = 8.
Vector3 VectorHelper::Frozen(Vector3 v, Vector3 m, Vector3 value) {
    return {v.x - v.x * m.x + m.x * value.x, v.y - v.y * m.y + m.y * value.y, v.z - v.z * m.z + m.z * value.z};
}

Vector3 VectorHelper::UnFrozen(Vector3 v, Vector3 m) { return {v.x * m.x, v.y * m.y, v.z * m.z}; }

Vector2 VectorHelper::LostAxisZ(Vector3 v) { return {v.x, v.y}; }
Vector2 VectorHelper::LostAxisX(Vector3 v) { return {v.z, v.y}; }

Vector2 VectorHelper::CalcuCrossPoint2D(Vector2 p1, Vector2 p2, Vector2 up, Vector2 down) {
    // Cramer's rule on both lines, with a and b as their constant terms. For (0,0)-(2,2) and up
    // (1,3), down (1,0): a = 0, b = -3, c = 0, d = 6, so y = -6 / -6 = 1 and x = 6 / 6 = 1.
    float a = p1.x * p2.y - p1.y * p2.x;
    float b = up.x * down.y - up.y * down.x;
    float c = (p1.y - p2.y) * (down.x - up.x);
    float d = (p2.x - p1.x) * (up.y - down.y);
    float y = (a * (up.y - down.y) - (p1.y - p2.y) * b) / (c - d);
    // Only the upper end limits the result; a crossing below `down` is returned as it is.
    if (y > up.y) {
        float k = (p2.y - p1.y) / (p2.x - p1.x);
        return {(up.y - (p1.y - p1.x * k)) / k, up.y};
    }
    float x = (a * (down.x - up.x) - (p2.x - p1.x) * b) / (d - c);
    return {x, y};
}

Vector2 VectorHelper::CalcuTargetPointOnLine(Vector2 point, float angle, float targetX) {
    // The factor turns degrees into radians. At 45 degrees from (1,2), targetX = 4 gives a y of
    // about 5.
    float slope = std::tan(angle * 0.017453292f);
    return {targetX, point.y + slope * (targetX - point.x)};
}

Vector2 VectorHelper::ToLimitedPrecisionDecimal(Vector2 v) { return {TwoDecimals(v.x), TwoDecimals(v.y)}; }

Vector3 VectorHelper::ToLimitedPrecisionDecimal(Vector3 v) {
    return {TwoDecimals(v.x), TwoDecimals(v.y), TwoDecimals(v.z)};
}

bool VectorHelper::IsEqual(Vector2 a, Vector2 b) { return MathUtils::IsEqual(a.x, b.x) && MathUtils::IsEqual(a.y, b.y); }
bool VectorHelper::IsEqual(Vector3 a, Vector3 b) { return MathUtils::IsEqual(a.x, b.x) && MathUtils::IsEqual(a.y, b.y) && MathUtils::IsEqual(a.z, b.z); }
bool VectorHelper::IsEqual(Vector4 a, Vector4 b) {
    return MathUtils::IsEqual(a.x, b.x) && MathUtils::IsEqual(a.y, b.y) && MathUtils::IsEqual(a.z, b.z) && MathUtils::IsEqual(a.w, b.w);
}
