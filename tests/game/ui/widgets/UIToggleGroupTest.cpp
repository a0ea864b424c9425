/*
 * Checks how a tab group switches between its toggles and how a menu built on it shows the
 * matching panel. Most tests load a shipped template, step the runtime once and raise clicks
 * directly on the tab's listener; the last one sends a real tap through the input device, camera
 * and canvas instead. A switch goes through the pre-check, then the owner's delegate, and only
 * then is the tab marked as shown. The menu sits in between, turning its panel on before it passes
 * the call to the owner.
 */
#include "game/ui/widgets/UIToggleGroup.h"

#include <gtest/gtest.h>

#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Shadow.h"
#include "engine/Template.h"
#include "engine/Camera.h"
#include "engine/Application.h"
#include "game/core/FileUtils.h"
#include "game/frame/device/InputDevice.h"
#include "game/ui/widgets/UIMenu.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"
#include "tests/support/UIFixture.h"

namespace {

class UIToggleGroupTest : public LoaderTest {
protected:
    // A started copy of a shipped widget template.
    engine::SceneObject* Shipped(const std::string& name) {
        std::string path = "Prefabs/UIs/Widgets/" + name;
        CopyContent(path + ".prefab");
        auto prefab = engine::Resources::Load<engine::Template>(path);
        EXPECT_TRUE(prefab) << path;
        if (!prefab) return nullptr;
        engine::SceneObject* go = engine::SceneObject::Instantiate(prefab->Root());
        // One step lets the components of the copy start, so the tests read a group that is
        // already set up.
        Runtime().Step(0.02f);
        return go;
    }
    // Raises the click on the tab's own listener, with blank pointer data and no hit testing. The
    // assertion only leaves this helper: after a missing listener the calling test goes on.
    void Click(UIToggleGroup* group, int index) {
        EventTriggerListener* listener = group->GetEventTriggerListener(index);
        ASSERT_NE(listener, nullptr) << index;
        engine::PointerEventData data;
        listener->OnClickDelegate.Invoke(listener->GetSceneObject(), data);
    }
    // Covers every toggle of the template, hidden ones included, so the result has four entries
    // even while fewer tabs are in use.
    std::vector<bool> States(UIToggleGroup* group) {
        std::vector<bool> on;
        for (const auto& t : group->Toggles()) on.push_back(t->IsOn());
        return on;
    }
};

TEST_F(UIToggleGroupTest, ClicksSwitchTabsThroughThePreCheckAndMarkThemShown) {
    engine::SceneObject* go = Shipped("UIToggleGroup");
    ASSERT_NE(go, nullptr);
    auto* group = go->GetComponent<UIToggleGroup>();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Toggles().size(), 4u);
    EXPECT_EQ(group->ToggleIndex, 0) << "the tab that ships on";
    EXPECT_EQ(static_cast<engine::Transform*>(group->RectTransform()), go->GetTransform());
    EXPECT_FALSE(group->Toggles()[1]->IsInteractable()) << "the toggles do not flip themselves";

