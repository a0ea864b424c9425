/*
 * Checks how a point record takes a pose from a scene object, writes it to another and compares
 * itself with one. Taking reads the world pose, while writing and comparing use the local pose, so
 * the two agree only for an object without an offset parent.
 */
#include "game/data/SceneConfig.h"

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace {

class SceneConfigTest : public WorldTest {};

}  // namespace

TEST_F(SceneConfigTest, AuthoringTakesAPointFromTheWorldAndPutsItBackLocally) {
    engine::SceneObject* parent = engine::SceneObject::Create("Stand");
    parent->GetTransform()->SetPosition({10, 0, 0});
    engine::SceneObject* marker = engine::SceneObject::Create("Marker");
    marker->GetTransform()->SetParent(parent->GetTransform(), false);
    marker->GetTransform()->SetLocalPosition({1.234f, 2, 3.456f});

    PointData point;
    point.Set(marker);
    // World values, two decimals kept.
    EXPECT_FLOAT_EQ(point.Position.x, 11.23f);
    EXPECT_FLOAT_EQ(point.Position.z, 3.46f);
    EXPECT_EQ(point.Rotation, engine::Vector3());
    EXPECT_FALSE(point.Equals(marker));  // its local pose differs from the world one

    engine::SceneObject* copy = engine::SceneObject::Create("Copy");
    point.Format(copy);
    EXPECT_TRUE(point.Equals(copy));
    // A difference of 0.01 in y is enough to be unequal.
    copy->GetTransform()->SetLocalPosition({11.23f, 2.01f, 3.46f});
    EXPECT_FALSE(point.Equals(copy));

    EXPECT_FALSE(point.Equals(nullptr));
    // Works on a copy, since Set changes the record it is called on; null resets it to zeros.
    const PointData none = PointData(point).Set(nullptr);
    EXPECT_EQ(none.Position, engine::Vector3());
    EXPECT_EQ(none.Rotation, engine::Vector3());

    marker->GetTransform()->SetLocalScale({2, 2, 2});
    PrefabInstanceData record(marker, "Scene/Stand/Marker", "Prefabs/Scene/Marker");
    EXPECT_EQ(record.A, "Scene/Stand/Marker");
    EXPECT_EQ(record.B, "Prefabs/Scene/Marker");
    // This record keeps the local value unrounded, 1.234 and not 11.23.
    EXPECT_FLOAT_EQ(record.C.Position.x, 1.234f);
    EXPECT_EQ(record.C.Scale, engine::Vector3(2, 2, 2));
}
