/*
 * Runs the layout, sorting, clipping and tinting helpers on small trees of UI elements whose sizes
 * let the results be worked out by hand. Each test builds its elements through the fixture, and
 * the tests that need a screen area put them under a canvas that covers it. Helpers are often
 * called several times on one tree, so later expectations start from the positions, orders or
 * colours that earlier calls left behind. Some calls pass null and have no check of their own:
 * they pass by returning.
 */
#include "game/core/RectTransformHelper.h"

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Mask.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ScrollRect.h"
#include "game/core/ImageHelper.h"
#include "game/core/PathUtils.h"
#include "game/core/RuleOutHelper.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/device/ScreenDevice.h"
#include "game/ui/effects/SortingLayerComponent.h"
#include "tests/support/MathNear.h"
#include "tests/support/MemoryFont.h"
#include "tests/support/TestWorld.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using H = RectTransformHelper::HorizontalAnchorType;
using V = RectTransformHelper::VerticalAnchorType;

namespace {

class RectTransformHelperTest : public WorldTest {
protected:
    // An overlay canvas over the 720 x 1280 screen: one unit a pixel, centred on (360, 640).
    engine::Canvas* MakeCanvas() {
        engine::Canvas* canvas = SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
        canvas->Fit();
        return canvas;
    }
    // Attaches the element before setting size and position, so both values hold relative to that
    // parent. A null parent leaves it as a root.
    RectTransform* Element(const char* name, engine::Transform* parent, Vector2 size, Vector2 anchored = {}) {
        RectTransform* r = SceneObject::Create(name)->AddComponent<RectTransform>();
        r->SetParent(parent, false);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(anchored);
        return r;
    }
};

TEST_F(RectTransformHelperTest, SetAnchorByNamedEdges) {
    struct Case { H h; V v; Vector2 min, max, pivot; };
    // For a named edge both anchors and the pivot share one value, 0, 0.5 or 1. Stretch is
    // different: the anchors spread from 0 to 1 while the pivot goes to the middle.
    const Case cases[] = {
        {H::Right, V::Bottom, {1, 0}, {1, 0}, {1, 0}},
        {H::Left, V::Top, {0, 1}, {0, 1}, {0, 1}},
        {H::Center, V::Middle, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {H::Stretch, V::Stretch, {0, 0}, {1, 1}, {0.5f, 0.5f}},
        // A value outside the enum keeps that axis.
        {static_cast<H>(7), V::Top, {0.2f, 1}, {0.3f, 1}, {0.4f, 1}},
        {H::Left, static_cast<V>(7), {0, 0.2f}, {0, 0.3f}, {0, 0.4f}},
    };
    for (const Case& c : cases) {
        RectTransform* r = Element("E", nullptr, {10, 10});
        // The start values differ from each other and from those a named edge sets, so an axis
        // that was left alone can be told apart.
        r->SetLayout({0.2f, 0.2f}, {0.3f, 0.3f}, {0.4f, 0.4f}, {10, 10}, {});
        RectTransformHelper::SetAnchor(r, c.h, c.v);
        EXPECT_TRUE(Near(r->AnchorMin(), c.min));
        EXPECT_TRUE(Near(r->AnchorMax(), c.max));
        EXPECT_TRUE(Near(r->Pivot(), c.pivot));
    }
}

TEST_F(RectTransformHelperTest, SizesCentresOffsetsAndClones) {
    RectTransform* parent = Element("Parent", nullptr, {400, 300});
    RectTransform* r = Element("Item", parent->GetTransform(), {100, 40}, {10, 20});
    // A pivot at the top left makes the anchored position differ from the centre, which the next
    // checks rely on.
    r->SetPivot({0, 1});
    RectTransformHelper::SetHight(r, 50, 5, 7);
    RectTransformHelper::SetRectTransformWight(r, 80, 4);
    // The extra amounts are added to the size: 80 + 4 = 84 wide and 50 + 5 + 7 = 62 high.
    EXPECT_TRUE(Near(r->SizeDelta(), {84, 62}));
    // From the top left pivot the centre lies half a width to the right and half a height down.
    EXPECT_TRUE(Near(RectTransformHelper::GetCentrePoint(r), {10 + 42, 20 - 31}));
    // The offset leads from the named edge to the centre, so opposite edges differ only in sign.
    // Stretch and middle add nothing on their axis.
    EXPECT_TRUE(Near(RectTransformHelper::GetRectOffset(H::Left, V::Top, r->GetRect()), {42, -31}));
    EXPECT_TRUE(Near(RectTransformHelper::GetRectOffset(H::Right, V::Bottom, r->GetRect()), {-42, 31}));
    EXPECT_TRUE(Near(RectTransformHelper::GetRectOffset(H::Stretch, V::Middle, r->GetRect()), {0, 0}));

    RectTransform* copy = RectTransformHelper::Clone(r);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetSceneObject()->Name(), "Item");
    // The copy keeps name and layout but has no parent; the caller has to attach it.
    EXPECT_EQ(copy->Parent(), nullptr);
    EXPECT_TRUE(Near(copy->Pivot(), r->Pivot()));
    EXPECT_TRUE(Near(copy->SizeDelta(), r->SizeDelta()));
    EXPECT_TRUE(Near(copy->AnchoredPosition(), r->AnchoredPosition()));
    EXPECT_TRUE(Near(copy->OffsetMin(), r->OffsetMin()));
    EXPECT_EQ(RectTransformHelper::Clone(nullptr), nullptr);

    RectTransformHelper::FullScreenAsParent(r);
    EXPECT_TRUE(Near(r->AnchorMin(), {0, 0}));
    EXPECT_TRUE(Near(r->AnchorMax(), {1, 1}));
    EXPECT_TRUE(Near(r->OffsetMin(), {0, 0}));
    EXPECT_TRUE(Near(r->OffsetMax(), {0, 0}));
    // With the anchors on the parent's corners and no offsets, the old width of 84 gives way to
    // the parent's 400.
    EXPECT_FLOAT_EQ(r->GetRect().width, 400);
    RectTransformHelper::FullScreenAsParent(nullptr);
}

TEST_F(RectTransformHelperTest, StacksChildrenVerticallyByTheirHeights) {
    RectTransform* panel = Element("Panel", nullptr, {300, 0});
    Element("A", panel->GetTransform(), {100, 40}, {7, 7});
    // Its height of 999 would stand out in each later position if the inactive child were counted
    // by mistake.
    Element("Off", panel->GetTransform(), {100, 999})->GetSceneObject()->SetActive(false);
    RectTransform* b = Element("B", panel->GetTransform(), {100, 60});
    RectTransform* c = Element("C", panel->GetTransform(), {100, 50});
    auto* a = dynamic_cast<RectTransform*>(panel->GetChild(0));

    // Downwards with a gap of 10 and 5 at both ends: A starts at -5, B at -5 - 40 - 10 = -55 and C
    // at -55 - 60 - 10 = -125. The panel becomes 5 + 40 + 10 + 60 + 10 + 50 + 5 = 180 high and
    // keeps its width. A's earlier position (7, 7) is overwritten.
    RectTransformHelper::SortChildrenPositionVertically(panel, true, 10, 0, 5, 5, true);
    EXPECT_TRUE(Near(a->AnchoredPosition(), {0, -5}));
    EXPECT_TRUE(Near(b->AnchoredPosition(), {0, -55}));
    EXPECT_TRUE(Near(c->AnchoredPosition(), {0, -125}));
    EXPECT_TRUE(Near(panel->SizeDelta(), {300, 180}));

    // Upwards with a horizontal step, the inactive child counted.
    RectTransformHelper::SortChildrenPositionVertically(panel, false, 0, 3, 0, 0, false);
    // The horizontal step is applied before the first child is placed, so A stands at 3 and not at
    // 0.
    EXPECT_TRUE(Near(a->AnchoredPosition(), {3, 0}));
    EXPECT_TRUE(Near(dynamic_cast<RectTransform*>(panel->GetChild(1))->AnchoredPosition(), {6, 40}));
    EXPECT_TRUE(Near(b->AnchoredPosition(), {9, 1039}));
    EXPECT_FLOAT_EQ(panel->SizeDelta().y, 40 + 999 + 60 + 50);

    // The list form walks from the last entry (c, now at (12, 1099)), steps by the previous
    // height only and resizes nothing.
    EXPECT_TRUE(Near(c->AnchoredPosition(), {12, 1099}));
    // The null entry is skipped. From c's own place the walk adds the step of 1 and takes off the
    // offset of 5 once, giving (13, 1094); after that only the heights 50 and 60 count. Both
    // values of 99 have no effect in this form.
    RectTransformHelper::SortChildrenListPositionVertically(true, {a, nullptr, b, c}, 99, 1, 5, 99);
    EXPECT_TRUE(Near(c->AnchoredPosition(), {13, 1094}));
    EXPECT_TRUE(Near(b->AnchoredPosition(), {14, 1094 - 50}));
    EXPECT_TRUE(Near(a->AnchoredPosition(), {15, 1044 - 60}));
    EXPECT_FLOAT_EQ(panel->SizeDelta().y, 40 + 999 + 60 + 50);
}

TEST_F(RectTransformHelperTest, AScrollViewIsStackedByItsContent) {
    RectTransform* panel = Element("Panel", nullptr, {300, 0});
    RectTransform* view = Element("List", panel->GetTransform(), {200, 100});
    RectTransform* content = Element("Content", view->GetTransform(), {150, 400});
    // This link makes the helper measure the content, 150 x 400, in place of the 200 x 100 view.
    view->GetSceneObject()->AddComponent<engine::ScrollRect>()->content = content;
    RectTransform* after = Element("After", panel->GetTransform(), {100, 20});
    RectTransformHelper::SortChildrenPositionVertically(panel, true, 0, 0, 0, 0, true);
    EXPECT_TRUE(Near(after->AnchoredPosition(), {0, -400}));
    // 400 of content plus 20 for the element after it.
    EXPECT_FLOAT_EQ(panel->SizeDelta().y, 420);
    RectTransformHelper::SortChildrenPositionHorizontally(panel, false, 0, 0);
    EXPECT_TRUE(Near(after->AnchoredPosition(), {150, 0}));
    // The content's width of 150 plus 100, not the view's 200 plus 100.
    EXPECT_FLOAT_EQ(panel->SizeDelta().x, 250);
}

TEST_F(RectTransformHelperTest, StacksChildrenHorizontallyByTheirWidths) {
    RectTransform* panel = Element("Panel", nullptr, {0, 80});
    RectTransform* a = Element("A", panel->GetTransform(), {40, 10}, {9, 9});
    RectTransform* b = Element("B", panel->GetTransform(), {60, 10});
    RectTransform* c = Element("C", panel->GetTransform(), {50, 10});
    // B starts at 40 + 10 = 50 and C at 50 + 60 + 10 = 120, and the panel ends at 120 + 50 = 170
    // with no gap after the last child. Unlike in the vertical form, the cross step starts with
    // the second child, so A stays at 0.
    RectTransformHelper::SortChildrenPositionHorizontally(panel, false, 10, 2);
    EXPECT_TRUE(Near(a->AnchoredPosition(), {0, 0}));
    EXPECT_TRUE(Near(b->AnchoredPosition(), {50, 2}));
    EXPECT_TRUE(Near(c->AnchoredPosition(), {120, 4}));
    EXPECT_TRUE(Near(panel->SizeDelta(), {170, 80}));
    // The flag mirrors the direction: the same distances now run to the left.
    RectTransformHelper::SortChildrenPositionHorizontally(panel, true, 10, 0);
    EXPECT_TRUE(Near(c->AnchoredPosition(), {-120, 0}));
}

TEST_F(RectTransformHelperTest, KeepsAnElementInsideTheCanvas) {
    engine::Canvas* canvas = MakeCanvas();
    // The canvas reaches 360 x 640 from its centre and the element 50 each way, so the centre may
    // lie within 310 across and 590 up or down. This one does and must not be moved.
    RectTransform* inside = Element("Inside", canvas->GetTransform(), {100, 100}, {300, -500});
    RectTransformHelper::MoveInsideToArea(inside, canvas);
    EXPECT_TRUE(Near(inside->AnchoredPosition(), {300, -500}));

    RectTransform* over = Element("Over", canvas->GetTransform(), {100, 100}, {340, 0});
    RectTransformHelper::MoveInsideToArea(over, canvas);
    EXPECT_TRUE(Near(over->AnchoredPosition(), {310, 0}));

    RectTransform* corner = Element("Corner", canvas->GetTransform(), {100, 100}, {-400, -650});
    RectTransformHelper::MoveInsideToArea(corner, canvas);
    // Both axes are pulled back independently, each to its own limit.
    EXPECT_TRUE(Near(corner->AnchoredPosition(), {-310, -590}));
    RectTransformHelper::MoveInsideToArea(nullptr, canvas);
    RectTransformHelper::MoveInsideToArea(corner, nullptr);
}

TEST_F(RectTransformHelperTest, PlacesATooltipOnTheRoomierSideOfItsTarget) {
    engine::Canvas* canvas = MakeCanvas();
    RectTransform* target = Element("Target", canvas->GetTransform(), {100, 40}, {-200, -300});
    RectTransform* tip = Element("Tip", canvas->GetTransform(), {200, 80});
    // Target left of and below the centre: the tip's left meets its right, the tip's bottom its top.
    RectTransformHelper::AutoAlignInsideOfCanvas(tip, target, canvas);
    EXPECT_TRUE(Near(tip->AnchoredPosition(), {-200 + 50 + 100, -300 + 20 + 40}));

    target->SetAnchoredPosition({300, 600});
    RectTransformHelper::AutoAlignInsideOfCanvas(tip, target, canvas);
    // Right edge meets the target's left, top meets its bottom; then back inside: x stays.
    EXPECT_TRUE(Near(tip->AnchoredPosition(), {300 - 50 - 100, 600 - 20 - 40}));

    // Lines up the two named points, here top centre on top centre. It does not pull the tip back
    // inside: at x = 300 its right edge is at 400, past the canvas edge at 360.
    RectTransformHelper::AnchorTo(tip, H::Center, V::Top, target, H::Center, V::Top, canvas);
    EXPECT_TRUE(Near(tip->AnchoredPosition(), {300, 600 - 40 + 20}));
}

TEST_F(RectTransformHelperTest, FollowsAModelOnScreen) {
    auto* camera = SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->fieldOfView = 90;
    RectTransform* parent = Element("Parent", nullptr, {720, 1280});
    RectTransform* label = Element("Label", parent->GetTransform(), {10, 10}, {359, 640});
    engine::Transform* model = SceneObject::Create("Model")->GetTransform();

    // The head offset of the config, scaled by the screen: 0.5 x 2 raises the model by 1.
    ManagerMediator::ConfigManager()->ClientGameConfig = std::make_shared<ClientGameConfig>();
    ManagerMediator::ConfigManager()->ClientGameConfig->ModelHeadHeightOffset = 0.5f;
    // The scale multiplies the configured head offset, so both must be set before the first call.
    ManagerMediator::ScreenDevice()->ScreenScale = 2;
    model->SetPosition({0, -1, 10});
    RectTransformHelper::Follow(label, parent, camera, model, {2, 2});  // raised to the centre
    EXPECT_TRUE(label->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(Near(label->AnchoredPosition(), {359, 640}));  // within the ignore offset
    // The label is 1 away from its goal. That is under the limit of 2 used before, so it stayed,
    // but over 0.5, so now it moves.
    RectTransformHelper::Follow(label, parent, camera, model, {0.5f, 0.5f});
    EXPECT_TRUE(Near(label->AnchoredPosition(), {360, 640}));

    ManagerMediator::ConfigManager()->ClientGameConfig->ModelHeadHeightOffset = 0;
    // Behind the camera there is no screen position, so the label is switched off. The next call
    // with the model in front must switch it on again by itself.
    model->SetPosition({0, 0, -10});
    RectTransformHelper::Follow(label, parent, camera, model, {2, 2});
    EXPECT_FALSE(label->GetSceneObject()->ActiveSelf());
    model->SetPosition({0, 0, 10});
    RectTransformHelper::Follow(label, parent, camera, model, {2, 2});
    EXPECT_TRUE(label->GetSceneObject()->ActiveSelf());
    // Losing the model hides the label in the same way, without an error.
    RectTransformHelper::Follow(label, parent, camera, nullptr, {2, 2});
    EXPECT_FALSE(label->GetSceneObject()->ActiveSelf());
}

TEST_F(RectTransformHelperTest, OrderInLayerComesFromTheCanvasItSortsWith) {
    engine::Canvas* root = MakeCanvas();
    root->sortingOrder = 4;
    RectTransform* panel = Element("Panel", root->GetTransform(), {10, 10});
    engine::Canvas* nested = panel->GetSceneObject()->AddComponent<engine::Canvas>();
    nested->sortingOrder = 9;
    RectTransform* item = Element("Item", panel->GetTransform(), {10, 10});
    // A nested canvas that does not override sorting is passed over, so the root's order 4 counts
    // and not 9.
    EXPECT_EQ(RectTransformHelper::GetOrderInLayer(item), 4);
    nested->overrideSorting = true;
    EXPECT_EQ(RectTransformHelper::GetOrderInLayer(item), 9);

    RectTransform* loose = Element("Loose", nullptr, {10, 10});
    // Without a canvas above it the element gets order 0, and the error names it.
    EXPECT_EQ(RectTransformHelper::GetOrderInLayer(loose), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Is not a ui because don't has a parent with canvas Loose"), 1);
}

TEST_F(RectTransformHelperTest, SortingChangesOnlyWhenItDiffers) {
    engine::Canvas* root = MakeCanvas();
    root->sortingLayerName = "UIForeground";
    RectTransform* screen = Element("Screen", root->GetTransform(), {10, 10});
    RectTransformHelper::SetSortingLayerType(screen, SortingLayerType::UIForeground);
    RectTransformHelper::SetOrderInLayer(screen, 0);
    // Both values already match what the canvas gives, so no component is added. One is needed
    // only once a value differs.
    EXPECT_EQ(screen->GetSceneObject()->GetComponent<SortingLayerComponent>(), nullptr);

    RectTransformHelper::SetSortingLayerType(screen, SortingLayerType::UITop);
    EXPECT_EQ(RectTransformHelper::GetSortingLayerType(screen), SortingLayerType::UITop);
    RectTransformHelper::SetOrderInLayer(screen, 4);
    EXPECT_EQ(RectTransformHelper::GetOrderInLayer(screen), 4);
    // Changing the order must not throw away the layer that was set before it.
    EXPECT_EQ(RectTransformHelper::GetSortingLayerType(screen), SortingLayerType::UITop);
    RectTransformHelper::TopOfModelOnUI(screen);
    // Brings the order down from 4 to 2, so the call does not simply raise the element.
    EXPECT_EQ(RectTransformHelper::GetOrderInLayer(screen), 2);

    RectTransform* loose = Element("Loose", nullptr, {10, 10});
    EXPECT_EQ(RectTransformHelper::GetSortingLayerType(loose), SortingLayerType::Default);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Is not a ui because don't has a parent with canvas Loose"), 1);
    RectTransformHelper::SetSortingLayerType(nullptr, SortingLayerType::UITop);
    RectTransformHelper::TopOfModelOnUI(nullptr);
}

TEST_F(RectTransformHelperTest, ClipsTheParticlesOfAScrollViewToItsMask) {
    engine::Canvas* root = MakeCanvas();
    RectTransform* view = Element("View", root->GetTransform(), {200, 100}, {50, 0});
    view->GetSceneObject()->AddComponent<engine::Mask>();
    RectTransform* item = Element("Item", view->GetTransform(), {20, 20});
    auto addEffect = [&](const char* name) {
        auto* go = SceneObject::Create(name);
        go->GetTransform()->SetParent(item->GetTransform(), false);
        auto* particles = go->AddComponent<engine::ParticleSystem>();
        // Each effect gets a material of its own, so a keyword set for one cannot show up on the
        // other.
        particles->GetRenderer()->SetSharedMaterial(std::make_shared<engine::Material>("Fx", nullptr));
        return particles->GetRenderer();
    };
    engine::Renderer* clipped = addEffect("Sparkle");
    engine::Renderer* kept = addEffect("Glow");
    // This component on the effect's own object exempts its renderer from clipping.
    kept->GetSceneObject()->AddComponent<RuleOutHelper>();

    RectTransformHelper::SetElementMask(item->GetSceneObject(), false);
    EXPECT_FALSE(clipped->SharedMaterial()->IsKeywordEnabled("CUT_BOOL"));
    RectTransformHelper::SetElementMask(item->GetSceneObject(), true);
    // Read after the call, so the check sees the material the renderer uses now.
    std::shared_ptr<engine::Material> m = clipped->SharedMaterial();
    EXPECT_TRUE(m->IsKeywordEnabled("CUT_BOOL"));
    // The mask's world corners: centred at (410, 640), 200 x 100.
    EXPECT_FLOAT_EQ(m->GetFloat("_MinX"), 310);
    EXPECT_FLOAT_EQ(m->GetFloat("_MinY"), 590);
    EXPECT_FLOAT_EQ(m->GetFloat("_MaxX"), 510);
    EXPECT_FLOAT_EQ(m->GetFloat("_MaxY"), 690);
    EXPECT_FALSE(kept->SharedMaterial()->IsKeywordEnabled("CUT_BOOL"));

    // Lies under the canvas but under no mask, so there is no area to clip to and an error is
    // logged.
    RectTransform* outside = Element("Outside", root->GetTransform(), {20, 20});
    RectTransformHelper::SetElementMask(outside->GetSceneObject(), true);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Is not a ui because don't has a parent with mask Outside"), 1);
}

TEST_F(RectTransformHelperTest, StacksLabelsByTheirPreferredSize) {
    RectTransform* panel = Element("Panel", nullptr, {300, 0});
    RectTransform* a = Element("A", panel->GetTransform(), {100, 40});
    auto* text = a->GetSceneObject()->AddComponent<engine::Text>();
    text->SetFont(MemoryFont());
    text->SetFontSize(10);
    text->SetText("a\nb");  // two lines of 12
    RectTransform* empty = Element("Empty", panel->GetTransform(), {100, 30});
    empty->GetSceneObject()->AddComponent<engine::Text>();  // no text: its own rectangle counts
    RectTransform* b = Element("B", panel->GetTransform(), {100, 50});
    RectTransformHelper::SortChildrenPositionVertically(panel, true, 0, 0, 0, 0, true);
    // The label counts with its text height, 2 * 12 = 24, and not with the 40 of its rectangle.
    // The empty text counts with 30, so B follows at -54.
    EXPECT_TRUE(Near(empty->AnchoredPosition(), {0, -24}));
    EXPECT_TRUE(Near(b->AnchoredPosition(), {0, -54}));
    EXPECT_FLOAT_EQ(panel->SizeDelta().y, 24 + 30 + 50);
    RectTransformHelper::SortChildrenPositionHorizontally(panel, false, 0, 0);
    // The two letters stand on separate lines, so the preferred width is that of a single one, 10,
    // in place of the rectangle's 100.
    EXPECT_TRUE(Near(empty->AnchoredPosition(), {10, 0}));
}

TEST_F(RectTransformHelperTest, TintsEveryImageOfTheSubtreeInactiveOnesIncluded) {
    RectTransform* panel = Element("Panel", nullptr, {10, 10});
    auto* top = panel->GetSceneObject()->AddComponent<engine::Image>();
    RectTransform* hidden = Element("Hidden", panel->GetTransform(), {10, 10});
    auto* inner = hidden->GetSceneObject()->AddComponent<engine::Image>();
    hidden->GetSceneObject()->SetActive(false);
    auto* label = Element("Label", hidden->GetTransform(), {10, 10})->GetSceneObject()->AddComponent<engine::Text>();

    // The value is the share of opacity taken away, so 0.25 leaves an alpha of 0.75. The inactive
    // child and the text below it are tinted as well.
    RectTransformHelper::MakeAlpha(panel, true, 0.25f);
    EXPECT_FLOAT_EQ(top->color.a, 0.75f);
    EXPECT_FLOAT_EQ(inner->color.a, 0.75f);
    EXPECT_FLOAT_EQ(label->color.a, 0.75f);
    RectTransformHelper::HalfBlack(panel, true, 0.9f);  // the power is not used
    EXPECT_EQ(inner->color, engine::Color(0.7f, 0.7f, 0.7f, 1));
    RectTransformHelper::MakeColorTranslucent(panel, true);
    // The whole colour is replaced, not multiplied: the 0.7 left by the call before is back at 1.
    EXPECT_EQ(inner->color, engine::Color(1, 1, 1, 0.5f));
    RectTransformHelper::MakeColorTranslucent(panel, false);
    EXPECT_EQ(top->color, engine::Color::white());

    // The grey material comes from the game's real content, so the data path has to leave the
    // test's own folders. The path table is computed once, so without the reset it could still
    // hold the old folder.
    engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
    PathUtils::ResetForTests();
    RectTransformHelper::MakeGrey(panel, true, 0.2f);
    ASSERT_TRUE(inner->GetMaterial());
    EXPECT_EQ(inner->GetMaterial()->Name(), "UIGrey");
    RectTransformHelper::MakeGrey(panel, false, 0);
    // Switching grey off removes the material entirely.
    EXPECT_EQ(top->GetMaterial(), nullptr);
    RectTransformHelper::MakeAlpha(nullptr, true, 1);
}

}  // namespace
