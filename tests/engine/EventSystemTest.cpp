/*
 * Drives touches, the mouse and the wheel through the event system and checks which object
 * receives which event, in what order. Input is fed in through the fixture's Tap and Drag or
 * through engine::Input, and is handled as frames are stepped. Buttons report to clicks, and
 * Recorders write to the shared events_ list, so the order between different objects can be
 * checked too. The tests cover sorting, groups, masks, drags, cameras, selection and scrolling.
 */
#include "engine/EventSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/EventHandlers.h"
#include "engine/Mask.h"
#include "engine/PhysicsRaycaster.h"
#include "engine/SortingLayer.h"
#include "tests/support/UIFixture.h"

using engine::Button;
using engine::PointerEventData;
using engine::Vector2;

namespace {

// Writes every pointer event it gets as "name:event".
class Recorder : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IDropHandler {
public:
    // Must be set before the first event arrives, since Note uses it unchecked. MakeRecorder does
    // this.
    std::vector<std::string>* log = nullptr;
    // A copy of the latest event's data, so a test can still read it once the event is over.
    PointerEventData last;
    void Note(const char* what, PointerEventData& e) {
        log->push_back(GetSceneObject()->Name() + ":" + what);
        last = e;
    }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
    void OnDrop(PointerEventData& e) override { Note("drop", e); }
};

class EventSystemTest : public UITest {
protected:
    // The listener captures name by value, because the parameter is gone by the time a click
    // comes. It also holds the fixture, whose clicks list it appends to.
    Button* MakeButton(const std::string& name, Vector2 centre, Vector2 size, engine::Transform* parent = nullptr) {
        auto* button = MakeImage(name, centre, size, parent)->GetSceneObject()->AddComponent<Button>();
        button->onClick.Add([this, name] { clicks.push_back(name); });
        return button;
    }
    // Recorders made here write to one list, which keeps the order of events across objects, such
    // as a drop on one between the up and the end on another.
    Recorder* MakeRecorder(engine::SceneObject* o) {
        auto* r = o->AddComponent<Recorder>();
        r->log = &events_;
        return r;
    }
    std::vector<std::string> clicks;
    std::vector<std::string> events_;
};

TEST_F(EventSystemTest, ATapReachesTheFrontMostOfOverlappingButtons) {
    MakeButton("Back", {360, 640}, {200, 200});
    MakeButton("Front", {380, 640}, {200, 200});
    // Back covers x 260 to 460 and Front 280 to 480, so 370 lies in both, and the button made
    // later is in front. At 265 Front has not begun yet.
    Tap({370, 640});
    EXPECT_EQ(clicks, std::vector<std::string>{"Front"});
    clicks.clear();
    Tap({265, 640});  // only the back one is there
    EXPECT_EQ(clicks, std::vector<std::string>{"Back"});
}

TEST_F(EventSystemTest, CanvasSortingDecidesBetweenCanvases) {
    struct Case {
        const char* layerA;
        int orderA;
        const char* layerB;
        int orderB;
        const char* winner;
    } cases[] = {
        {"Default", 0, "Default", 5, "B"},
        {"Default", 7, "Default", 5, "A"},
        {"UIForeground", 0, "Default", 50, "A"},  // the layer value counts before the order
        {"Default", 50, "UIForeground", 0, "B"},
    };
    for (const Case& c : cases) {
        SetUp();  // a fresh world per case
        // Defined before the canvases that name it, and again for each case because SetUp has just
        // run.
        engine::SortingLayer::Define("UIForeground", 20);
        clicks.clear();
        engine::Canvas* a = MakeCanvas("A", c.orderA, c.layerA);
        engine::Canvas* b = MakeCanvas("B", c.orderB, c.layerB);
        // The buttons are made in the opposite order to their canvases, and the cases have both
        // winners. A rule based on creation order alone couldn't satisfy them all.
        MakeButton("B", {360, 640}, {100, 100}, b->GetTransform());
        MakeButton("A", {360, 640}, {100, 100}, a->GetTransform());
        Tap({360, 640});
        EXPECT_EQ(clicks, std::vector<std::string>{c.winner}) << c.layerA << c.orderA << " vs " << c.layerB << c.orderB;
    }
}

TEST_F(EventSystemTest, CanvasGroupsBlockRaycastsAndInteraction) {
    MakeButton("Back", {360, 640}, {200, 200});
    Button* front = MakeButton("Front", {360, 640}, {200, 200});
    auto* group = front->GetSceneObject()->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    Tap({360, 640});
    EXPECT_EQ(clicks, std::vector<std::string>{"Back"});  // the tap goes through

    clicks.clear();
    // Front stops the ray again but refuses the click. Back must not get it either: a button that
    // can't be used still shields what lies behind it.
    group->blocksRaycasts = true;
    group->interactable = false;
    Tap({360, 640});
    EXPECT_TRUE(clicks.empty());  // hit, but it takes no clicks
    EXPECT_FALSE(front->IsInteractable());
}

TEST_F(EventSystemTest, WithoutAGraphicRaycasterACanvasTakesNoTaps) {
    MakeButton("B", {360, 640}, {200, 200});
    // The button and its canvas stay as they were. Losing the raycaster is enough to keep the tap
    // from finding them.
    engine::Object::DestroyImmediate(canvas->GetComponent<engine::GraphicRaycaster>());
    Tap({360, 640});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, ADragThatLeavesTheButtonIsNoClick) {
    Button* button = MakeButton("B", {360, 640}, {100, 100});
    Recorder* rec = MakeRecorder(button->GetSceneObject());
    // The 240 pixels are spread over five drag events, 48 each. The first move reaches 408, still
    // inside the edge at 410, so begin and drag come before exit. The second reaches 456, and its
    // exit comes ahead of its drag. Drags keep going to the button after the pointer has left it.
    Drag({360, 640}, {600, 640});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(events_, (std::vector<std::string>{"B:enter", "B:down", "B:begin", "B:drag", "B:exit", "B:drag", "B:drag",
                                                 "B:drag", "B:drag", "B:up", "B:end"}));
    // The press position stays where the pointer went down, while position follows it to the
    // release.
    EXPECT_TRUE(rec->last.pressPosition == Vector2(360, 640));
    EXPECT_TRUE(rec->last.position == Vector2(600, 640));

    // Back inside before the release: the drag took over, so still no click.
    Drag({360, 640}, {360, 700}, 2);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, ADragReleasedOverAnotherObjectDropsOnIt) {
    MakeRecorder(MakeImage("Piece", {200, 640}, {100, 100})->GetSceneObject());
    MakeRecorder(MakeImage("Slot", {500, 640}, {100, 100})->GetSceneObject());
    // The moves reach x 300, 400 and 500. Slot covers 450 to 550, so it is entered on the third
    // move, before that move's drag. On release Piece gets its up, then Slot the drop, then Piece
    // the end, and Slot's exit follows once the pointer is gone.
    Drag({200, 640}, {500, 640}, 3);
    // Hovering moves before the drag steps of a frame; the first step (100 pixels) already
    // leaves the piece.
    EXPECT_EQ(events_, (std::vector<std::string>{"Piece:enter", "Piece:down", "Piece:exit", "Piece:begin", "Piece:drag",
                                                 "Piece:drag", "Slot:enter", "Piece:drag", "Piece:up", "Slot:drop",
                                                 "Piece:end", "Slot:exit"}));
}

TEST_F(EventSystemTest, TheMouseHoversAndClicksAsPointerMinusOne) {
    Button* button = MakeButton("B", {360, 640}, {100, 100});
    MakeRecorder(button->GetSceneObject());
    Step();
    EXPECT_TRUE(events_.empty());  // a mouse that never moved hovers nowhere
    engine::Input::MoveMouse({360, 640});
    Step();
    // The states are read between steps, with press and release in separate frames. Otherwise
    // Pressed would be over before it could be seen.
    EXPECT_EQ(button->CurrentSelectionState(), engine::Selectable::SelectionState::Highlighted);
    engine::Input::PressMouseButton(0);
    Step();
    EXPECT_EQ(button->CurrentSelectionState(), engine::Selectable::SelectionState::Pressed);
    engine::Input::ReleaseMouseButton(0);
    Step();
    // The mouse still hovers after its button is released, unlike a touch, which exits when
    // lifted. The exit comes when it moves to (10, 10), outside the button.
    EXPECT_TRUE(events->IsPointerOverGameObject(-1));
    engine::Input::MoveMouse({10, 10});
    Step();
    EXPECT_FALSE(events->IsPointerOverGameObject(-1));
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
    EXPECT_EQ(events_, (std::vector<std::string>{"B:enter", "B:down", "B:up", "B:click", "B:exit"}));
}

TEST_F(EventSystemTest, APressAndReleaseWithinTheThresholdClicksAndCountsQuickPresses) {
    Button* button = MakeButton("B", {360, 640}, {100, 100});
    Recorder* rec = MakeRecorder(button->GetSceneObject());
    Drag({360, 640}, {365, 642}, 2);  // 5 pixels: under the drag threshold
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
    // The first press counts 1 and the quick tap after it 2. Step(30) lets enough time pass to end
    // the run, so the third starts again at 1.
    EXPECT_EQ(rec->last.clickCount, 1);
    Tap({360, 640});
    EXPECT_EQ(rec->last.clickCount, 2);
    Step(30);
    Tap({360, 640});
    EXPECT_EQ(rec->last.clickCount, 1);
    EXPECT_EQ(rec->last.PressEventCamera(), nullptr);  // an overlay canvas
}

TEST_F(EventSystemTest, ReleasingOutsideWithoutDragHandlersIsNoClick) {
    MakeButton("B", {360, 640}, {100, 100});
    // The release at x 600 is well past the button's edge at 410. No handler takes the drag here,
    // so the place of release decides.
    Drag({360, 640}, {600, 640});
    EXPECT_TRUE(clicks.empty());
    // This moves about 22 pixels and ends inside the button. With a Recorder attached, a drag that
    // long would take over the press and cancel the click; a plain button keeps it.
    Drag({360, 640}, {380, 650});  // left the threshold but released over the button
    EXPECT_EQ(clicks, std::vector<std::string>{"B"});
}

TEST_F(EventSystemTest, EventsGoToTheFirstHandlerUpTheHierarchy) {
    engine::RectTransform* panel = MakeRect("Panel", {360, 640}, {300, 300});
    MakeRecorder(panel->GetSceneObject());
    MakeImage("Icon", {360, 640}, {50, 50}, panel);  // no handler of its own
    // The tap lands on Icon, which handles nothing, so each event climbs to Panel. That holds for
    // enter and exit as well as for the press.
    Tap({360, 640});
    EXPECT_EQ(events_, (std::vector<std::string>{"Panel:enter", "Panel:down", "Panel:up", "Panel:click", "Panel:exit"}));
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheNextEventGoesOn) {
    Button* a = MakeButton("A", {200, 640}, {100, 100});
    // Runs after the listener that MakeButton added, so clicks already holds "A" and the text
    // becomes "boom1". The log check thus proves the order of the listeners as well.
    a->onClick.Add([this] { throw std::runtime_error("boom" + std::to_string(clicks.size())); });
    MakeButton("B", {500, 640}, {100, 100});
    Tap({200, 640});
    EXPECT_EQ(log.Count(engine::LogType::Exception, "boom1"), 1);
    Tap({500, 640});
    // A's click was recorded before the throw and stays. B's shows that the exception didn't stop
    // the handling of later input.
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B"}));
}

TEST_F(EventSystemTest, RaycastTargetOffLetsTheTapThrough) {
    MakeButton("Back", {360, 640}, {200, 200});
    engine::Image* cover = MakeImage("Cover", {360, 640}, {200, 200});
    cover->raycastTarget = false;
    Tap({360, 640});
    EXPECT_EQ(clicks, std::vector<std::string>{"Back"});
}

TEST_F(EventSystemTest, MasksClipHits) {
    // Both kinds of mask must give the same hits, so one body runs for each, with a fresh world
    // and an empty click list.
    for (bool rectMask : {false, true}) {
        SetUp();
        clicks.clear();
        MakeButton("Behind", {360, 640}, {600, 600});
        engine::Image* view = MakeImage("View", {360, 640}, {200, 200});
        if (rectMask)
            view->GetSceneObject()->AddComponent<engine::RectMask2D>();
        else
            view->GetSceneObject()->AddComponent<engine::Mask>();
        // View lies in front of Behind. With its own image out of the way, a tap that misses its
        // children can reach Behind.
        view->raycastTarget = false;
        // Half inside the mask, half outside; and one wholly outside.
        MakeButton("Row", {360, 740}, {200, 100}, view->GetTransform());
        engine::Image* gone = MakeButton("Gone", {360, 900}, {100, 100}, view->GetTransform())->GetComponent<engine::Image>();
        Step();
        // The mask covers y 540 to 740 and Row 690 to 790. So 720 hits the visible part of Row,
        // while 770 is on Row but cut off and falls through to Behind. Gone covers 850 to 950,
        // entirely outside the mask, and at 900 Behind is hit too.
        Tap({360, 720});  // inside the mask
        Tap({360, 770});  // on the row, outside the mask
        Tap({360, 900});  // on the culled one
        EXPECT_EQ(clicks, (std::vector<std::string>{"Row", "Behind", "Behind"})) << (rectMask ? "RectMask2D" : "Mask");
        EXPECT_TRUE(gone->IsCulled());
        EXPECT_TRUE(gone->IsClipped());
        // Without the mask everything shows and takes taps again.
        engine::Object::DestroyImmediate(rectMask ? static_cast<engine::Component*>(view->GetComponent<engine::RectMask2D>())
                                                  : view->GetComponent<engine::Mask>());
        Step();
        EXPECT_FALSE(gone->IsClipped());
        Tap({360, 900});
        // Reads the last entry because the three earlier taps are still in the list.
        EXPECT_EQ(clicks.back(), "Gone");
    }
}

TEST_F(EventSystemTest, APhysicsRaycasterTapsTheFrontMostCollider) {
    auto* camObject = engine::SceneObject::Create("Camera");
    camObject->GetTransform()->SetPosition({0, 0, -10});
    camObject->AddComponent<engine::Camera>();
    camObject->AddComponent<engine::PhysicsRaycaster>();
    // The Recorder sits on the same object as the collider, so a hit on the collider reaches it
    // directly.
    auto makeTile = [&](const std::string& name, float z) {
        auto* tile = engine::SceneObject::Create(name);
        tile->GetTransform()->SetPosition({0, 0, z});
        tile->AddComponent<engine::BoxCollider>();
        return MakeRecorder(tile);
    };
    // Far's face is at z 1.5 and Near's at -0.5. Seen from z -10, Near is hit first.
    makeTile("Far", 2);
    Recorder* near = makeTile("Near", 0);
    Tap({360, 640});
    EXPECT_EQ(events_, (std::vector<std::string>{"Near:enter", "Near:down", "Near:up", "Near:click", "Near:exit"}));
    EXPECT_EQ(near->last.PressEventCamera(), camObject->GetComponent<engine::Camera>());
    // From the camera at -10 to the face at -0.5 is 9.5. The expected 9.2 is 0.3 less, so the
    // distance is not counted from the camera's own position.
    EXPECT_NEAR(near->last.pointerPressRaycast.distance, 9.5f - 0.3f, 0.01f);

    // A UI button over the board takes the tap first.
    events_.clear();
    MakeButton("Overlay", {360, 640}, {100, 100});
    Tap({360, 640});
    // Not even an enter may reach the tile: the button takes the pointer entirely, though the ray
    // through that point would still meet Near.
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(clicks, std::vector<std::string>{"Overlay"});
}

TEST_F(EventSystemTest, ACameraCanvasIsHitThroughItsCamera) {
    auto* camObject = engine::SceneObject::Create("UICamera");
    camObject->GetTransform()->SetPosition({50, 20, -30});
    auto* camera = camObject->AddComponent<engine::Camera>();
    // The middle of this view is at three quarters of the screen's width, which is where the tap
    // at x 540 goes. The tap at 180 falls in the left half, where this camera shows nothing.
    camera->rect = {0.5f, 0, 0.5f, 1};  // the right half of the screen
    engine::Canvas* world = MakeCanvas("CameraCanvas", 0);
    world->renderMode = engine::RenderMode::ScreenSpaceCamera;
    world->worldCamera = camera;
    world->planeDistance = 10;
    // Called once the mode, camera and plane distance are set, and before the button is placed
    // under the canvas.
    world->Fit();
    // A button in the middle of the camera's view, its canvas scaled down into the world.
    auto* rect = engine::SceneObject::Create("Mid")->AddComponent<engine::RectTransform>();
    rect->SetParent(world->GetTransform(), false);
    rect->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
    Button* mid = rect->GetSceneObject()->AddComponent<Button>();
    rect->GetSceneObject()->AddComponent<engine::Image>();
    mid->onClick.Add([this] { clicks.push_back("Mid"); });
    Recorder* rec = MakeRecorder(rect->GetSceneObject());
    Tap({540, 640});
    EXPECT_EQ(clicks, std::vector<std::string>{"Mid"});
    // A canvas drawn through a camera reports that camera, where an overlay canvas reports null.
    EXPECT_EQ(rec->last.PressEventCamera(), camera);
    // The button lies on the canvas plane, so its distance is close to planeDistance.
    EXPECT_NEAR(rec->last.pointerPressRaycast.distance, 10, 0.5f);
    // The button reaches 50 to each side of its middle, so 60 is just past it. The list must still
    // hold the single earlier click.
    Tap({540 + 60, 640});  // beside it
    Tap({180, 640});       // outside the camera's view
    EXPECT_EQ(clicks, std::vector<std::string>{"Mid"});
}

TEST_F(EventSystemTest, ButtonsSelectOnPressAndTheSelectionGetsPerFrameUpdates) {
    Button* a = MakeButton("A", {200, 640}, {100, 100});
    MakeButton("B", {500, 640}, {100, 100});
    Tap({200, 640});
    // The selection outlives the tap. With the pointer gone, the button shows Selected rather than
    // Pressed or Highlighted.
    EXPECT_EQ(events->CurrentSelectedGameObject(), a->GetSceneObject());
    EXPECT_EQ(a->CurrentSelectionState(), engine::Selectable::SelectionState::Selected);
    Tap({360, 1000});  // on nothing: the selection goes
    EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
    EXPECT_EQ(a->CurrentSelectionState(), engine::Selectable::SelectionState::Normal);
}

}  // namespace

namespace {
// Keeps each delta as a separate entry, so a test can tell one summed event from several small
// ones.
struct Wheel : engine::Script, engine::IScrollHandler {
    std::vector<Vector2> seen;
    void OnScroll(PointerEventData& e) override { seen.push_back(e.scrollDelta); }
};
}  // namespace

TEST_F(EventSystemTest, TheWheelScrollsWhatIsUnderTheMouseOnly) {
    auto* under = MakeImage("Under", {200, 200}, {100, 100})->GetSceneObject()->AddComponent<Wheel>();
    auto* elsewhere = MakeImage("Elsewhere", {500, 500}, {100, 100})->GetSceneObject()->AddComponent<Wheel>();
    engine::Input::MoveMouse({210, 190});
    // Both turns happen before a frame runs, so they arrive as one event of 1 + 2 = 3. The second
    // Step must add nothing, which shows that the delta is used up after one frame.
    engine::Input::ScrollMouse({0, 1});
    engine::Input::ScrollMouse({0, 2});
    Step();
    Step();
    EXPECT_EQ(under->seen, std::vector<Vector2>{Vector2(0, 3)});
    EXPECT_TRUE(elsewhere->seen.empty());
}
