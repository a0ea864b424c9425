/*
 * Checks how the count selectors limit a chosen number and how the small one displays it. The
 * small selector is loaded from its template, bound to its children and stepped once before use,
 * while the big one is a bare component with no widgets. Init sets the limits, and the later
 * counts are judged against them.
 */
#include "game/ui/widgets/UICountSelector.h"

#include <gtest/gtest.h>

#include "engine/Resources.h"
#include "engine/Template.h"
#include "game/core/StringUtils.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"

namespace {

class UICountSelectorTest : public LoaderTest {
protected:
    // The shipped template, started.
    UICountSelector* Shipped() {
        CopyContent("Prefabs/UIs/Widgets/UICountSelector.prefab");
        auto prefab = engine::Resources::Load<engine::Template>("Prefabs/UIs/Widgets/UICountSelector");
        EXPECT_TRUE(prefab);
        // EXPECT_TRUE does not leave the function, and ASSERT_TRUE cannot be used in one that
        // returns a value. The null is passed on for the caller to check.
        if (!prefab) return nullptr;
        engine::SceneObject* go = engine::SceneObject::Instantiate(prefab->Root());
        auto* selector = AutoInjectUI::TouchAutoInjectUI<UICountSelector>(go);
        // A widget that ships on its template is kept as it is, so its children are bound here.
        AutoUIInjectFactory::Instance()->GetUIInject(selector);
        Runtime().Step(0.02f);
        return selector;
    }
    void Click(EventTriggerListener* button) {
        engine::PointerEventData data;
        // Calls the handlers directly, so neither hit testing nor tap timing plays a part.
        button->OnClickDelegate.Invoke(button->GetSceneObject(), data);
    }
};

TEST_F(UICountSelectorTest, StepsAreClampedBetweenTheDefaultAndTheMaximum) {
    UICountSelector* s = Shipped();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->IncreaseBig && s->DecreaseBig && s->IncreaseSmall && s->DecreaseSmall && s->Value);
    int heard = 0;
    // The maximum is 20 and the default 5. Init itself reports the change once.
    s->Init(20, 5, [&] { ++heard; }, true, 0);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(s->Value->text(), "5/20");

    struct Case { int from; EventTriggerListener* button; int expected; };
    for (const Case& c : {Case{3, s->DecreaseBig.Get(), 5}, Case{15, s->IncreaseBig.Get(), 20},
                          Case{20, s->IncreaseSmall.Get(), 20}, Case{1, s->DecreaseSmall.Get(), 5},
                          Case{7, s->IncreaseSmall.Get(), 8}}) {
        // Sets the start value before each click. From 3, a decrease lands on the lower limit 5;
        // from 15, the big increase reaches 20; from 7, the small one gives 8.
        s->SetCurrentCount(c.from);
        Click(c.button);
        EXPECT_EQ(s->CurrentCount(), c.expected) << "from " << c.from;
    }
    EXPECT_EQ(s->Value->text(), "8/20");

    s->Init(0, 3, {}, false, 4);
    s->SetCurrentCount(9);
    EXPECT_EQ(s->CurrentCount(), 1);  // a maximum of 0 still leaves one
    s->Init(10, 3, {}, false, 4);
    // This form shows the count without the maximum. With 4 as the last argument, 3 is drawn white
    // and 4 already red.
    EXPECT_EQ(s->Value->text(), StringUtils::FormatColor("3", "#FFFFFF"));
    s->SetCurrentCount(4);
    EXPECT_EQ(s->Value->text(), StringUtils::FormatColor("4", "#FF0000"));
}

TEST_F(UICountSelectorTest, TheBigChooserCapsItsChangeAtFifty) {
    engine::SceneObject* go = engine::SceneObject::Create("Big");
    auto* s = go->AddComponent<UICountSelectorBig>();
    s->Init(100, 80, 10, {});
    s->SetCurrentCount(70);
    // The cap of 50 applies although Init was given 100 and 80.
    EXPECT_EQ(s->CurrentCount(), 50);
    s->SetCurrentCount(0);
    EXPECT_EQ(s->CurrentCount(), 1);
    // With 0 as the first argument the upper cap is gone, so 500 is accepted as it is.
    s->Init(0, 80, 10, {});
    s->SetCurrentCount(500);
    EXPECT_EQ(s->CurrentCount(), 500);
}

}  // namespace
