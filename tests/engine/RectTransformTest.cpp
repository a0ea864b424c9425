/*
 * Checks how a rectangle's anchors, pivot, size and anchored position turn into local and world
 * coordinates, and back again when an edge or the position is set directly. The anchors are
 * fractions of the parent's rectangle, so the results depend on the parent and are worked out
 * against one panel of known size. Adding a RectTransform replaces the object's plain transform,
 * which must keep its place in the tree. The last tests copy layouts and move them under a new
 * parent, where the anchors have to hold again.
 */
#include "engine/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "tests/support/MathNear.h"
#include "tests/support/TestWorld.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

class RectTransformTest : public WorldTest {
protected:
    // A 400 x 300 panel centred on (1000, 500).
    RectTransform* Panel() {
        RectTransform* p = SceneObject::Create("Panel")->AddComponent<RectTransform>();
        p->SetSizeDelta({400, 300});
        // The position is that of the pivot, here the centre, so the panel spans x 800 to 1200 and
        // y 350 to 650. The world corners in the tests are counted from these edges.
        p->SetPosition({1000, 500, 0});
        return p;
    }
    RectTransform* Child(RectTransform* parent) {
        RectTransform* c = SceneObject::Create("Child")->AddComponent<RectTransform>();
        // With false the child keeps its local values instead of its place in the world.
        c->SetParent(parent, false);
        return c;
    }
};

TEST_F(RectTransformTest, AnchorsPivotSizeAndPositionGiveRectangleOffsetsAndWorldCorners) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Vector2 local, rectMin, rectSize, offsetMin, offsetMax;
        Vector3 worldBottomLeft, worldTopRight;
    };
    // The size delta is added to the span between the anchors: the stretched case has 400 - 20 =
    // 380 by 300 - 40 = 260. In the top left case the anchor is at (-200, 150) from the panel's
    // centre, so the pivot lands on (-195, 145). As the pivot is the upper left corner, the
    // rectangle reaches 30 down from it, and its lower left world corner is (1000 - 195, 500 + 145
    // - 30) = (805, 615).
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20},
         {10, 20}, {-50, -25}, {100, 50}, {-40, -5}, {60, 45}, {960, 495, 0}, {1060, 545, 0}},
        {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0},
         {0, 0}, {-190, -130}, {380, 260}, {10, 20}, {-10, -20}, {810, 370, 0}, {1190, 630, 0}},
        {"top left", {0, 1}, {0, 1}, {0, 1}, {50, 30}, {5, -5},
         {-195, 145}, {0, -30}, {50, 30}, {5, -35}, {55, -5}, {805, 615, 0}, {855, 645, 0}},
        {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {0, 10},
         {0, -140}, {-200, 0}, {400, 40}, {0, 10}, {0, 50}, {800, 360, 0}, {1200, 400, 0}},
    };
    RectTransform* panel = Panel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* r = Child(panel);
        r->SetLayout(c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchored);
        Vector3 local = r->LocalPosition();
        EXPECT_TRUE(Near(Vector2(local.x, local.y), c.local));
        EXPECT_TRUE(Near(r->AnchoredPosition(), c.anchored));
        engine::Rect rect = r->GetRect();
        EXPECT_TRUE(Near(Vector2(rect.x, rect.y), c.rectMin));
        EXPECT_TRUE(Near(Vector2(rect.width, rect.height), c.rectSize));
        EXPECT_TRUE(Near(r->OffsetMin(), c.offsetMin));
        EXPECT_TRUE(Near(r->OffsetMax(), c.offsetMax));
        // The corners run from the lower left by way of the upper left to the upper right, so
        // index 1 takes its x from corner 0 and its y from corner 2.
        auto corners = r->GetWorldCorners();
        EXPECT_TRUE(Near(corners[0], c.worldBottomLeft));
        EXPECT_TRUE(Near(corners[2], c.worldTopRight));
        EXPECT_TRUE(Near(corners[1], Vector3(c.worldBottomLeft.x, c.worldTopRight.y, 0)));
    }
}

