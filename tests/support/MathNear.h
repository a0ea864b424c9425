/*
 * Compares two vectors by the length of their difference and prints both when they are too far
 * apart.
 */
#pragma once
// Assertions for vectors compared within a tolerance, with readable failures.
#include <gtest/gtest.h>

#include "engine/Vector.h"

inline ::testing::AssertionResult Near(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f) {
    // The tolerance is not per axis: 0.0008 off on both x and y is about 0.00113, which fails the
    // default 0.001.
    if ((a - b).magnitude() <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult Near(engine::Vector2 a, engine::Vector2 b, float eps = 1e-3f) {
    if ((a - b).magnitude() <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}
