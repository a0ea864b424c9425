/*
 * Builds a notice bar by hand and checks that the injection fills the view's fields from the
 * children. The bar and its children must exist before the view is attached, because the binding
 * looks them up by name. The images and texts are compared by address, so each field has to hold
 * the very component placed on its child.
 */
#include "game/ui/widgets/TopNoticeElementView.h"

#include <gtest/gtest.h>

#include "engine/Template.h"
#include "tests/support/TestWorld.h"

namespace {

class TopNoticeElementViewTest : public WorldTest {};

}  // namespace

TEST_F(TopNoticeElementViewTest, ItsWidgetsComeFromTheChildrenNamedLikeThem) {
    engine::SceneObject* bar = engine::SceneObject::Create("TopNotice");
    auto child = [bar](const char* name) {
        engine::SceneObject* go = engine::SceneObject::Create(name);
        go->GetTransform()->SetParent(bar->GetTransform(), false);
        return go;
    };
    auto* icon = child("img_icon")->AddComponent<engine::Image>();
    auto* border = child("img_border")->AddComponent<engine::Image>();
    auto* camp = child("img_zhenYing")->AddComponent<engine::Image>();
    auto* name = child("txt_name")->AddComponent<engine::Text>();
    auto* vip = child("txt_vip")->AddComponent<engine::Text>();
    auto* content = child("txt_content")->AddComponent<engine::Text>();
    // This child gets no component, unlike the ones above, so the binding has to supply the
    // listener.
    child("JionButton");

    auto* view = AutoInjectUI::TouchAutoInjectUI<TopNoticeElementView>(bar);
    ASSERT_NE(view, nullptr);
    // A field and its child share one spelling; renaming either alone would leave the field
    // unbound.
    EXPECT_EQ(view->img_icon.Get(), icon);
    EXPECT_EQ(view->img_border.Get(), border);
    EXPECT_EQ(view->img_zhenYing.Get(), camp);
    EXPECT_EQ(view->txt_name.Get(), name);
    EXPECT_EQ(view->txt_vip.Get(), vip);
    EXPECT_EQ(view->txt_content.Get(), content);
    // The button's listener is added when the child has none.
    ASSERT_TRUE(view->JionButton);
    EXPECT_EQ(view->JionButton->GetSceneObject()->Name(), "JionButton");
    view->InitUiInfo("welcome");
    EXPECT_EQ(content->text(), "");
}
