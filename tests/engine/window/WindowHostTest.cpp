/*
 * Feeds events through SDL's own queue and checks what the engine makes of them: touches, keys,
 * clicks, picked colliders and application notifications. A test pushes events, then runs a frame,
 * which pumps the queue before stepping the game. SDL measures from the window's top-left and the
 * game from the lower-left of its letterboxed area, so most positions are converted by hand. The
 * letterbox arithmetic and the remembered window size have tests of their own.
 */
#include "engine/window/WindowHost.h"

#include <SDL.h>

#include <fstream>

#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/EventHandlers.h"
#include "engine/PhysicsRaycaster.h"
#include "engine/Quaternion.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "tests/engine/window/WindowFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Vector2;
using engine::WindowHost;

// The area is the largest 9 : 16 rectangle that fits, in whole pixels. At 600 x 600 the width is
// 600 * 9 / 16 = 337.5, held as 338, which leaves (600 - 338) / 2 = 131 on each side. At 720 x
// 2000 the width decides, and the 720 spare rows are split into 360 and 360. A window with no
// width gives an empty area and no division by zero.
TEST(WindowHostLetterbox, KeepsTheDesignAspectCentred) {
    struct Case {
        int width, height;
        engine::Rect area;
    } cases[] = {
        {720, 1280, {0, 0, 720, 1280}},   // the design size
        {600, 600, {131, 0, 338, 600}},   // wide: bars left and right
        {720, 2000, {0, 360, 720, 1280}}, // tall: bars above and below
        {1280, 720, {437, 0, 405, 720}},
        {0, 100, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowHost::Letterbox(c.width, c.height), c.area) << c.width << "x" << c.height;
}

// Builds SDL events by hand, each carrying the real window's ID, as those from the system would.
class WindowHostTest : public WindowTest {
protected:
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL returns 1 only when the event was queued; 0 means a filter dropped it and a negative
        // value is an error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Motion and button events use different members of SDL's union, so only the member that
    // belongs to the type is filled. A motion is sent with the left button held, as in a drag.
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window.Native());
            e.motion.x = x, e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = SDL_GetWindowID(window.Native());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x, e.button.y = y;
        }
        Push(e);
    }
    void PushWindow(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window.Native());
        e.window.event = event;
        Push(e);
    }
    void Frame() {
        // Pumped before the step, so that the events pushed since the last frame are seen by the
        // scripts in this one.
        window.PumpEvents();
        Step();
    }
};

TEST_F(WindowHostTest, MouseIsTouchZeroInGamePixelsAndClicksAButton) {
    // Window (300, 100) from the top-left is game pixel (300 - 131, 600 - 100).
    const Vector2 at{169, 500};
    auto* button = MakeImage("Button", at, {80, 80})->GetSceneObject()->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    PushMouse(SDL_MOUSEBUTTONDOWN, 300, 100);
    Frame();
    ASSERT_EQ(engine::Input::TouchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(engine::Input::GetTouch(0).position, at);
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    PushMouse(SDL_MOUSEMOTION, 310, 110);
    Frame();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    // The mouse went 10 right and 10 down; y grows upwards in the game, so the change is (10,
    // -10).
    EXPECT_EQ(engine::Input::GetTouch(0).deltaPosition, Vector2(10, -10));
    // The release is 10 pixels away from the press on each axis and must still count as a click on
    // the 80 x 80 button.
    PushMouse(SDL_MOUSEBUTTONUP, 310, 110);
    Frame();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);
    // An ended touch is reported for one frame and is gone in the next.
    Frame();
    EXPECT_EQ(engine::Input::TouchCount(), 0);
}

// Counts the presses and releases delivered to its object, so a test can tell which collider was
// picked.
struct Picked : engine::Script, engine::IPointerDownHandler, engine::IPointerUpHandler {
    int downs = 0, ups = 0;
    void OnPointerDown(engine::PointerEventData&) override { ++downs; }
    void OnPointerUp(engine::PointerEventData&) override { ++ups; }
};

