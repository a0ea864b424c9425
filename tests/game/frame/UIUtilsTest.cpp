/*
 * Checks the conversion between screen points, with y going up, and GUI points, with y going down,
 * and the projection of a world point through a camera.
 */
#include "game/frame/UIUtils.h"

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

namespace {

class UIUtilsTest : public WorldTest {};

TEST_F(UIUtilsTest, ScreenAndGUIPointsFlipYAndComeBack) {
    engine::Screen::SetResolution(720, 1280, false);
    // Points off the screen are not clamped: with a height of 1280, {-3, 1500} becomes {-3, -220}
    // and returns unchanged.
    const engine::Vector2 points[] = {{0, 0}, {100, 200}, {719.5f, 1280}, {-3, 1500}};
    for (engine::Vector2 p : points) {
        engine::Vector2 gui = UIUtils::ScreenToGUIPoint(p);
        EXPECT_EQ(gui, engine::Vector2(p.x, 1280 - p.y));
        EXPECT_EQ(UIUtils::GUIToScreenPoint(gui), p);
    }
}

TEST_F(UIUtilsTest, AWorldPointThroughTheCameraOrZero) {
    engine::Screen::SetResolution(720, 1280, false);
    auto* camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->fieldOfView = 90;
    // Straight ahead lands on the centre of the screen.
    EXPECT_TRUE(Near(UIUtils::WorldToGUIPoint(camera, {0, 0, 10}), {360, 640}));
    // Without a camera the result is the zero vector, whatever the point.
    EXPECT_EQ(UIUtils::WorldToGUIPoint(nullptr, {1, 2, 3}), engine::Vector2());
}

}  // namespace
