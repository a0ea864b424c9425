/*
 * Checks the controller that runs several camera values side by side, each under its MotionId with
 * its own profile. Init registers a value or starts it again, Tick advances those still running,
 * and IsAllMoveEnd tells when none is left.
 */
#include "game/presentation/cameras/CameraMotionController.h"

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace {

class CameraMotionControllerTest : public WorldTest {};

TEST_F(CameraMotionControllerTest, ValuesKeepTheClassOfTheirFirstRegistration) {
    CameraMotionController c;
    c.Init(MotionType::Uniform, MotionId::Radius, 0, 10, 1);
    // The id already holds a UniformMotion, so only its numbers start over; the dynamic_cast below
    // shows that the class stayed.
    c.Init(MotionType::UniformRetarded, MotionId::Radius, 0, 10, 1);
    c.Init(MotionType::UniformAcceleration, MotionId::FieldOfView, 60, 40, 1);
    EXPECT_NE(dynamic_cast<const UniformMotion*>(c.Param(MotionId::Radius)), nullptr);
    EXPECT_NE(dynamic_cast<const UniformAccelerationMotion*>(c.Param(MotionId::FieldOfView)), nullptr);
    c.Tick(0.5f, 1);
    EXPECT_FLOAT_EQ(c.GetCurrentValue(MotionId::Radius), 5);  // uniform, not retarded
    EXPECT_FLOAT_EQ(c.GetEndValue(MotionId::FieldOfView), 40);
}

TEST_F(CameraMotionControllerTest, EndedValuesAreSkippedUntilAllHaveEnded) {
    CameraMotionController c;
    // With nothing registered there is nothing to wait for, so the answer is true.
    EXPECT_TRUE(c.IsAllMoveEnd());
    c.Init(MotionType::Uniform, MotionId::PositionY, 0, 1, 0.5f);
    c.Init(MotionType::Uniform, MotionId::EulerAngleY, 0, 90, 1);
    EXPECT_FALSE(c.IsAllMoveEnd());
    // A value ends once its time exceeds its move time: 0.25 and 0.5 do not pass 0.5, the third
    // tick does.
    for (int i = 0; i < 3; ++i) c.Tick(0.25f, 1);
    EXPECT_TRUE(c.Param(MotionId::PositionY)->IsMoveEnd());
    EXPECT_FLOAT_EQ(c.Param(MotionId::PositionY)->DoTime(), 0.75f);
    c.Tick(0.25f, 1);
    EXPECT_FLOAT_EQ(c.Param(MotionId::PositionY)->DoTime(), 0.75f);  // not ticked once ended
    EXPECT_FALSE(c.IsAllMoveEnd());
    c.Tick(0.25f, 1);
    EXPECT_TRUE(c.IsAllMoveEnd());
    EXPECT_FLOAT_EQ(c.GetCurrentValue(MotionId::EulerAngleY), 90);
}

TEST_F(CameraMotionControllerTest, UnknownIdsAndTypesAreLogged) {
    CameraMotionController c;
    EXPECT_EQ(c.GetCurrentValue(MotionId::FieldOfView), -1);
    EXPECT_EQ(c.GetEndValue(MotionId::LookAtPoint), -1);
    EXPECT_TRUE(log.Contains("该运动类型未注册4"));
    EXPECT_TRUE(log.Contains("该运动类型未注册3"));
    c.Init(static_cast<MotionType>(7), MotionId::Radius, 0, 1, 1);
    EXPECT_TRUE(log.Contains("7未定义"));
    EXPECT_EQ(c.Param(MotionId::Radius), nullptr);
    EXPECT_TRUE(c.IsAllMoveEnd());
    // Two failed reads and one unknown type; Param returns null for a missing id without logging.
    EXPECT_EQ(log.Count(engine::LogType::Error), 3);
}

}  // namespace
