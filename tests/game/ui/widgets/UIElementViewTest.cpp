/*
 * Checks the selection rules of a toggle list view and how list views find their list. A view is
 * registered first, which finds the list under its transform, then given its rules by Init, and a
 * few frames later the cells exist and can be clicked. A click goes from the cell's listener to
 * the view, which updates its selection and sets the toggles to match. The tests read both sides,
 * the view's selection and the toggles drawn.
 */
#include "game/ui/widgets/UIElementView.h"

#include <gtest/gtest.h>

#include "engine/Toggle.h"
#include "tests/game/ui/scroll/ScrollTestSupport.h"

namespace {

// The smallest concrete view: eight elements from the shared toggle cell. It adds no fields of its
// own, so there is nothing to inject.
class ChoiceView : public UIScrollToggleElementView {
public:
    using UIScrollToggleElementView::UIScrollToggleElementView;
    std::string GetElementPrefabResourcePath() override { return ToggleCellPath; }
    int ElementCount() override { return 8; }
    static void InjectFields(AutoUIInjectTable<ChoiceView>&) {}
};

class UIElementViewTest : public ScrollTest {
protected:
    // Each call makes a new list and a view on it, so the loops below begin every pass with
    // nothing selected.
    std::shared_ptr<ChoiceView> View() {
        auto* list = MakeList<UIToggleScrollViewContent>();
        auto view = std::make_shared<ChoiceView>(list->GetTransform(), PointerDelegate{});
        view->OnRegister();
        return view;
    }
    // Clicks element d the way its listener does.
    void Click(UIToggleScrollViewContent* list, int d) {
        // The cast gives null both for a missing element and for one of another type. The
        // assertion leaves only this helper; the calling test is marked as failed but goes on.
        auto* e = dynamic_cast<UIToggleContentElement*>(list->GetByDataIndex(d));
        ASSERT_NE(e, nullptr);
        engine::PointerEventData data;
        e->ClickToggle->OnClickDelegate.Invoke(e->GetSceneObject(), data);
    }
    // A player's tap on element d, in the order its components get it: the press, the toggle's
    // own flip, then the listener's click.
    void Tap(UIToggleScrollViewContent* list, int d) {
        auto* e = dynamic_cast<UIToggleContentElement*>(list->GetByDataIndex(d));
        ASSERT_NE(e, nullptr);
        engine::PointerEventData data;
        e->ClickToggle->OnPointerDown(data);
        e->Toggle->OnPointerClick(data);
        e->ClickToggle->OnClickDelegate.Invoke(e->GetSceneObject(), data);
    }
    // Also false when the element is missing, so a false result alone does not prove that a cell
    // is drawn switched off.
    bool On(UIToggleScrollViewContent* list, int d) {
        auto* e = dynamic_cast<UIToggleContentElement*>(list->GetByDataIndex(d));
        return e && e->Toggle && e->Toggle->IsOn();
    }
    int changed = 0;
};

TEST_F(UIElementViewTest, MultipleSelectionStopsAtItsMaximumButStillDeselects) {
    auto view = View();
    ASSERT_NE(view->UIToggleWrapContent(), nullptr);
    // Multiple selection with a maximum of 3.
    view->Init([this] { ++changed; }, false, -1, false, {}, 3, nullptr, false);
    EXPECT_EQ(changed, 1);  // once before any click
    Frames(3);
    auto* list = view->UIToggleWrapContent();
    for (int d : {0, 2, 5}) Click(list, d);
    EXPECT_EQ(*view->MultiSelected, (std::set<int>{0, 2, 5}));
    // A fourth choice is refused: the set stays as it was and no change is reported.
    Click(list, 6);
    EXPECT_EQ(*view->MultiSelected, (std::set<int>{0, 2, 5}));
    EXPECT_FALSE(On(list, 6));
    Click(list, 2);
    EXPECT_EQ(*view->MultiSelected, (std::set<int>{0, 5}));
    EXPECT_FALSE(On(list, 2));
    EXPECT_TRUE(On(list, 5));
    // One call from Init, three for selecting 0, 2 and 5, and one for deselecting 2. The refused
    // click on 6 adds none.
    EXPECT_EQ(changed, 5);
    EXPECT_FALSE(view->OnGetElementToggle(2));
    EXPECT_TRUE(view->OnGetElementToggle(5));
    // An index beyond the eight elements counts as not selected.
    EXPECT_FALSE(view->OnGetElementToggle(99));
}

TEST_F(UIElementViewTest, SingleSelectionKeepsOrEmptiesByItsPermission) {
    for (bool canEmpty : {false, true}) {
        SCOPED_TRACE(canEmpty);
        auto view = View();
        view->Init([this] { ++changed; }, true, -1, canEmpty, {}, 0, nullptr, false);
        Frames(3);
        auto* list = view->UIToggleWrapContent();
        Click(list, 3);
        EXPECT_EQ(view->SingleSelectedIndex(), 3);
        EXPECT_TRUE(On(list, 3));
        Click(list, 4);
        EXPECT_EQ(view->SingleSelectedIndex(), 4);
        EXPECT_FALSE(On(list, 3));
        Click(list, 4);  // the selected one again
        // -1 stands for no selection; it is reached only where an empty selection is permitted.
        EXPECT_EQ(view->SingleSelectedIndex(), canEmpty ? -1 : 4);
        // Goes through all the cells, so that a toggle left on beside the selected one would be
        // noticed.
        for (int d = 0; d < 8; ++d) EXPECT_EQ(On(list, d), !canEmpty && d == 4) << d;
    }
}

TEST_F(UIElementViewTest, CellsDrawEnabledAndTheRulesOutweighTheToggleOwnFlip) {
    for (bool single : {true, false}) {
        SCOPED_TRACE(single);
        auto view = View();
        view->Init({}, single, -1, false, {}, 1, nullptr, false);
        Frames(3);
        auto* list = view->UIToggleWrapContent();
        for (auto& ref : list->ActiveElements) {
            auto* e = dynamic_cast<UIToggleContentElement*>(ref.Get());
            ASSERT_TRUE(e && e->Toggle);
            EXPECT_TRUE(e->Toggle->IsInteractable());
        }
        Tap(list, 3);
        EXPECT_TRUE(On(list, 3));
        // Single: the selected one again, with no empty selection allowed; multiple: past the maximum.
        Tap(list, single ? 3 : 4);
        // The toggle's own flip had just switched 3 off in single mode, or 4 on in multiple mode.
        // The click that follows has to set both back to what the selection says.
        EXPECT_TRUE(On(list, 3));
        EXPECT_FALSE(On(list, 4));
        EXPECT_TRUE(view->OnGetElementToggle(3));
        // In single mode 5 takes over from 3. In multiple mode the tap deselects 3, so 5 is on
        // only in the single pass.
        Tap(list, single ? 5 : 3);
        EXPECT_EQ(On(list, 3), false);
        EXPECT_EQ(On(list, 5), single);
    }
}

TEST_F(UIElementViewTest, AConfirmPredicateCanRefuseAClick) {
    auto view = View();
    // The predicate gets the element's index and refuses only 1, so the selection stays at -1
    // until 2 is clicked.
    view->Init({}, true, -1, false, [](int d, bool) { return d != 1; }, 0, nullptr, false);
    Frames(3);
    Click(view->UIToggleWrapContent(), 1);
    EXPECT_EQ(view->SingleSelectedIndex(), -1);
    Click(view->UIToggleWrapContent(), 2);
    EXPECT_EQ(view->SingleSelectedIndex(), 2);
}

TEST_F(UIElementViewTest, OnlyTheMultiViewFindsAListUnderAnInactiveChild) {
    engine::SceneObject* root = engine::SceneObject::Create("Panel");
    engine::RectTransform::Ensure(root);
    auto* list = MakeList<UIMultiSmartScrollViewContent>();
    list->GetTransform()->SetParent(root->GetTransform(), false);
    // Both lists are switched off before the views register, as the search for the list happens in
    // OnRegister.
    list->GetSceneObject()->SetActive(false);
    auto* map = MakeList<UIMapScrollViewContent>();
    map->GetTransform()->SetParent(root->GetTransform(), false);
    map->GetSceneObject()->SetActive(false);

    UIScrollMultiElementView multi(root->GetTransform(), {});
    multi.OnRegister();
    UIScrollMapElementView mapView(root->GetTransform(), {});
    mapView.OnRegister();
    // The multi view's search includes inactive children, while the map view's search passes over
    // them and leaves its list unset.
    EXPECT_EQ(multi.UiMultiWrapContent.Get(), list);
    EXPECT_FALSE(mapView.UIMapWrapContent);
    mapView.SetScrollbarValue(1, 1);  // no list: nothing happens
}

}  // namespace
