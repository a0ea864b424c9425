/*
 * Sends simulated touches through the event system and checks what an EventTriggerListener reports
 * and when it passes drags on to a list. The listeners write to one shared log, so its order shows
 * the order of the events. Taps depend on the time since the previous tap, which is why the tests
 * let frames pass between them. The list tests also follow the last list the listeners dragged,
 * which is static and so is not tied to one listener.
 */
#include "game/ui/widgets/EventTriggerListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Mask.h"
#include "engine/ScrollRect.h"
#include "game/ui/scroll/UIScrollViewContent.h"
#include "game/frame/device/InputDevice.h"
#include "tests/support/UIFixture.h"

using engine::Vector2;

namespace {

class EventTriggerListenerTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        InputDevice::Instance();
        // The input device casts confirmed taps into the scene through the main camera.
        auto* camera = engine::SceneObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        Step(30);  // the first tap must come after the minimum click interval
    }
    EventTriggerListener* MakeListener(const std::string& name, Vector2 centre, Vector2 size,
                                       engine::Transform* parent = nullptr) {
        // Get attaches the listener to the image's object, and the image gives the touches
        // something to hit.
        auto* listener = EventTriggerListener::Get(MakeImage(name, centre, size, parent)->GetSceneObject());
        auto note = [this](const char* what) {
            // The log keeps the object's name with the event, as in "B:down". Only string literals
            // are passed as the event, so the stored pointer stays valid after this function
            // returns.
            return [this, what](engine::SceneObject* o, engine::PointerEventData&) { heard.push_back(o->Name() + ":" + what); };
        };
        listener->OnClickDelegate.Add(note("click"));
        listener->OnMorePointClickDelegate.Add(note("more"));
        listener->OnDownDelegate.Add(note("down"));
        listener->OnUpDelegate.Add(note("up"));
        return listener;
    }
    // A 400 x 400 list over a column 1200 high with a button at the top.
    engine::ScrollRect* MakeList() {
        engine::Image* view = MakeImage("List", {360, 640}, {400, 400});
        view->GetSceneObject()->AddComponent<engine::RectMask2D>();
        content = MakeRect("Content", {360, 640}, {0, 0}, view->GetTransform());
        // Anchored along the top edge with its pivot there: the width follows the view and the
        // height is 1200, which leaves 1200 - 400 = 800 to scroll.
        content->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {0, 1200}, {0, 0});
        auto* scroll = view->GetSceneObject()->AddComponent<engine::ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        listContent = view->GetSceneObject()->AddComponent<UIScrollViewContent>();
        listContent->ScrollRect = scroll;
        listContent->Content = content;
        return scroll;
    }
    std::vector<std::string> heard;
    engine::RectTransform* content = nullptr;
    UIScrollViewContent* listContent = nullptr;
};

TEST_F(EventTriggerListenerTest, AConfirmedTapClicksInTheFrameItEnds) {
    MakeListener("B", {360, 640}, {100, 100});
    engine::Input::BeginTouch(0, {360, 640});
    Step();
    engine::Input::EndTouch(0);
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"B:down", "B:up", "B:click", "B:more"}));

    heard.clear();
    Tap({360, 640});  // within the minimum interval of the last tap
    EXPECT_EQ(heard, (std::vector<std::string>{"B:down", "B:up"}));

    heard.clear();
    // Waits out the minimum interval, so that the length of the press is the only reason left for
    // the missing click.
    Step(30);
    engine::Input::BeginTouch(0, {360, 640});
    Step(30);  // half a second: a long press
    engine::Input::EndTouch(0);
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"B:down", "B:up"}));
}

TEST_F(EventTriggerListenerTest, ASwipeRelaysDownAndUpButNoClick) {
    MakeListener("B", {360, 640}, {300, 300});
    Drag({300, 640}, {400, 640}, 2);  // released over it, but moved too far for a tap
    EXPECT_EQ(heard, (std::vector<std::string>{"B:down", "B:up"}));
}

