/*
 * Checks that asking for the main camera twice gives the same object with the same culling mask.
 */
#include "game/core/CameraHelper.h"

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace {

class CameraHelperTest : public WorldTest {};

TEST_F(CameraHelperTest, MainCameraIsTaggedAndLosesOnlyTheUILayer) {
    engine::Camera* camera = CameraHelper::TouchMainCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetSceneObject()->Name(), "Main Camera");
    EXPECT_EQ(camera->cullingMask, ~32);
    // Formatting again must not take further bits away.
    EXPECT_EQ(CameraHelper::TouchMainCamera(), camera);
    EXPECT_EQ(camera->cullingMask, ~32);
    // The argument is a layer index, not a mask: 9 becomes 1 << 9 = 512.
    CameraHelper::SetCullingMask(camera, 9);
    EXPECT_EQ(camera->cullingMask, 512);
}

}  // namespace
