/*
 * Feeds touches and keys to the input device and checks the clicks, drags, swipes, zoom steps and
 * escapes it reports, as well as the collider a tap hits. A test changes the touches through Input
 * and then steps the runtime; the device evaluates them during that frame, and the fixture's
 * listeners count its signals. A click can be read only within its frame, so a hook in the input
 * phase copies it before the device's step ends it. Times and distances lie on both sides of the
 * limits in force.
 */
#include "game/frame/device/InputDevice.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/Collider.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/presentation/PhysicsRaycastHitHelper.h"
#include "tests/game/data/ConfigFiles.h"
#include "tests/support/MathNear.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using engine::Input;
using engine::Vector2;

namespace {

class InputDeviceTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        device = InputDevice::Instance();
        engine::SceneObject* cameraObject = engine::SceneObject::Create("Scene Camera");
        // Places the camera before the colliders of the tap test, which stand at z 0 and 5, so the
        // one at 0 is nearer.
        cameraObject->GetTransform()->SetPosition({0, 0, -10});
        ManagerMediator::SetSceneCamera(cameraObject->AddComponent<engine::Camera>());
        // What the UI's pointer events see: the frame's touches before the device's step.
        Runtime().AddHook(engine::FramePhase::Input, [this] { clickedThisFrame = device->IsClicked(); });
        device->OnSwipeBeginSignal.AddListener([this] { ++swipeBegins; });
        device->OnSwipeSignal.AddListener([this] { ++swipes; });
        device->OnSwipeEndSignal.AddListener([this] { ++swipeEnds; });
        device->OnEscapeSignal.AddListener([this] { ++escapes; });
        device->OnZoomSignal.AddListener([this](float step, Vector2 centre) {
            zooms.push_back(step);
            zoomCentre = centre;
        });
        Runtime().Step(1);  // away from the start, so the first tap passes the click interval
    }

    // A tap at `from`, released `held` seconds later at `to`; true when it was a click.
    bool Tap(Vector2 from, Vector2 to, float held) {
        Input::BeginTouch(0, from);
        // This short frame registers the touch as down before it moves and ends.
        Runtime().Step(0.01f);
        Input::MoveTouch(0, to);
        Input::EndTouch(0);
        // The release is seen in a frame that lasts `held` seconds, so the length of this step
        // decides how long the press was.
        Runtime().Step(held);
        // Copied now, because the hook overwrites the value in the next frame.
        bool clicked = clickedThisFrame;
        Runtime().Step(0.01f);
        return clicked;
    }

    InputDevice* device = nullptr;
    bool clickedThisFrame = false;
    int swipeBegins = 0, swipes = 0, swipeEnds = 0, escapes = 0;
    std::vector<float> zooms;
    Vector2 zoomCentre;
};

TEST_F(InputDeviceTest, ATapIsAClickWithinItsTimeDistanceAndIntervalLimits) {
    // In order: the least time between clicks, the longest press in seconds, and the movement
    // limit in squared pixels.
    device->Settings = {0.2f, 0.3f, 100};
    EXPECT_TRUE(Tap({100, 100}, {103, 100}, 0.1f));
    // Released 0.15 s after the first click was accepted.
    Input::BeginTouch(0, {100, 100});
    // The last frame of Tap() took 0.01 s; with 0.04 s and 0.1 s here that makes 0.15 s, less than
    // the interval of 0.2 s. The press itself is short and does not move, so only the interval can
    // refuse it.
    Runtime().Step(0.04f);
    Input::EndTouch(0);
    Runtime().Step(0.1f);
    EXPECT_FALSE(clickedThisFrame);
    // Waits out the interval, so that the next taps are judged by distance or time alone.
    Runtime().Step(1);

    EXPECT_FALSE(Tap({100, 100}, {112, 100}, 0.1f));  // 144 squared pixels
    Runtime().Step(1);
    EXPECT_TRUE(Tap({100, 100}, {109, 100}, 0.1f));   // 81
    Runtime().Step(1);
    EXPECT_FALSE(Tap({100, 100}, {100, 100}, 0.4f));  // held too long
    EXPECT_FALSE(device->IsClicked());                // after the step nothing is a click
}

