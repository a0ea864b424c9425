/*
 * Exercises the scene helpers: finding nodes and components, switching objects on and off,
 * destroying and cloning children, and changing layout and label text. Each test builds a small
 * tree of scene objects, calls a helper and reads the result back from the objects themselves.
 * Many helpers are also called with null, where they must return null or do nothing. Changes that
 * the engine puts off need a frame step before they can be seen.
 */
#include "toolkit/EngineExtension.h"

#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/RectTransform.h"
#include "tests/support/TestWorld.h"

using Halvex::EngineExtension;
using engine::SceneObject;
using engine::Transform;

namespace {

// Serves both as a component to search for and as a record of how often its object was really
// switched on.
struct Counter : engine::Script {
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

Transform* Node(const char* name, Transform* parent = nullptr) {
    Transform* t = SceneObject::Create(name)->GetTransform();
    t->SetParent(parent, false);
    return t;
}

}  // namespace

class EngineExtensionTest : public WorldTest {};

TEST_F(EngineExtensionTest, FindChildSearchesEachSubtreeBeforeTheNextChild) {
    Transform* root = Node("root");
    Transform* first = Node("first", root);
    // This X lies three levels down and the next one directly under the root, but the search
    // finishes the whole of "first" before it moves on, so the deeper one wins.
    Transform* deep = Node("X", Node("inner", first));
    Node("X", root);
    EXPECT_EQ(EngineExtension::FindChild(root, "X"), deep);
    // The starting node itself is not a candidate.
    EXPECT_EQ(EngineExtension::FindChild(root, "root"), nullptr);
    EXPECT_EQ(EngineExtension::FindChild(nullptr, "X"), nullptr);

    auto* counter = deep->GetSceneObject()->AddComponent<Counter>();
    EXPECT_EQ(EngineExtension::FindChildComponent<Counter>(root, "X"), counter);
    EXPECT_EQ(EngineExtension::FindChildComponent<Counter>(root, "missing"), nullptr);
    // The search goes upward: "below" has no counter of its own and finds the one on its parent.
    // The next check shows that a counter further down, under "first", is not found.
    EXPECT_EQ(EngineExtension::FindParentComponent<Counter>(Node("below", deep)), counter);
    EXPECT_EQ(EngineExtension::FindParentComponent<Counter>(first), nullptr);
}

TEST_F(EngineExtensionTest, GetOrAddAndSetActiveOnlyOnChange) {
    SceneObject* go = SceneObject::Create("go");
    auto* c = EngineExtension::GetOrAddComponent<Counter>(go);
    // Asking through the transform reaches the same object, so the existing component comes back
    // and no second one is added.
    EXPECT_EQ(EngineExtension::GetOrAddComponent<Counter>(go->GetTransform()), c);
    EXPECT_EQ(go->GetComponents<Counter>().size(), 1u);
    // The cast gives the null a type, so that the form taking a scene object is the one called.
    EXPECT_EQ(EngineExtension::GetOrAddComponent<Counter>(static_cast<SceneObject*>(nullptr)), nullptr);

    // Adding the counter to an active object enabled it once. Switching on what is already on adds
    // nothing, and going off and on again adds one, which makes 2.
    EngineExtension::MySetActive(go, true);
    EngineExtension::SetSelfActive(go, false);
    EngineExtension::SetSelfActive(go, true);
    EXPECT_EQ(c->enables, 2);
    EngineExtension::MySetActive(nullptr, true);
}

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Other values go to the nearest
// whole number, as -0.6 does to -1.
TEST_F(EngineExtensionTest, RoundingHalvesToEven) {
    struct Case {
        float v;
        int expected;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-0.6f, -1}, {7.49f, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(EngineExtension::getIntX({c.v, 0, 0}), c.expected) << c.v;
        EXPECT_EQ(EngineExtension::getIntY({0, c.v, 0}), c.expected) << c.v;
    }
}

TEST_F(EngineExtensionTest, SetEulerAnglesZSetsTheYAngle) {
    Transform* t = Node("t");
    t->SetEulerAngles({10, 20, 30});
    EngineExtension::SetEulerAngles_Z(t, 45);
    engine::Vector3 e = t->EulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
}

TEST_F(EngineExtensionTest, DestroyChildrenAtTheEndOfTheFrame) {
    Transform* root = Node("root");
    for (const char* n : {"a", "b", "c"}) Node(n, root);
    EngineExtension::DestroyChildren(root);
    EXPECT_EQ(root->ChildCount(), 3);  // still there until the frame ends
    // Destruction is only requested above; one frame has to run before the children leave the
    // parent.
    Runtime().Step(0.05f);
    EXPECT_EQ(root->ChildCount(), 0);
    EngineExtension::RemoveAllChildren(nullptr);
}

TEST_F(EngineExtensionTest, AddChildFromTemplateKeepsTheLocalPlacement) {
    Transform* tpl = Node("Tpl");
    tpl->SetPosition({1, 2, 3});
    Transform* parent = Node("parent");
    // The offset parent tells the two kinds of placement apart: keeping the template's world
    // position would give a local x of -9 instead of 1.
    parent->SetPosition({10, 0, 0});
    Transform* named = EngineExtension::AddChildFromTemplate(parent, tpl->GetSceneObject(), "Cell");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->Parent(), parent);
    EXPECT_EQ(named->GetSceneObject()->Name(), "Cell");
    EXPECT_EQ(named->LocalPosition(), engine::Vector3(1, 2, 3));
    // Without a name, the copy takes the template's name plus "(Clone)".
    EXPECT_EQ(EngineExtension::AddChildFromTemplate(parent, tpl->GetSceneObject())->GetSceneObject()->Name(), "Tpl(Clone)");
    EXPECT_EQ(EngineExtension::AddChildFromTemplate(parent, nullptr), nullptr);
}