    std::vector<int> heard;
    // Each tab is heard here for the first time since its marks were cleared, so the mark must
    // still be false during the call. Hearing a tab twice between two Inits would break that
    // expectation.
    group->OnToggleDelegate = [&](engine::SceneObject* toggle, int index) {
        EXPECT_EQ(toggle, group->Toggles()[index]->GetSceneObject());
        EXPECT_FALSE(group->GetInitState(index)) << "the owner hears a tab before it is marked shown";
        heard.push_back(index);
    };
    bool allowThird = false;
    // Three names for four toggles set the tab count to 3. The pre-check captures allowThird by
    // reference, so tab 2 can be opened up later without another Init.
    group->Init({"Coins", "Boxes", "Gifts"}, [&](int index) { return index != 2 || allowThird; }, 1);
    EXPECT_EQ(heard, std::vector<int>{1}) << "the first switch of an Init runs even on the tab that is on";
    EXPECT_EQ(group->ToggleNames[2]->text(), "Gifts");
    EXPECT_EQ(group->ToggleCount(), 3);
    EXPECT_FALSE(group->Toggles()[3]->GetSceneObject()->ActiveSelf()) << "tabs past the names are hidden";
    EXPECT_EQ(States(group), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(group->ToggleNames[1]->color, group->_toggleOnNameColor);
    EXPECT_EQ(group->ToggleNames[0]->color, group->_toggleOffNameColor);
    // The colours mark the selected tab twice, on the label itself and on the outline component
    // beside it.
    EXPECT_EQ(group->ToggleNames[1]->GetSceneObject()->GetComponent<engine::Outline>()->EffectColor(),
              group->_toggleOutlineColor);

    Click(group, 1);  // already on
    Click(group, 2);  // refused by the pre-check
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_EQ(group->ToggleIndex, 1);
    allowThird = true;
    // The same click that was refused now passes, which shows that the pre-check is asked again on
    // each attempt and its answer is not kept.
    Click(group, 2);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(States(group), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(group->GetInitState(1));
    EXPECT_TRUE(group->GetInitState(2));
    EXPECT_FALSE(group->GetInitState(0));

    // An index past the tabs or below 0 is ignored, whichever value the flag has, and the current
    // tab stays at 2.
    group->Switch(7, false);
    group->Switch(-1, true);
    EXPECT_EQ(group->ToggleIndex, 2);
    // The template has a fourth toggle, but the limit is the count in use: index 3 of 3 tabs
    // answers false and logs the message checked next.
    EXPECT_FALSE(group->GetInitState(3)) << "three tabs in use";
    EXPECT_TRUE(log.Contains("index out rang ,index = 3"));
    EXPECT_EQ(group->GetEventTriggerListener(9), nullptr);

    // A smaller count moves a tab past it back to the first; a count above the toggles only caps.
    group->SetToggleCount(2);
    // Tab 2 was selected and a count of 2 leaves only 0 and 1, so the selection cannot stay where
    // it was.
    EXPECT_EQ(group->ToggleIndex, 0);
    EXPECT_FALSE(group->Toggles()[2]->GetSceneObject()->ActiveSelf());
    group->SetToggleCount(9);
    EXPECT_EQ(group->ToggleCount(), 4);
    // Raising the count does not bring back a toggle that a smaller count has hidden. Init does,
    // as the checks below show.
    EXPECT_FALSE(group->Toggles()[2]->GetSceneObject()->ActiveSelf());

    // The count form: 0 means every toggle, and the shown marks start over.
    EXPECT_EQ(group->Init(nullptr, 3, 0), group);
    EXPECT_EQ(group->ToggleCount(), 4);
    EXPECT_TRUE(group->Toggles()[3]->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(group->ToggleIndex, 3);
    // Tab 1 was marked as shown earlier in this test, so false here proves that Init cleared the
    // marks.
    EXPECT_FALSE(group->GetInitState(1));
}

TEST_F(UIToggleGroupTest, TheMenuShowsThePanelOfTheTabThenTellsTheOwner) {
    engine::SceneObject* go = Shipped("UIMenu");
    ASSERT_NE(go, nullptr);
    auto* menu = go->GetComponent<UIMenu>();
    ASSERT_TRUE(menu && menu->ToggleGroup);
    ASSERT_EQ(menu->Panels.size(), 4u);
    auto shown = [&] {
        std::vector<bool> v;
        for (const auto& p : menu->Panels) v.push_back(p->ActiveSelf());
        return v;
    };

    std::vector<bool> seenByOwner;
    // The owner records whether its panel is active at the moment of the call, not afterwards, so
    // the recorded true fixes the order: panel first, owner second.
    menu->Init(3, [&](engine::SceneObject*, int index) { seenByOwner.push_back(menu->Panels[index]->ActiveSelf()); }, 2,
               nullptr);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(seenByOwner, std::vector<bool>{true}) << "the panel is up when the owner fills it";

    menu->Init(std::vector<std::string>{"A", "B"}, nullptr, 1, nullptr);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, false}));
    // The second Init passes no delegate. Had the first one been kept, the switch to tab 1 would
    // have added a second entry.
    EXPECT_EQ(seenByOwner.size(), 1u) << "each Init replaces the owner's delegate";
    engine::PointerEventData data;
    EventTriggerListener* first = menu->ToggleGroup->GetEventTriggerListener(0);
    // The panel follows a click although no owner is set, so showing panels does not depend on the
    // owner's delegate.
    first->OnClickDelegate.Invoke(first->GetSceneObject(), data);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));

    // A menu of one panel never hides it.
    menu->Panels.resize(1);
    menu->Panels[0]->SetActive(true);
    // With a single panel left, neither a direct update nor a switch to tab 1, which has no panel
    // of its own, may turn it off.
    menu->UpdatePanel(nullptr, 0);
    menu->ToggleGroup->Switch(1, false);
    EXPECT_TRUE(menu->Panels[0]->ActiveSelf());
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << testing::PrintToString(log.Messages());
}

// Sets up what a real tap needs: the content folder, the input device and a tagged main camera.
// The data path is set after the base SetUp and before any label is created.
class UIMenuTapTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The shipped template's labels load the game's font from the built content.
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
        // The returned object is not used; the call is made so that the device exists before the
        // steps and taps that follow.
        InputDevice::Instance();
        auto* camera = engine::SceneObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        Step(30);  // past the minimum interval between taps
    }
};

TEST_F(UIMenuTapTest, ATapOnATabOfTheShippedMenuShowsItsPanel) {
    // Reads and parses the shipped file in place, without the copy and resource load of the other
    // fixture, and a parse error is printed by the assertion below.
    std::string text = FileUtils::ReadAllText(std::string(TILEGAME_CONTENT_DIR) + "/Resources/Prefabs/UIs/Widgets/UIMenu.prefab");
    std::string error;
    auto prefab = engine::Template::Parse("UIMenu", engine::Bytes(text.begin(), text.end()), &error);
    ASSERT_TRUE(prefab) << error;
    engine::SceneObject* go = engine::SceneObject::Instantiate(prefab->Root());
    // The menu is put under the canvas before the step, so that it is started and laid out there;
    // the tap position below depends on that layout.
    go->GetTransform()->SetParent(canvas->GetTransform(), false);
    Step();
    auto* menu = go->GetComponent<UIMenu>();
    ASSERT_TRUE(menu && menu->ToggleGroup);
    menu->Init(4, nullptr, 0, nullptr);

    // The 640 x 720 menu in the middle of the screen: its row of four 160-wide tabs on top.
    Tap({40 + 160 * 2 + 80, 640 + 360 - 36});
    // The tabs start at x = 40, so the third one covers 360 to 520 and the tap lands on its
    // middle, 440. The menu's top edge is at 640 + 360 = 1000, and y = 964 is 36 below it.
    EXPECT_EQ(menu->ToggleGroup->ToggleIndex, 2);
    EXPECT_TRUE(menu->Panels[2]->ActiveSelf());
    EXPECT_FALSE(menu->Panels[0]->ActiveSelf());
    EXPECT_TRUE(menu->ToggleGroup->Toggles()[2]->IsOn());
    EXPECT_FALSE(menu->ToggleGroup->Toggles()[0]->IsOn());
    for (const engine::LogEntry& e : log.Entries()) EXPECT_NE(e.type, engine::LogType::Error) << e.message;
}

}  // namespace