TEST_F(InputDeviceTest, ClickLimitsComeFromTheClientConfigOnceItIsLoaded) {
    TempFolder folder;
    folder.UseAsDataFolders();
    device->Settings = {0.2f, 0.3f, 100};
    ConfigManager& configs = CommonManager::Instance()->DataManager()->ConfigManager();
    // Owned by the table store but not loaded yet: the settings still decide.
    EXPECT_TRUE(Tap({100, 100}, {103, 100}, 0.1f));
    Runtime().Step(1);

    WritePackedResource(PathUtils::AllConfigFileResourcePath(),
                        {{"client", R"({"MinClickInterval":0.2,"ClickSwipeTimeSensitivity":0.05,)"
                                    R"("ClickSwipeDistanceSensitivity":100})"}});
    // Has to follow the writing of the packed file, as this is what loads it.
    configs.ReInit();
    // The settings would still allow this, with 0.1 s under their 0.3 s; the loaded limit of 0.05
    // s refuses it. The tap of 0.02 s below passes again.
    EXPECT_FALSE(Tap({100, 100}, {103, 100}, 0.1f));  // held longer than the config allows
    Runtime().Step(1);
    EXPECT_TRUE(Tap({100, 100}, {103, 100}, 0.02f));
}

TEST_F(InputDeviceTest, APressLastingTheTimeLimitIsADragAndNeverAClick) {
    // Binary-exact times, so the limit is met exactly.
    device->Settings = {0.25f, 0.5f, 100};
    Input::BeginTouch(0, {200, 200});
    Runtime().Step(0.25f);  // down
    // Held for 0.25 s so far, counted from the frame in which the touch went down.
    Runtime().Step(0.25f);
    EXPECT_FALSE(device->IsDrag());
    EXPECT_EQ(swipeBegins, 0);
    Runtime().Step(0.25f);  // held exactly 0.5 s
    EXPECT_TRUE(device->IsDrag());
    EXPECT_EQ(swipeBegins, 1);
    Runtime().Step(0.25f);
    // A swipe is reported only for frames in which the finger moved; holding still keeps the drag
    // going without one.
    EXPECT_EQ(swipes, 0);  // still: no swipe
    EXPECT_FALSE(device->IsMove());

    Input::MoveTouch(0, {230, 190});
    Runtime().Step(0.25f);
    EXPECT_EQ(swipes, 1);
    EXPECT_TRUE(Near(device->DeltaPosition, {30, -10}));
    // The finger went from (200, 200) to (230, 190), a change of (30, -10); divided by the 0.25 s
    // of the frame this gives (120, -40).
    EXPECT_TRUE(Near(device->MoveVelocity, {120, -40}));
    EXPECT_TRUE(device->IsMove());
    // GUI coordinates count y from the top of a screen 1280 high, so 190 becomes 1090.
    EXPECT_TRUE(Near(device->GUIPosition(), {230, 1280 - 190}));

    Input::EndTouch(0);
    Runtime().Step(0.25f);
    EXPECT_FALSE(clickedThisFrame);
    EXPECT_EQ(swipeEnds, 0);  // the release frame still presses
    Runtime().Step(0.25f);
    EXPECT_EQ(swipeEnds, 1);
    EXPECT_TRUE(Near(device->DeltaPosition, {0, 0}));
    EXPECT_TRUE(Near(device->MoveVelocity, {0, 0}));
    Runtime().Step(0.25f);
    // The idle frame after the end raises neither signal again.
    EXPECT_EQ(swipeBegins, 1);
    EXPECT_EQ(swipeEnds, 1);
}

TEST_F(InputDeviceTest, TwoFingersZoomAndAreNeitherPressNorDrag) {
    Input::BeginTouch(0, {0, 0});
    Input::BeginTouch(1, {100, 0});
    Runtime().Step(1);
    EXPECT_TRUE(device->IsZoom());
    EXPECT_FALSE(device->IsPress());
    EXPECT_FALSE(device->IsDrag());
    EXPECT_TRUE(Near(device->ScreenPosition(), {0, 0}));
    // The first frame with two fingers only supplies the distance, 100, that the next one is
    // compared with.
    EXPECT_TRUE(zooms.empty());

    Input::MoveTouch(1, {110, 0});
    Runtime().Step(0.05f);
    ASSERT_EQ(zooms.size(), 1u);
    // The step is the logarithm of new distance over old: 110 / 100 gives about 0.095. The centre
    // lies halfway between the fingers, at 55.
    EXPECT_NEAR(zooms[0], std::log(1.1f), 1e-5f);
    EXPECT_TRUE(Near(zoomCentre, {55, 0}));
    Input::MoveTouch(0, {10, 0});
    Input::MoveTouch(1, {100, 0});
    Runtime().Step(0.05f);
    ASSERT_EQ(zooms.size(), 2u);
    // The fingers now stand at 10 and 100, so the distance fell from 110 to 90 and the step is
    // negative, about -0.2.
    EXPECT_NEAR(zooms[1], std::log(90.0f / 110.0f), 1e-5f);
    EXPECT_EQ(swipeBegins, 0);

    // Both fingers lifted together: the zoom ends, it does not repeat.
    Input::EndTouch(0);
    Input::EndTouch(1);
    Runtime().StepFrames(3, 0.05f);
    EXPECT_EQ(zooms.size(), 2u);
    EXPECT_FLOAT_EQ(device->ZoomStep(), 0);
}