TEST_F(RectTransformTest, SettingOffsetsMovesTheEdgesAgainstTheAnchors) {
    RectTransform* r = Child(Panel());
    r->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({-30, -40});
    // Size is the upper offset minus the lower one: -30 - 10 = -40 and -40 - 20 = -60. The
    // anchored position is the lower offset plus the pivot's share of the size: 10 - 20 = -10 and
    // 20 - 30 = -10.
    EXPECT_TRUE(Near(r->SizeDelta(), {-40, -60}));
    EXPECT_TRUE(Near(r->AnchoredPosition(), {-10, -10}));
    // Setting the upper edge must leave the lower one where it was set before.
    EXPECT_TRUE(Near(r->OffsetMin(), {10, 20}));
    EXPECT_TRUE(Near(r->OffsetMax(), {-30, -40}));
    auto corners = r->GetWorldCorners();
    EXPECT_TRUE(Near(corners[0], {810, 370, 0}));
    EXPECT_TRUE(Near(corners[2], {1170, 610, 0}));
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPositionWhenTheParentResizes) {
    RectTransform* panel = Panel();
    RectTransform* stretch = Child(panel);
    stretch->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0});
    RectTransform* corner = Child(stretch);
    corner->SetLayout({0, 1}, {0, 1}, {0, 1}, {50, 30}, {5, -5});

    panel->SetSizeDelta({600, 300});
    // The stretched child follows by itself, 600 - 20 = 580, and its own child follows in turn,
    // though neither was set again.
    EXPECT_FLOAT_EQ(stretch->GetRect().width, 580);
    EXPECT_TRUE(Near(corner->AnchoredPosition(), {5, -5}));
    // The grandchild follows its parent's new left edge: 1000 - 290 + 5.
    EXPECT_TRUE(Near(corner->GetWorldCorners()[0], {715, 500 + 130 - 5 - 30, 0}));

    // A change of the own pivot keeps the anchored position and moves the rectangle.
    corner->SetPivot({0.5f, 0.5f});
    EXPECT_TRUE(Near(corner->AnchoredPosition(), {5, -5}));
    // With the pivot in the middle, half the size now lies on each side of the same point: the
    // left edge moves 25 left and the bottom edge 15 up.
    EXPECT_TRUE(Near(corner->GetWorldCorners()[0], {715 - 25, 500 + 130 - 5 - 15, 0}));
}

TEST_F(RectTransformTest, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
    RectTransform* r = Child(Panel());
    r->SetLayout({0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0});
    // The pivot and both anchors are at the lower left, so the anchored position is the distance
    // from the panel's corner: 850 - 800 and 400 - 350.
    r->SetPosition({850, 400, 0});
    EXPECT_TRUE(Near(r->AnchoredPosition(), {50, 50}));
}

TEST_F(RectTransformTest, ReplacesThePlainTransformInPlace) {
    SceneObject* parent = SceneObject::Create("Parent");
    SceneObject* before = SceneObject::Create("Before");
    SceneObject* o = SceneObject::Create("Item");
    SceneObject* child = SceneObject::Create("Child");
    before->GetTransform()->SetParent(parent->GetTransform(), false);
    o->GetTransform()->SetParent(parent->GetTransform(), false);
    child->GetTransform()->SetParent(o->GetTransform(), false);
    o->GetTransform()->SetLocalPosition({1, 2, 3});
    // This reference watches the old transform. It turns false once the transform is replaced, so
    // a plain pointer taken before AddComponent must not be used afterwards.
    engine::Ref<engine::Transform> old(o->GetTransform());

    RectTransform* r = o->AddComponent<RectTransform>();
    EXPECT_FALSE(old);
    EXPECT_EQ(o->GetTransform(), r);
    EXPECT_EQ(o->GetComponent<engine::Transform>(), r);
    EXPECT_EQ(o->Components().size(), 1u);
    EXPECT_EQ(r->Parent(), parent->GetTransform());
    // The item keeps its place after its sibling "Before", and below, its child is handed over to
    // the new transform.
    EXPECT_EQ(r->GetSiblingIndex(), 1);
    EXPECT_EQ(child->GetTransform()->Parent(), r);
    EXPECT_TRUE(Near(r->LocalPosition(), {1, 2, 3}));
    // Adding the type again, or asking Ensure for it, answers the existing transform and does not
    // replace it a second time.
    EXPECT_EQ(o->AddComponent<RectTransform>(), r);
    EXPECT_EQ(RectTransform::Ensure(o), r);
}