TEST_F(WindowHostTest, AClickThroughSdlsQueuePicksTheTileUnderTheMouse) {
    auto* eye = engine::SceneObject::Create("Camera");
    eye->GetTransform()->SetPosition({0, 10, 0});
    // Turned 90 degrees about x, the camera looks straight down at the tiles from a height of 10.
    eye->GetTransform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
    auto* camera = eye->AddComponent<engine::Camera>();
    eye->AddComponent<engine::PhysicsRaycaster>();
    auto tile = [&](float x) {
        auto* o = engine::SceneObject::Create("Tile");
        o->GetTransform()->SetPosition({x, 0, 0});
        // The tiles are 0.8 wide around x = -1 and x = 1, so a gap of 1.2 lies between them and a
        // point on one can't touch the other. Their height of 0.5 puts the top at y = 0.25, the
        // point aimed at below.
        o->AddComponent<engine::BoxCollider>()->size = {0.8f, 0.5f, 1};
        return o->AddComponent<Picked>();
    };
    Picked* left = tile(-1);
    Picked* right = tile(1);
    Frame();
    // The right tile's top, from the game's screen to the window's top-left pixels.
    engine::Vector3 p = camera->WorldToScreenPoint({1, 0.25f, 0});
    engine::Rect area = window.GameArea();
    // The game area's offset is added back and y is turned over, the reverse of what the window
    // does with incoming positions.
    const int x = static_cast<int>(area.x + p.x), y = static_cast<int>(Size - (area.y + p.y));
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    Frame();
    PushMouse(SDL_MOUSEBUTTONUP, x, y);
    Frame();
    EXPECT_EQ(right->downs, 1);
    EXPECT_EQ(right->ups, 1);
    EXPECT_EQ(left->downs + left->ups, 0);
}

// SDL gives fingers as fractions of the window: 0.5 and 0.25 of 600 are 300 across and 150 down.
// In game pixels that is 300 - 131 = 169 and 600 - 150 = 450. SDL's finger 77 becomes touch 1,
// since 0 belongs to the mouse.
TEST_F(WindowHostTest, FingersAreTouchesFromOneUp) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.windowID = SDL_GetWindowID(window.Native());
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.5f, e.tfinger.y = 0.25f;
    Push(e);
    Frame();
    ASSERT_EQ(engine::Input::TouchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(engine::Input::GetTouch(0).position, Vector2(300 - 131, 450));
    e.type = SDL_FINGERUP;
    Push(e);
    Frame();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
}

TEST_F(WindowHostTest, KeysAndTheWheelReachInput) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(window.Native());
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = key.key.windowID;
    wheel.wheel.y = 2;
    // With the flipped direction SDL reports the wheel's sign the other way round, so the
    // direction is stated.
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(wheel);
    Frame();
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    EXPECT_EQ(engine::Input::MouseScrollDelta(), Vector2(0, 2));
    // No event is pushed for this frame. The key is still held, as no release came, while the
    // wheel's movement counts only for the frame it arrived in.
    Frame();
    EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::Escape));
    EXPECT_EQ(engine::Input::MouseScrollDelta(), Vector2(0, 0));
}

// Keeps the notifications in the order they come, so a test can check order and repeats at once.
struct Notified : engine::Script {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
};

TEST_F(WindowHostTest, FocusAndMinimiseAreTheApplicationsNotifications) {
    auto* script = engine::SceneObject::Create("Listener")->AddComponent<Notified>();
    Step();
    // Drops whatever the listener was told while it started, so that only the pushed events are
    // compared.
    script->seen.clear();
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);  // told twice, paused once
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    // All five window events are handled in this one frame, and their order must survive.
    Frame();
    EXPECT_EQ(script->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    // Quitting is only a request that can be read back, which is why the test can go on after it.
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

// Rests on WorldTest, without the fixture's window, because the test opens its own windows with a
// placement folder.
class WindowHostPlacement : public WorldTest {};

TEST_F(WindowHostPlacement, RemembersSizeAndPlaceAndSurvivesADamagedFile) {
    TempFolder folder;
    {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before Open reads it.
        std::ofstream(folder.Path() + "/" + WindowHost::PlacementFileName) << R"({"x": 40, "y": 30, "width": 360, "height": 500})";
        WindowHost window;
        WindowHost::Options options;
        options.placementFolder = folder.Path();
        ASSERT_TRUE(window.Open(options));
        int w = 0, h = 0;
        SDL_GetWindowSize(window.Native(), &w, &h);
        // Only the size is compared; where a window really lands is up to the window manager.
        EXPECT_EQ(w, 360);
        EXPECT_EQ(h, 500);
        EXPECT_EQ(window.GameArea(), WindowHost::Letterbox(360, 500));
        window.Close();
        engine::WindowPlacement kept = WindowHost::LoadPlacement(folder.Path());
        EXPECT_TRUE(kept.known);
        EXPECT_EQ(kept.width, 360);
        EXPECT_EQ(kept.height, 500);
    }
    // Overwrites the file with JSON cut off in the middle of a value.
    std::ofstream(folder.Path() + "/" + WindowHost::PlacementFileName) << "{\"x\": 1, \"width\": ";
    EXPECT_FALSE(WindowHost::LoadPlacement(folder.Path()).known);
    EXPECT_TRUE(log.Contains("the remembered placement is damaged"));
    WindowHost window;
    WindowHost::Options options;
    options.placementFolder = folder.Path();
    ASSERT_TRUE(window.Open(options));
    int w = 0, h = 0;
    SDL_GetWindowSize(window.Native(), &w, &h);
    // With the placement unreadable, the window takes the default size from the options.
    EXPECT_EQ(w, options.width);
    EXPECT_EQ(h, options.height);
}

}  // namespace
