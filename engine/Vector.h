/*
 * Small value types for geometry, whose arithmetic works component by component and returns new
 * values. Float vectors compare with a tolerance, whereas the double one compares exactly.
 * Directions come from dividing by the length, with a cut-off that turns very short vectors into
 * zero. Double vectors are entered from Vector3 by an explicit conversion and left through
 * ToVector3, which rounds back to float.
 */
#pragma once
// Vector2, Vector3 and Vector4 in single precision; left-handed, y up.
#include <cmath>
#include <string>

#include "engine/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Spares the square root when only comparing; the limit must then be squared too, so a
    // distance of 0.1 is tested against 0.01.
    float sqrMagnitude() const { return x * x + y * y; }
    // A length of 1e-5 or less gives (0, 0) instead of a division by almost nothing, so callers
    // can't count on length 1. (3, 4) gives (0.6, 0.8).
    Vector2 normalized() const { float m = magnitude(); return m > 1e-5f ? Vector2(x / m, y / m) : Vector2(); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // With t held to 0..1 the result can't run past either end: from 2 to 6, t = 0.25 gives 3 and
    // t = 1.5 gives 6.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    // Equality within the engine's tolerance (squared distance below 1e-10).
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 9.99999944e-11f; }
    // The engine's default text: "(1.0, 2.0)", one decimal.
    std::string ToString() const;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is taken, at z = 0; the way back is
    // explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const { float m = magnitude(); return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3(); }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Square to both inputs, with a length of |a||b| times the sine of the angle between them, so
    // parallel inputs give zero. Order matters: right x up gives forward, up x right gives back.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
    // Without the clamp, t may lie outside 0..1 and extends the line: from 0 to 10, t = 1.2 gives
    // 12.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Turns a towards b by the fraction t (clamped) of the angle between them while the length
    // runs linearly from |a| to |b|. Opposite directions turn about an axis square to a; a zero
    // vector falls back to the straight blend.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // The limit is on the squared distance, so vectors less than about 1e-5 apart count as equal.
    // This isn't transitive: a may equal b and b equal c while a differs from c, so it doesn't
    // suit hashing. A NaN component makes the result false, even against itself.
    bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 9.99999944e-11f; }
    // The engine's default text: "(1.0, 2.0, 3.0)", one decimal.
    std::string ToString() const;
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

// A 3D vector in double precision, for sums whose terms nearly cancel (curve coefficients).
struct Vector3d {
    double x = 0, y = 0, z = 0;
    constexpr Vector3d() = default;
    constexpr Vector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    // Explicit, so that a change of precision shows at the call; widening a float to double loses
    // nothing.
    constexpr explicit Vector3d(Vector3 v) : x(v.x), y(v.y), z(v.z) {}
    constexpr Vector3 ToVector3() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }

    double magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static double Dot(Vector3d a, Vector3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

    constexpr Vector3d operator+(Vector3d o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3d operator-(Vector3d o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3d operator-() const { return {-x, -y, -z}; }
    constexpr Vector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    Vector3d& operator+=(Vector3d o) { x += o.x; y += o.y; z += o.z; return *this; }
    // Exact, component by component.
    constexpr bool operator==(const Vector3d&) const = default;
};

constexpr Vector3d operator*(double s, Vector3d v) { return v * s; }

// Four floats that start at 0, w included, so a caller wanting another w has to pass it.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    bool operator==(Vector4 o) const {
        Vector4 d = *this - o;
        // The squared length of the difference, written out because this type has no sqrMagnitude.
        return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 9.99999944e-11f;
    }
};

}  // namespace engine
