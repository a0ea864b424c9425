/*
 * Checks how raw touch, key and pointer events turn into state that game code can poll. The
 * host-side calls only queue events; a step of the runtime applies them, and the queries then
 * describe that one frame. A press and a release that arrive together are spread over two frames,
 * so that polling code sees both. Each test therefore alternates between queueing events, calling
 * Frame() and reading the result.
 */
#include "engine/Input.h"

#include <gtest/gtest.h>

#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;

namespace {

class InputTest : public WorldTest {
protected:
    void Frame() { Runtime().Step(0.02f); }
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesFrameByFrame) {
    Input::BeginTouch(3, {100, 200});
    EXPECT_EQ(Input::TouchCount(), 0);  // nothing before the next frame's input phase
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // Two moves in one frame merge: the last position wins, and the delta is measured from the
    // previous frame, 115 - 100 = 15 and 205 - 200 = 5.
    Input::MoveTouch(3, {110, 200});
    Input::MoveTouch(3, {115, 205});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_TRUE(Near(Input::GetTouch(0).position, {115, 205}));
    EXPECT_TRUE(Near(Input::GetTouch(0).deltaPosition, {15, 5}));
    Input::EndTouch(3);
    Frame();
    // An ended touch is still listed for one frame, so its end can be seen, and is gone on the
    // next.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Near(Input::GetTouch(0).deltaPosition, {0, 0}));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputTest, ATapWithinOneFrameIsStillSeenDownThenUp) {
    Input::BeginTouch(1, {5, 5});
    Input::MoveTouch(1, {6, 6});
    Input::EndTouch(1);
    Input::BeginTouch(2, {50, 50});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The move to (6, 6) came before the touch was first reported, so it does not count as a
    // delta.
    EXPECT_TRUE(Near(Input::GetTouch(0).deltaPosition, {0, 0}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    Input::CancelTouch(2);
    Frame();
    // The end of touch 1 was held back from the previous frame; the cancel of touch 2 takes effect
    // at once because its start has already been shown.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, KeysAndButtonsAreDownAndUpForOneFrame) {
    Input::PressKey(KeyCode::Escape);
    Input::ReleaseKey(KeyCode::Escape);
    Input::PressMouseButton(0);
    Input::MoveMouse({30, 40});
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // The key counts as held although its release is already queued; the release shows one frame
    // later. The mouse button gets no release and stays held after its down flag clears.
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Near(Input::MousePosition(), {30, 40, 0}));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
}

}  // namespace

namespace {

TEST_F(InputTest, NamedAxesReadThePointerTheWheelAndTheKeys) {
    // Sets a known pointer position first, so that the next frame's movement is exactly (30, -20).
    Input::MoveMouse({100, 100});
    Frame();
    Input::MoveMouse({130, 80});
    Input::ScrollMouse({0, 2});
    Input::PressKey(KeyCode::D);
    Input::PressKey(KeyCode::UpArrow);
    Input::PressKey(KeyCode::S);
    Frame();
    const struct {
        const char* axis;
        float value;
    } frame[] = {{"Mouse X", 3}, {"Mouse Y", -2}, {"Mouse ScrollWheel", 0.2f}, {"Horizontal", 1}, {"Vertical", 0}};
    // Pointer movement and wheel are scaled by 0.1: 30 becomes 3, -20 becomes -2 and 2 becomes
    // 0.2. Up and S are held together and cancel out to 0.
    for (const auto& a : frame) EXPECT_FLOAT_EQ(Input::GetAxis(a.axis), a.value) << a.axis;
    Input::ReleaseKey(KeyCode::D);
    Input::PressKey(KeyCode::LeftArrow);
    Input::ReleaseKey(KeyCode::UpArrow);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0) << "no movement this frame";
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
    // D is up and Left is down, which gives -1. On the vertical axis S is still held from the
    // frame before, so releasing Up leaves -1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1);
    // An unknown axis reads as 0 and is reported in the log.
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0);
    EXPECT_TRUE(log.Contains("no axis Jump"));
}

}  // namespace