TEST_F(RectTransformTest, ATemplateNamingTheTypeGetsARectangle) {
    const engine::ComponentType* type = engine::ComponentTypes::Find("RectTransform");
    ASSERT_NE(type, nullptr);
    SceneObject* o = SceneObject::Create("FromTemplate");
    // Here the type is known only at run time, yet the call must replace the transform just as the
    // typed one does, leaving a single component.
    engine::Component* added = o->AddComponent(*type);
    EXPECT_EQ(added, o->GetTransform());
    EXPECT_NE(dynamic_cast<RectTransform*>(o->GetTransform()), nullptr);
    EXPECT_EQ(o->Components().size(), 1u);
    EXPECT_EQ(o->AddComponent(*type), added);
}

TEST_F(RectTransformTest, ACopyKeepsTheLayout) {
    RectTransform* panel = Panel();
    RectTransform* r = Child(panel);
    r->SetLayout({0, 1}, {0, 1}, {0, 1}, {50, 30}, {5, -5});
    SceneObject* copy = SceneObject::Instantiate(r->GetSceneObject(), panel);
    auto* c = dynamic_cast<RectTransform*>(copy->GetTransform());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(Near(c->AnchorMin(), {0, 1}));
    EXPECT_TRUE(Near(c->Pivot(), {0, 1}));
    EXPECT_TRUE(Near(c->SizeDelta(), {50, 30}));
    EXPECT_TRUE(Near(c->AnchoredPosition(), {5, -5}));
}

// A screen built away from its canvas (a template, a free object) and then placed under it:
// its anchors hold in the canvas, bottom bars at the bottom, stretched panels full size.
TEST_F(RectTransformTest, AScreenPlacedUnderItsCanvasKeepsItsAnchorsThere) {
    auto screen = [] {
        RectTransform* root = SceneObject::Create("Screen")->AddComponent<RectTransform>();
        // There is no parent yet for the anchors to stretch over, so the size here means nothing
        // until the screen is placed.
        root->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        RectTransform* bar = SceneObject::Create("Bottom")->AddComponent<RectTransform>();
        bar->SetParent(root, false);
        bar->SetLayout({0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {0, 20});
        return root;
    };
    // The panel spans x 800..1200, y 350..650.
    auto expectPlaced = [](RectTransform* root) {
        auto* bar = dynamic_cast<RectTransform*>(root->GetChild(0));
        // A failed assert leaves only this lambda, not the test that calls it.
        ASSERT_NE(bar, nullptr);
        const auto corners = bar->GetWorldCorners();
        // The bar is anchored to the bottom edge, 20 above it and 100 high: 350 + 20 = 370 up to
        // 470, over the panel's full width.
        EXPECT_TRUE(Near(corners[0], {800, 370, 0})) << corners[0].x << ", " << corners[0].y;
        EXPECT_TRUE(Near(corners[2], {1200, 470, 0})) << corners[2].x << ", " << corners[2].y;
        EXPECT_TRUE(Near(bar->AnchoredPosition(), {0, 20}));
    };
    RectTransform* panel = Panel();
    RectTransform* moved = screen();
    moved->SetParent(panel, false);
    expectPlaced(moved);

    RectTransform* original = screen();
    // The copy is made directly under the panel, without a SetParent call by the test, and must
    // come out the same as the moved screen.
    SceneObject* copy = SceneObject::Instantiate(original->GetSceneObject(), panel);
    expectPlaced(dynamic_cast<RectTransform*>(copy->GetTransform()));
}

}  // namespace
