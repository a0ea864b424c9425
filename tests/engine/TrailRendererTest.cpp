/*
 * Moves an object frame by frame and checks which points its trail keeps: a step must reach the
 * minimum distance to leave a point, and points vanish once older than the trail's time.
 */
#include "engine/TrailRenderer.h"

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "tests/support/TestWorld.h"

namespace {

class TrailRendererTest : public WorldTest {};

TEST_F(TrailRendererTest, PointsAreLeftBehindByTheObjectAndAgeOut) {
    auto* go = engine::SceneObject::Create("comet");
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    trail->time = 0.35f;
    trail->minVertexDistance = 0.5f;
    // Moves 1 unit a frame, then 0.2 (closer than the minimum distance), then stands.
    for (float x : {0.0f, 1.0f, 2.0f, 2.2f}) {
        go->GetTransform()->SetPosition({x, 0, 0});
        Runtime().Step(0.1f);
    }
    // The move from 2.0 to 2.2 is shorter than 0.5, so only 0, 1 and 2 remain.
    ASSERT_EQ(trail->PositionCount(), 3);
    EXPECT_EQ(trail->Points()[0].position.x, 0);
    EXPECT_EQ(trail->Points()[2].position.x, 2);
    Runtime().Step(0.1f);  // the first point is 0.4 s old now
    EXPECT_EQ(trail->PositionCount(), 2);
    EXPECT_EQ(trail->Points()[0].position.x, 1);

    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
    Runtime().Step(0.1f);
    // After Clear there is no last point to measure from, so a standing object leaves one at once.
    ASSERT_EQ(trail->PositionCount(), 1);
    EXPECT_NEAR(trail->Points()[0].position.x, 2.2f, 1e-6f);

    trail->emitting = false;
    go->GetTransform()->SetPosition({5, 0, 0});
    // Four frames make 0.4 s, longer than the 0.35 s a point lives, and nothing new is added.
    Runtime().StepFrames(4, 0.1f);
    EXPECT_EQ(trail->PositionCount(), 0);
}

}  // namespace
