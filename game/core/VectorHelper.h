#pragma once
// Vector arithmetic of the scene layer: freezing axes by masks, dropping an axis, line
// crossings, two-decimal rounding and equality within the float epsilon.
#include "engine/Vector.h"

class VectorHelper {
public:
    // Components whose mask is 1 become 0; the others stay.
    static engine::Vector3 Frozen(engine::Vector3 v, engine::Vector3 frozenMask);
    // Frozen components take the value's component.
    static engine::Vector3 Frozen(engine::Vector3 v, engine::Vector3 frozenMask, engine::Vector3 value);
    // Only the masked components remain.
    static engine::Vector3 UnFrozen(engine::Vector3 v, engine::Vector3 frozenMask);
    static engine::Vector2 LostAxisZ(engine::Vector3 v);
    // (z, y).
    static engine::Vector2 LostAxisX(engine::Vector3 v);

    // The crossing of the line p1-p2 with the line up-down; above `up` it is the point of
    // p1-p2 at the height of `up`. Parallel or vertical p1-p2 lines give infinities or NaN.
    static engine::Vector2 CalcuCrossPoint2D(engine::Vector2 p1, engine::Vector2 p2, engine::Vector2 up,
                                             engine::Vector2 down);
    // The point at x = targetX on the line through `point` rising at `angle` degrees.
    static engine::Vector2 CalcuTargetPointOnLine(engine::Vector2 point, float angle, float targetX);

    // Every component rounded to two decimals ("#0.00") and read back.
    static engine::Vector2 ToLimitedPrecisionDecimal(engine::Vector2 v);
    static engine::Vector3 ToLimitedPrecisionDecimal(engine::Vector3 v);

    // Every component pair equal within the float epsilon.
    static bool IsEqual(engine::Vector2 a, engine::Vector2 b);
    static bool IsEqual(engine::Vector3 a, engine::Vector3 b);
    static bool IsEqual(engine::Vector4 a, engine::Vector4 b);
};