TEST_F(EngineExtensionTest, RectTransformOnlyForUIElements) {
    SceneObject* ui = SceneObject::Create("Label");
    engine::RectTransform* rect = engine::RectTransform::Ensure(ui);
    EXPECT_EQ(EngineExtension::rectTransform(ui->AddComponent<engine::Image>()), rect);
    EXPECT_EQ(EngineExtension::rectTransform(rect), rect);
    // An object that never received a RectTransform gives null, and none is added for it.
    EXPECT_EQ(EngineExtension::rectTransform(SceneObject::Create("Cube")->AddComponent<Counter>()), nullptr);
    EXPECT_EQ(EngineExtension::rectTransform(nullptr), nullptr);
}

TEST_F(EngineExtensionTest, AnchoredPositionAndHeightChangeOnlyTheirOwnParts) {
    SceneObject* panel = SceneObject::Create("Panel");
    engine::RectTransform* parent = engine::RectTransform::Ensure(panel);
    parent->SetSizeDelta({200, 100});
    SceneObject* marker = SceneObject::Create("Marker");
    engine::RectTransform* rect = engine::RectTransform::Ensure(marker);
    rect->SetParent(parent, false);
    // Anchored at the parent's lower-left corner, so the anchored position is not the local one.
    rect->SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {40, 30}, {0, 0});

    EngineExtension::SetAnchoredPosition3D(rect, 10, 20, 30);
    EXPECT_EQ(rect->AnchoredPosition3D(), engine::Vector3(10, 20, 30));
    // The parent is 200 by 100 with its origin in the middle, so its lower-left corner is at
    // (-100, -50). Adding (10, 20) gives (-90, -30), and z passes through unchanged.
    EXPECT_EQ(rect->LocalPosition(), engine::Vector3(-90, -30, 30));
    EngineExtension::SetAnchoredPosition3D_X(rect, 15);
    EXPECT_EQ(rect->AnchoredPosition3D(), engine::Vector3(15, 20, 30));
    EngineExtension::SetAnchoredPosition3D_Y(rect, -5);
    EXPECT_EQ(rect->AnchoredPosition3D(), engine::Vector3(15, -5, 30));
    // Adds to the current value instead of replacing it: -5 plus twice 7.5 is 10.
    EngineExtension::AddAnchoredPosition3D_Y(rect, 7.5f);
    EngineExtension::AddAnchoredPosition3D_Y(rect, 7.5f);
    EXPECT_EQ(rect->AnchoredPosition3D(), engine::Vector3(15, 10, 30));

    EngineExtension::SetHeight(rect, 64);
    EXPECT_EQ(rect->SizeDelta(), engine::Vector2(40, 64));
    // Both anchors sit on one point, so the size delta is the real size. With stretched anchors
    // the two would differ.
    EXPECT_EQ(rect->GetRect().height, 64);
    EXPECT_EQ(rect->AnchoredPosition3D(), engine::Vector3(15, 10, 30));

    // The plus turns each lambda into a plain function pointer, giving the list the single element
    // type it needs. There is nothing to compare; the calls only have to return without crashing.
    for (auto set : {+[] { EngineExtension::SetAnchoredPosition3D(nullptr, 1, 2, 3); },
                     +[] { EngineExtension::SetAnchoredPosition3D_X(nullptr, 1); },
                     +[] { EngineExtension::SetAnchoredPosition3D_Y(nullptr, 1); },
                     +[] { EngineExtension::AddAnchoredPosition3D_Y(nullptr, 1); },
                     +[] { EngineExtension::SetHeight(nullptr, 1); }})
        set();
}

TEST_F(EngineExtensionTest, SetTextFindsTheButtonsOwnLabelFirstThenOneBelow) {
    engine::SceneObject* button = engine::SceneObject::Create("Button");
    engine::SceneObject* inner = engine::SceneObject::Create("Label");
    inner->GetTransform()->SetParent(button->GetTransform());
    // Switched off on purpose, because the search must also reach labels on inactive objects.
    inner->SetActive(false);
    auto* below = inner->AddComponent<engine::Text>();
    auto* handle = button->AddComponent<engine::Image>();
    // Any component of the button can serve as the handle; here it is the image.
    EngineExtension::SetText(handle, "Play");
    EXPECT_EQ(below->text(), "Play");  // inactive labels count
    // Once the button has a label of its own, that one takes the text and the label below keeps
    // its old one.
    auto* own = button->AddComponent<engine::Text>();
    EngineExtension::SetText(handle, "Stop");
    EXPECT_EQ(own->text(), "Stop");
    EXPECT_EQ(below->text(), "Play");
    EngineExtension::SetText(nullptr, "x");
}
