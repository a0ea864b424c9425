/*
 * Checks the projection of world points to screen and UI positions, and the flip of the vertical
 * axis for GUI positions.
 */
#include "game/core/PositionHelper.h"

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::Vector2;

namespace {

class PositionHelperTest : public WorldTest {};

TEST_F(PositionHelperTest, WorldPositionsOnScreenAndOnAParent) {
    auto* camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->fieldOfView = 90;
    auto* parent = engine::SceneObject::Create("Parent")->AddComponent<engine::RectTransform>();
    parent->SetSizeDelta({720, 1280});

    Vector2 ui;
    ASSERT_TRUE(PositionHelper::WorldToUIPosition(camera, {1, 2, 4}, parent, ui));
    // At depth 4 a 90 degree view is 8 high and 4.5 wide, so x is (0.5 + 1/4.5) * 720 = 520 and y
    // is (0.5 + 2/8) * 1280 = 960.
    EXPECT_TRUE(Near(ui, {520, 960}));
    // A point behind the camera fails and zeroes the output.
    EXPECT_FALSE(PositionHelper::WorldToUIPosition(camera, {0, 0, -4}, parent, ui));
    EXPECT_TRUE(Near(ui, {0, 0}));

    Vector2 screen;
    ASSERT_TRUE(PositionHelper::WorldToScreenPoint(camera, {1, 2, 4}, screen));
    EXPECT_TRUE(Near(screen, {520, 960}));
    EXPECT_EQ(log.Count(engine::LogType::Warning, "viewportPoint(0.7, 0.8, 4.0)"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "screenPosition(520.0, 960.0)"), 1);
    EXPECT_TRUE(Near(PositionHelper::ScreenToGUIPosition({10, 1000}), {10, 280}));
}

}  // namespace
