/*
 * Casts rays at box and sphere colliders and checks which one is hit, how far along and with what
 * normal. Box builds a scene object with its transform set and a collider added, inside the world
 * that WorldTest provides. The first test goes through Physics, which searches the world's
 * colliders, while the others ask one collider directly, so nothing else can affect the answer.
 */
#include "engine/Collider.h"

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::BoxCollider;
using engine::Physics;
using engine::Ray;
using engine::RaycastHit;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vector3;

namespace {

class ColliderTest : public WorldTest {
protected:
    BoxCollider* Box(const char* name, Vector3 position, Vector3 scale = Vector3::one(), Vector3 euler = {}) {
        SceneObject* o = SceneObject::Create(name);
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetLocalScale(scale);
        o->GetTransform()->SetEulerAngles(euler);
        return o->AddComponent<BoxCollider>();
    }
};

TEST_F(ColliderTest, RaycastGivesTheFrontMostHitFirst) {
    BoxCollider* far = Box("Far", {0, 0, 10});
    BoxCollider* near = Box("Near", {0, 0, 5});
    SphereCollider* side = SceneObject::Create("Side")->AddComponent<SphereCollider>();
    // With radius 1 the sphere is entered at 6, between Near's face at 4.5 and Far's at 9.5,
    // though it was made last. Order of creation therefore can't pass for order of distance.
    side->GetTransform()->SetPosition({0, 0, 7});
    side->radius = 1;

    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_TRUE(Near(hit.point, {0, 0, 4.5f}));
    EXPECT_TRUE(Near(hit.normal, {0, 0, -1}));

    auto all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].collider, side);
    EXPECT_FLOAT_EQ(all[1].distance, 6);
    EXPECT_EQ(all[2].collider, far);

    // Off, inactive, out of reach or on an ignored layer: the next one in line is hit.
    near->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, side);
    side->GetSceneObject()->SetLayer(Physics::IgnoreRaycastLayer);
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider, far);
    // Far's face is at 9.5, just out of reach. The miss must also clear the collider left in hit
    // by the previous cast.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 9));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_TRUE(Physics::Raycast(ray, hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.collider, side);
}

TEST_F(ColliderTest, BoxesTakeTheirObjectsScaleAndRotation) {
    // Stretched to 4 units along x and turned 90 degrees about y: 4 units deep along z.
    BoxCollider* box = Box("Box", {0, 0, 10}, {4, 1, 1}, {0, 90, 0});
    RaycastHit hit;
    ASSERT_TRUE(box->Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, hit));
    // Half the 4 units lies in front of the centre: 10 - 2 = 8. The tolerance absorbs rounding
    // from the rotation.
    EXPECT_NEAR(hit.distance, 8, 1e-4f);
    EXPECT_TRUE(Near(hit.normal, {0, 0, -1}));
    // Passes beside it: x beyond the half unit of width.
    EXPECT_FALSE(box->Raycast(Ray({0.6f, 0, 0}, {0, 0, 1}), 100, hit));
}

TEST_F(ColliderTest, ARayFromInsideOrPointingAwayMisses) {
    BoxCollider* box = Box("Box", {0, 0, 0}, {2, 2, 2});
    SphereCollider* ball = SceneObject::Create("Ball")->AddComponent<SphereCollider>();
    ball->GetTransform()->SetPosition({0, 10, 0});
    RaycastHit hit;
    EXPECT_FALSE(box->Raycast(Ray({0, 0, 0}, {1, 0, 0}), 100, hit));
    EXPECT_FALSE(box->Raycast(Ray({0, 0, -5}, {0, 0, -1}), 100, hit));
    EXPECT_FALSE(ball->Raycast(Ray({0, 10, 0}, {0, 1, 0}), 100, hit));
    EXPECT_FALSE(ball->Raycast(Ray({0, 5, 0}, {0, -1, 0}), 100, hit));
    ASSERT_TRUE(ball->Raycast(Ray({0, 5, 0}, {0, 1, 0}), 100, hit));
    // The centre is 5 away and the default radius is 0.5, which leaves 4.5.
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
}

}  // namespace
