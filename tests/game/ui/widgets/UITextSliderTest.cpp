/*
 * Drives three slider-like widgets, each instantiated from the template that ships with the game,
 * and checks what they show for given numbers. Each test copies a prefab into the test content,
 * loads and instantiates it, fetches the component, then calls its setters and reads the labels,
 * fills and active flags back. The second test must also load sprite rows and compute their index
 * before the bar can turn sprite ids into images. The text slider and box tests end by requiring
 * that nothing was logged as an error.
 */
#include "game/ui/widgets/UITextSlider.h"

#include <gtest/gtest.h>

#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Texture.h"
#include "engine/Template.h"
#include "game/assets/loaders/RSpriteLoader.h"
#include "game/data/tables/TableTemplates.h"
#include "game/ui/widgets/UIBoxProgress.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"
#include "tests/game/data/TableTestSupport.h"

namespace {

class UITextSliderTest : public LoaderTest {
protected:
    // A copy of a shipped widget template.
    engine::SceneObject* Shipped(const std::string& name) {
        // The two calls below need different forms of this path: the copy names the file with its
        // .prefab extension, while the resource load takes the path without it. The copy has to
        // come first, or there is nothing to load.
        std::string path = "Prefabs/UIs/Widgets/" + name;
        CopyContent(path + ".prefab");
        auto prefab = engine::Resources::Load<engine::Template>(path);
        EXPECT_TRUE(prefab) << path;
        // A failed load is recorded as a failure here and returned as null, so each test checks
        // the pointer before it asks for components.
        return prefab ? engine::SceneObject::Instantiate(prefab->Root()) : nullptr;
    }
};

TEST_F(UITextSliderTest, ShowsTheValueItsPercentAndThePreviousBar) {
    engine::SceneObject* go = Shipped("UITextSlider");
    ASSERT_NE(go, nullptr);
    auto* slider = go->GetComponent<UITextSlider>();
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->_percentRect && slider->_percentValueRect && slider->_pre && slider->_max && slider->fillRect);
    EXPECT_NE(slider->_pre->GetSceneObject(), slider->_max.Get());
    EXPECT_EQ(slider->_pre->GetSceneObject()->GetTransform()->Parent(), go->GetTransform()) << "refs point into the copy";
    // Read from the copy itself, so the bar widths expected below are fractions of the real
    // template size and not fixed numbers.
    const float width = dynamic_cast<engine::RectTransform*>(go->GetTransform())->GetRect().width;

    // 30 of 120 is 0.25, which must appear in four places: the text, the percent, the value and
    // the right anchor of the fill.
    slider->SetValue(30, 120, 0, true);
    EXPECT_EQ(slider->_percentValueRect->text(), "30/120");
    EXPECT_EQ(slider->_percentRect->text(), "25%");
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_FLOAT_EQ(slider->fillRect->AnchorMax().x, 0.25f);
    EXPECT_FALSE(slider->_max->ActiveSelf());

    // A third argument above the current value takes over the text and the previous bar, 45 / 120
    // = 0.375 of the width, while the slider's own value stays at 30 / 120.
    slider->SetValue(30, 120, 45, true);
    EXPECT_EQ(slider->_percentValueRect->text(), "45/120");
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_FLOAT_EQ(slider->_pre->GetRect().width, width * 0.375f);
    // 500 / 120 is above 1, so the bar width is held at the full slider, and the string given last
    // replaces the "current/maximum" text.
    slider->SetValue(30, 120, 500, true, std::string("full"));
    EXPECT_EQ(slider->_percentValueRect->text(), "full");
    EXPECT_FLOAT_EQ(slider->_pre->GetRect().width, width) << "the previous bar never passes the slider";

