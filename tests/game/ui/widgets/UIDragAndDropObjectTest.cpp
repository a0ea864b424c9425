/*
 * Drags items over a panel with simulated touches and checks which callbacks run and in what
 * order. An item drags a copy of its picture, and the item currently dragged is held in a static
 * that drop targets read to learn the source. A drop is therefore reported with two indices,
 * source and target, and comes before the end of the drag. The callbacks append to one shared log,
 * which the tests compare whole.
 */
#include "game/ui/widgets/UIDragAndDropObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Image.h"
#include "game/frame/device/InputDevice.h"
#include "tests/support/UIFixture.h"

using engine::Vector2;

namespace {

class UIDragAndDropObjectTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        InputDevice::Instance();
        auto* camera = engine::SceneObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        Step(30);
        // Covers the whole 720 x 1280 screen; the dragged copies become its children, so its child
        // count shows whether one is left.
        panel = MakeRect("Panel", {360, 640}, {720, 1280});
    }

    // An item with a picture of its own as drag template; the picture takes no hits, so the
    // copy under the pointer does not hide the targets.
    UIDragAndDropObject* MakeItem(int index, Vector2 centre, bool canDrag = true) {
        engine::Image* image = MakeImage("Item" + std::to_string(index), centre, {100, 100});
        engine::Image* picture = MakeImage("Picture", centre, {80, 80}, image->GetTransform());
        picture->raycastTarget = false;
        // Kept in the order of the MakeItem calls, so pictures[0] belongs to the first item made.
        pictures.push_back(picture->GetSceneObject());
        auto* item = image->GetSceneObject()->AddComponent<UIDragAndDropObject>();
        auto note = [this](const char* what) {
            return [this, what](int i, engine::PointerEventData&) { heard.push_back(std::string(what) + std::to_string(i)); };
        };
        // The callbacks outlive this call, so canDrag is captured by value. The drop callback logs
        // source and target, as in "drop2>5".
        item->Init(
            index, panel, nullptr, static_cast<SpriteId>(-1), static_cast<SpriteId>(-1), picture->GetSceneObject(),
            [this](int from, int to) { heard.push_back("drop" + std::to_string(from) + ">" + std::to_string(to)); },
            [canDrag](int) { return canDrag; }, note("begin"), note("drag"), note("end"), false);
        return item;
    }
    // The calls heard with the repeated drag steps folded into one.
    std::vector<std::string> Folded() const {
        // Only neighbouring repeats are folded: four "drag2" in a row become one, but the same
        // entry after a different one would show again. The order stays testable whatever the
        // number of drag steps.
        std::vector<std::string> out;
        for (const auto& h : heard)
            if (out.empty() || out.back() != h) out.push_back(h);
        return out;
    }

    engine::RectTransform* panel = nullptr;
    std::vector<engine::SceneObject*> pictures;
    std::vector<std::string> heard;
};

TEST_F(UIDragAndDropObjectTest, ADropOnATargetReportsBothIndicesBeforeTheEnd) {
    MakeItem(2, {200, 640});
    MakeItem(5, {520, 640});

    engine::Input::BeginTouch(0, {200, 640});
    Step();
    for (int i = 1; i <= 4; ++i) {
        // The touch goes through x = 280, 360, 440 and 520, ending on the centre of item 5, where
        // the copy is expected below.
        engine::Input::MoveTouch(0, {200.0f + 80.0f * static_cast<float>(i), 640});
        Step();
    }
    // Mid-drag: the template is hidden and its copy follows the pointer on the panel.
    ASSERT_NE(UIDragAndDropObject::DraggingObject(), nullptr);
    engine::SceneObject* copy = UIDragAndDropObject::DraggingObject()->DraggingGO();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform()->Parent(), panel);
    EXPECT_EQ(copy->Layer(), 5);
    EXPECT_NEAR(copy->GetTransform()->Position().x, 520.0f, 0.01f);
    EXPECT_FALSE(pictures[0]->ActiveSelf());
    engine::Input::EndTouch(0);
    Step();

    // The drop has to come before the end, as the end clears the dragged item from which the drop
    // takes its source index.
    EXPECT_EQ(Folded(), (std::vector<std::string>{"begin2", "drag2", "drop2>5", "end2"}));
    EXPECT_TRUE(pictures[0]->ActiveSelf());
    EXPECT_EQ(UIDragAndDropObject::DraggingObject(), nullptr);
    Step();
    EXPECT_EQ(panel->ChildCount(), 0);  // the copy is gone
}

TEST_F(UIDragAndDropObjectTest, ADropBesideEveryTargetOnlyEnds) {
    MakeItem(2, {200, 640});
    MakeItem(5, {520, 640});
    // Released at (360, 1000), while item 5 covers only x from 470 to 570 and y from 590 to 690.
    Drag({200, 640}, {360, 1000}, 4);
    EXPECT_EQ(Folded(), (std::vector<std::string>{"begin2", "drag2", "end2"}));
    EXPECT_EQ(UIDragAndDropObject::DraggingObject(), nullptr);
}

TEST_F(UIDragAndDropObjectTest, ARefusedDragStillEndsAndDropsWithoutACopy) {
    MakeItem(2, {200, 640}, false);
    MakeItem(5, {520, 640});
    Drag({200, 640}, {520, 640}, 4);
    // Compared unfolded, to show that not one begin or drag step was reported. The refusal stops
    // the copy and those calls, not the drop or the end.
    EXPECT_EQ(heard, (std::vector<std::string>{"drop2>5", "end2"}));
    EXPECT_TRUE(pictures[0]->ActiveSelf());
    EXPECT_EQ(panel->ChildCount(), 0);
}

TEST_F(UIDragAndDropObjectTest, TwoFingersStartNoDragAndADropWithoutDragCallsNothing) {
    MakeItem(2, {200, 640});
    UIDragAndDropObject* target = MakeItem(5, {520, 640});
    // The second finger rests in a corner, off both items, for the whole drag of the first; its
    // presence alone is what prevents the drag.
    engine::Input::BeginTouch(1, {10, 10});
    Drag({200, 640}, {520, 640}, 4);
    engine::Input::EndTouch(1);
    Step();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(UIDragAndDropObject::DraggingObject(), nullptr);

    engine::PointerEventData data(events);
    // Called directly with no item being dragged, so there is no source index to report.
    target->OnDrop(data);
    EXPECT_TRUE(heard.empty());
}

TEST_F(UIDragAndDropObjectTest, ADestroyedDraggedItemCountsAsNoDrag) {
    UIDragAndDropObject* item = MakeItem(2, {200, 640});
    UIDragAndDropObject* target = MakeItem(5, {520, 640});
    engine::Input::BeginTouch(0, {200, 640});
    Step();
    engine::Input::MoveTouch(0, {300, 640});
    Step();
    ASSERT_EQ(UIDragAndDropObject::DraggingObject(), item);
    // Destroyed at once, in the middle of the drag and before any end was sent. The static must
    // then read as null and not as a pointer to the dead item.
    engine::Object::DestroyImmediate(item->GetSceneObject());
    EXPECT_EQ(UIDragAndDropObject::DraggingObject(), nullptr);
    // Drops the entries of the drag's beginning, so that the log holds only what follows the
    // destruction.
    heard.clear();
    engine::PointerEventData data(events);
    target->OnDrop(data);
    target->OnEndDrag(data);
    EXPECT_TRUE(heard.empty());
    // The release also passes through the event system with the dragged object gone, and it leaves
    // no touch down after the test.
    engine::Input::EndTouch(0);
    Step();
}

}  // namespace