TEST_F(EventTriggerListenerTest, DragsOnAButtonInAListScrollTheList) {
    engine::ScrollRect* list = MakeList();
    // The list covers y from 440 to 840 and the button y from 440 to 520, so a drag of 300 upwards
    // stays inside the view.
    EventTriggerListener* button = MakeListener("B", {360, 480}, {200, 80}, content);  // at the view's bottom
    Tap({360, 480});
    // A button inside a list still gets its click when the finger does not move.
    EXPECT_EQ(heard.back(), "B:more");

    Drag({360, 480}, {360, 780}, 5);
    // The list follows from where the drag began (the first step, past the threshold), and
    // coasts on in the frame of the release.
    EXPECT_GE(content->AnchoredPosition().y, 240 - 0.5f);
    // The drag has five steps of 60 pixels. Without the first one 4 x 60 = 240 remain, the lower
    // bound; the full 300 of the finger's path is the upper one.
    EXPECT_LE(content->AnchoredPosition().y, 300);
    EXPECT_FALSE(list->IsDragging());
    EXPECT_EQ(EventTriggerListener::LastUIScrollViewContent(), listContent);

    // A button that handles drags itself keeps them.
    list->StopMovement();
    content->SetAnchoredPosition({0, 0});
    Step();
    int drags = 0;
    // Having a drag handler is what makes the button keep the drag: it hears all five steps and
    // the list stays at 0.
    button->OnDragDelegate.Add([&drags](engine::SceneObject*, engine::PointerEventData&) { ++drags; });
    Drag({360, 480}, {360, 780}, 5);
    EXPECT_EQ(drags, 5);
    EXPECT_EQ(content->AnchoredPosition().y, 0);
}

TEST_F(EventTriggerListenerTest, TheEndOfADragOutsideEveryListReachesTheLastList) {
    engine::ScrollRect* list = MakeList();
    MakeListener("B", {360, 800}, {200, 80}, content);
    engine::Input::BeginTouch(0, {360, 800});
    Step();
    for (int i = 1; i <= 5; ++i) {
        // The touch goes through x = 420, 480, 540, 600 and 660. The list's right edge is at 360 +
        // 200 = 560, so the last two positions are outside it.
        engine::Input::MoveTouch(0, {360 + 60.0f * static_cast<float>(i), 800});  // off the list to the right
        Step();
    }
    EXPECT_EQ(EventTriggerListener::LastUIScrollViewContent(), listContent);
    EXPECT_TRUE(list->IsDragging());
    // Released at x = 660 with no list underneath. The end has to reach the list that was being
    // dragged, or it would go on believing that a finger holds it.
    engine::Input::EndTouch(0);
    Step();
    EXPECT_FALSE(list->IsDragging());

    // A destroyed list counts as none.
    engine::Object::DestroyImmediate(list->GetSceneObject());
    EXPECT_EQ(EventTriggerListener::LastUIScrollViewContent(), nullptr);
    auto* lone = MakeListener("Lone", {100, 100}, {50, 50});
    engine::PointerEventData data(events);
    // No list is left in the scene and the remembered one is destroyed, so the callback has no
    // target and must not run.
    data.position = {700, 1200};
    int calls = 0;
    lone->RaycastToUIScrollViewContent(data, [&calls](engine::ScrollRect*, engine::PointerEventData&) { ++calls; }, true);
    EXPECT_EQ(calls, 0);
}

TEST_F(EventTriggerListenerTest, GetAddsTheListenerOnceAndRefusesAMissingObject) {
    auto* o = engine::SceneObject::Create("O");
    EventTriggerListener* first = EventTriggerListener::Get(o);
    // The overload for a transform leads to the same listener as the one for its object, without
    // adding a second component.
    EXPECT_EQ(EventTriggerListener::Get(o->GetTransform()), first);
    EXPECT_EQ(o->GetComponents<EventTriggerListener>().size(), 1u);
    // The casts pick the overload, since a bare nullptr would fit both. Each refusal returns null
    // and logs an error, hence at least two errors below.
    EXPECT_EQ(EventTriggerListener::Get(static_cast<engine::SceneObject*>(nullptr)), nullptr);
    EXPECT_EQ(EventTriggerListener::Get(static_cast<engine::Transform*>(nullptr)), nullptr);
    EXPECT_GE(log.Count(engine::LogType::Error), 2);
}

}  // namespace