    // A maximum of 0 gives the value 0 instead of a division by zero. With these arguments the
    // _max object is shown and both labels are hidden, the reverse of the first call.
    slider->SetValue(5, 0, 0, false);
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_TRUE(slider->_max->ActiveSelf());
    EXPECT_FALSE(slider->_percentRect->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(slider->_percentValueRect->GetSceneObject()->ActiveSelf());

    // A whole-number slider reads back its nearest integer, ties to even.
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    // 2.5 and 3.5 both lie halfway between integers. Rounding halves up would give 3 and 4, so the
    // expected 2 and 4 single out rounding to even.
    slider->SetValue(2.5f);
    EXPECT_EQ(slider->value(), 2.0f);
    slider->SetValue(3.5f);
    EXPECT_EQ(slider->value(), 4.0f);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << testing::PrintToString(log.Messages());
}

TEST_F(UITextSliderTest, TheSectionBarEndsOnTheFirstSectionItDoesNotFillPast) {
    CopyContent("UI/Atlases/Common/Icons.png");
    CopyContent("UI/Atlases/Common/Icons.atlas.json");
    DataPacker::Rows rows;
    // Makes the rows {0, S0}, {1, S1} and {2, S2}, all naming the same icon sheet; the ids are
    // what the sprite list further down refers to.
    for (int id = 0; id < 3; ++id) rows.push_back({std::to_string(id), "S" + std::to_string(id), "Common/Icons.png"});
    LoadTables(HubData(), {{"sprite", rows}});
    TableTemplateSprite::CalcSpriteIndex();

    engine::SceneObject* go = Shipped("UIMultiTextSlider");
    ASSERT_NE(go, nullptr);
    auto* bar = go->GetComponent<UIMultiTextSlider>();
    ASSERT_TRUE(bar && bar->_down && bar->_up && bar->_percentRect && bar->_percentValueRect);

    const std::vector<std::int64_t> sections{100, 100, 100};
    const std::vector<int> sprites{0, 1, 2};
    // 250 fills sections 0 and 1 and leaves 50 for section 2. The lower image therefore shows
    // section 1 full with its sprite, and the upper one shows section 2 at 50 / 100 with its own.
    bar->SetValue(250, sections, &sprites);
    EXPECT_TRUE(bar->_up->GetSceneObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(bar->_down->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(bar->_up->FillAmount(), 0.5f);
    ASSERT_TRUE(bar->_down->GetSprite() && bar->_up->GetSprite());
    EXPECT_EQ(bar->_down->GetSprite()->Name(), "Icon_140_Heart");  // sprite 1
    EXPECT_EQ(bar->_up->GetSprite()->Name(), "Icon_140_Undo");     // sprite 2
    EXPECT_EQ(bar->_percentValueRect->text(), "50/100");
    EXPECT_EQ(bar->_percentRect->text(), "50%");

    // Inside the first section only the lower image fills; a value past every section stays full.
    struct Case { std::int64_t current; bool upShown; float downFill; float upFill; const char* value; const char* percent; };
    // At exactly 100 the first section is full but not passed, so the upper image stays hidden. At
    // 400 the last section is left with 400 - 200 = 200: the text and percent go on to 200/100 and
    // 200%, while the fill stops at 1.
    for (const Case& c : {Case{40, false, 0.4f, 0.0f, "40/100", "40%"}, Case{100, false, 1.0f, 0.0f, "100/100", "100%"},
                          Case{400, true, 1.0f, 1.0f, "200/100", "200%"}}) {
        // The upper fill still holds 0.5 from the call above, and the cases that hide the upper
        // image expect 0, so it is cleared before each case.
        bar->_up->SetFillAmount(0);
        bar->SetValue(c.current, sections);
        EXPECT_EQ(bar->_up->GetSceneObject()->ActiveSelf(), c.upShown) << c.current;
        EXPECT_FLOAT_EQ(bar->_down->FillAmount(), c.downFill) << c.current;
        EXPECT_FLOAT_EQ(bar->_up->FillAmount(), c.upFill) << c.current;
        EXPECT_EQ(bar->_percentValueRect->text(), c.value) << c.current;
        EXPECT_EQ(bar->_percentRect->text(), c.percent) << c.current;
    }
    bar->SetValue(10, {3});
    EXPECT_EQ(bar->_percentRect->text(), "333.33334%") << "a single-precision percent in its default form";
    bar->SetValue(10, {0});
    EXPECT_EQ(bar->_percentRect->text(), "0%") << "a zero section gives 0";
    bar->SetValue(10, {});
    EXPECT_EQ(bar->_percentRect->text(), "0%") << "no sections changes nothing";
}

TEST_F(UITextSliderTest, BoxRecordsTakeTheLargestRequirementAsTheirTotal) {
    std::vector<UIBoxProgress::BoxOpenData> boxes{{10, false, false, ""}, {30, true, false, ""}, {20, false, true, ""}};
    // The list wins over the total passed in: 25 is given, but the largest requirement is 30, so
    // both MaxRequirement and Total become 30.
    UIBoxProgress::BoxProgressData data(&boxes, 12, 25);
    EXPECT_EQ(data.MaxRequirement, 30);
    EXPECT_EQ(data.Total, 30);
    EXPECT_EQ(data.BoxesOpenData.size(), 3u);
    EXPECT_TRUE(boxes[0].CanOpen(12));
    EXPECT_FALSE(boxes[1].CanOpen(40));  // already opened
    EXPECT_FALSE(boxes[2].CanOpen(19));
    // Without a list both numbers fall to 0, even though 12 and 25 were passed.
    UIBoxProgress::BoxProgressData none(nullptr, 12, 25);
    EXPECT_EQ(none.Total, 0);
    EXPECT_EQ(none.Current, 0);
    // A negative total is raised to 0, so the progress never gets a negative divisor from here.
    EXPECT_EQ(UIBoxProgress::BoxProgressData(3, -4).Total, 0);

    engine::SceneObject* go = Shipped("UIBoxProgress");
    ASSERT_NE(go, nullptr);
    auto* bar = go->GetComponent<UIBoxProgress>();
    ASSERT_TRUE(bar && bar->Progress && bar->BoxPanel);
    bar->Init(data);
    // 12 of the corrected total 30 is 0.4; with the 25 that was passed in it would have been 0.48.
    EXPECT_FLOAT_EQ(bar->Progress->Value(), 0.4f);
    // A total of 0 must give an empty bar, with no division by it.
    bar->Init(UIBoxProgress::BoxProgressData(5, 0));
    EXPECT_EQ(bar->Progress->Value(), 0.0f);
    EXPECT_EQ(UIBoxProgress::GetBoxSpriteId(data, 0), -1);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << testing::PrintToString(log.Messages());
}

}  // namespace