TEST_F(InputDeviceTest, FingersOnOnePointGiveNoZoomStep) {
    Input::BeginTouch(0, {50, 50});
    Input::BeginTouch(1, {60, 50});
    Runtime().Step(0.05f);
    // The distances go 10, 0, 20. The logarithm of 0 / 10 and the ratio 20 / 0 have no finite
    // value, so neither frame may report a step.
    Input::MoveTouch(1, {50, 50});
    Runtime().Step(0.05f);
    Input::MoveTouch(1, {70, 50});
    Runtime().Step(0.05f);
    EXPECT_TRUE(zooms.empty());
    EXPECT_FLOAT_EQ(device->ZoomStep(), 0);
}

TEST_F(InputDeviceTest, ReleasingTheBackKeyDispatchesEscapeOnce) {
    Input::PressKey(engine::KeyCode::Escape);
    Runtime().Step(0.05f);
    EXPECT_EQ(escapes, 0);
    Input::ReleaseKey(engine::KeyCode::Escape);
    // The first of these frames sees the release; the other two show that it is not reported
    // again.
    Runtime().StepFrames(3, 0.05f);
    EXPECT_EQ(escapes, 1);
}

TEST_F(InputDeviceTest, ATapClicksTheFrontMostTriggerUnderIt) {
    std::vector<std::string> clicked;
    auto target = [&](const char* name, float z) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->GetTransform()->SetPosition({0, 0, z});
        // The collider must be there before EnableTrigger(), which logs an error when it finds
        // none.
        o->AddComponent<engine::BoxCollider>();
        auto* helper = o->AddComponent<PhysicsRaycastHitHelper>();
        helper->EnableTrigger(true, [&clicked](PhysicsRaycastHitHelper* h) { clicked.push_back(h->GetSceneObject()->Name()); });
        return helper;
    };
    // The far target is created first, so the order of creation cannot explain why the near one is
    // clicked.
    target("Far", 5);
    PhysicsRaycastHitHelper* near = target("Near", 0);

    // Both boxes stand on the camera's axis and this tap passes through both.
    ASSERT_TRUE(Tap({360, 640}, {360, 640}, 0.1f));
    EXPECT_EQ(clicked, std::vector<std::string>{"Near"});
    Runtime().Step(1);
    EXPECT_TRUE(Tap({20, 20}, {20, 20}, 0.1f));  // beside both
    EXPECT_EQ(clicked.size(), 1u);

    // The front-most collider is no trigger any more, so nothing behind it is clicked either...
    near->GetSceneObject()->SetTag("Untagged");
    Runtime().Step(1);
    Tap({360, 640}, {360, 640}, 0.1f);
    EXPECT_EQ(clicked.size(), 1u);
    // ...until its collider is off.
    near->EnableTrigger(false, nullptr);
    Runtime().Step(1);
    Tap({360, 640}, {360, 640}, 0.1f);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Near", "Far"}));
}

TEST_F(InputDeviceTest, ATapWithoutASceneCameraIsLoggedAndTheStepGoesOn) {
    ManagerMediator::SetSceneCamera(nullptr);
    // The missing camera matters only for finding a collider; the tap itself still counts as a
    // click.
    EXPECT_TRUE(Tap({100, 100}, {100, 100}, 0.1f));
    EXPECT_EQ(log.Count(engine::LogType::Exception, "no scene camera"), 1);
    // The click was still recorded, so the interval holds a second tap right after it.
    EXPECT_FALSE(Tap({100, 100}, {100, 100}, 0.1f));
}

TEST_F(InputDeviceTest, TheFirstFrameOfATouchIsNoDrag) {
    // After five idle seconds, a hold time counted from anything but this touch would be far
    // beyond the limit and start a drag at once.
    Runtime().Step(5);
    Input::BeginTouch(0, {300, 300});
    Runtime().Step(0.05f);
    EXPECT_FALSE(device->IsDrag());
    Input::EndTouch(0);
    Runtime().StepFrames(2, 0.05f);
    EXPECT_EQ(swipeBegins, 0);
    EXPECT_EQ(swipeEnds, 0);
}

TEST_F(InputDeviceTest, PhysicsTargetWithoutColliderLogsIt) {
    auto* helper = engine::SceneObject::Create("Bare")->AddComponent<PhysicsRaycastHitHelper>();
    // The tag is set even though there is no collider. The logged text says that the object lacks
    // one and takes no raycasts.
    helper->EnableTrigger(true, nullptr);
    EXPECT_EQ(helper->GetSceneObject()->Tag(), "ColliderTrigger");
    EXPECT_EQ(log.Count(engine::LogType::Error, "没有Collider组件，不接受射线投射"), 1);
}

}  // namespace
