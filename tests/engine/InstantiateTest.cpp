/*
 * Checks the copying of scene objects: the tree, its settings, references between components,
 * placement, and the order in which the copy wakes. Carrier components write their hooks into an
 * event list that the fixture owns, and the tests compare that list with the expected order.
 * Copying runs in two stages: the whole tree and its fields are set up first, then the hooks of
 * active objects run. Component types are looked up in a registry, which also holds the copy
 * function for a type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ComponentTypes.h"
#include "engine/SceneObject.h"
#include "tests/support/TestWorld.h"

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Points at the running test's list and is null outside a test, which is why the hooks check it
// before they write.
std::vector<std::string>* g_events = nullptr;

// Copies its fields through the copy hook and notes what it sees when it wakes.
struct Carrier : engine::Script {
    int value = 0;
    Transform* target = nullptr;
    // Left out of CopyFrom on purpose: a copy must show the initial 0 here, which proves that
    // fields travel only through the hook.
    int notCopied = 0;

    void CopyFrom(const Carrier& original, const engine::CloneMap& map) {
        value = original.value;
        // Map gives the copy's own node for a node inside the copied tree and hands back the same
        // pointer for one outside it.
        target = map.Map(original.target);
    }

protected:
    void Awake() override {
        std::string seen = "awake " + GetSceneObject()->Name() + " " + std::to_string(value);
        // The whole copy stands before the first hook runs.
        if (Transform* child = GetTransform()->Find("child"))
            if (auto* c = child->GetComponent<Carrier>()) seen += " child " + std::to_string(c->value);
        if (g_events) g_events->push_back(seen);
    }
    void OnEnable() override {
        if (g_events) g_events->push_back("enable " + GetSceneObject()->Name());
    }
};

// Never added through AddComponent<T>, so the registry does not know it.
struct Unregistered : engine::Component {};

SceneObject* Child(SceneObject* parent, const char* name) {
    SceneObject* o = SceneObject::Create(name);
    // With false the local placement is kept as it is, instead of being recomputed to hold the
    // world placement.
    o->GetTransform()->SetParent(parent->GetTransform(), false);
    return o;
}

}  // namespace

class InstantiateTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Set after the base set-up, so the list holds only what the test itself causes.
        g_events = &events;
    }
    void TearDown() override {
        // Cleared before the base tears the world down, so hooks that run during the teardown
        // write nothing, and no pointer to the list outlives the fixture.
        g_events = nullptr;
        WorldTest::TearDown();
    }
    std::vector<std::string> events;
};

TEST_F(InstantiateTest, DeepCopyKeepsTheTreeAndMapsReferencesIntoIt) {
    SceneObject* root = SceneObject::Create("Tile");
    root->SetTag("Board");
    root->SetLayer(5);
    root->GetTransform()->SetLocalScale({2, 2, 2});
    SceneObject* child = Child(root, "child");
    child->GetTransform()->SetLocalPosition({0, 1, 0});
    SceneObject* hidden = Child(root, "hidden");
    hidden->SetActive(false);
    SceneObject* outside = SceneObject::Create("outside");

    auto* carrier = root->AddComponent<Carrier>();
    carrier->value = 7;
    carrier->notCopied = 3;
    carrier->target = child->GetTransform();
    auto* childCarrier = child->AddComponent<Carrier>();
    childCarrier->value = 8;
    // Points out of the tree, while the root's target points into it, so both outcomes of the
    // mapping are covered.
    childCarrier->target = outside->GetTransform();
    auto* hiddenCarrier = hidden->AddComponent<Carrier>();
    hiddenCarrier->SetEnabled(false);
    // Drops whatever the originals noted when they were set up; the list checked below belongs to
    // the copy alone.
    events.clear();

    SceneObject* copy = SceneObject::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    // Only the root of the copy gets the suffix; the child checked below keeps its plain name.
    EXPECT_EQ(copy->Name(), "Tile(Clone)");
    EXPECT_EQ(copy->Tag(), "Board");
    EXPECT_EQ(copy->Layer(), 5);
    EXPECT_EQ(copy->GetTransform()->LocalScale(), Vector3(2, 2, 2));
    ASSERT_EQ(copy->GetTransform()->ChildCount(), 2);
    Transform* copyChild = copy->GetTransform()->GetChild(0);
    SceneObject* copyHidden = copy->GetTransform()->GetChild(1)->GetSceneObject();
    EXPECT_EQ(copyChild->GetSceneObject()->Name(), "child");
    EXPECT_EQ(copyChild->LocalPosition(), Vector3(0, 1, 0));
    EXPECT_FALSE(copyHidden->ActiveSelf());

    auto* copied = copy->GetComponent<Carrier>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, carrier);
    EXPECT_EQ(copied->value, 7);
    EXPECT_EQ(copied->notCopied, 0);
    EXPECT_EQ(copied->target, copyChild);  // inside the copy: the copy's own node
    EXPECT_EQ(copyChild->GetComponent<Carrier>()->target, outside->GetTransform());  // outside: as it was
    EXPECT_FALSE(copyHidden->GetComponent<Carrier>()->IsEnabled());
    // The root wakes and is enabled before its child wakes. The hidden object adds no line,
    // because it is inactive in the copy too.
    EXPECT_EQ(events, (std::vector<std::string>{"awake Tile(Clone) 7 child 8", "enable Tile(Clone)", "awake child 8",
                                                "enable child"}));
    // The original is untouched.
    EXPECT_EQ(root->GetTransform()->ChildCount(), 2);
    EXPECT_EQ(carrier->target, child->GetTransform());
}

TEST_F(InstantiateTest, PlacementUnderParentLocalOrWorld) {
    SceneObject* holder = SceneObject::Create("holder");
    // The holder is both moved and turned, so local and world placement of the piece differ and a
    // mix-up of the two would show.
    holder->GetTransform()->SetPosition({10, 0, 0});
    holder->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    SceneObject* original = Child(holder, "piece");
    original->GetTransform()->SetLocalPosition({1, 0, 0});
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform()->SetPosition({0, 5, 0});

    SceneObject* free = SceneObject::Instantiate(original);
    EXPECT_EQ(free->GetTransform()->Parent(), nullptr);
    // Without a parent the copy stands where the original stands in the world, not at its local
    // (1, 0, 0).
    EXPECT_EQ(free->GetTransform()->Position(), original->GetTransform()->Position());
    EXPECT_EQ(free->GetTransform()->Rotation(), original->GetTransform()->Rotation());

    SceneObject* local = SceneObject::Instantiate(original, parent->GetTransform());
    EXPECT_EQ(local->GetTransform()->Parent(), parent->GetTransform());
    // With a parent and no flag the local values are kept, so this copy moves with its new parent:
    // (1, 0, 0) under (0, 5, 0) puts it at (1, 5, 0) in the world.
    EXPECT_EQ(local->GetTransform()->LocalPosition(), Vector3(1, 0, 0));

    SceneObject* world = SceneObject::Instantiate(original, parent->GetTransform(), true);
    EXPECT_EQ(world->GetTransform()->Position(), original->GetTransform()->Position());

    SceneObject* placed = SceneObject::Instantiate(original, {3, 3, 3}, Quaternion::Euler(0, 0, 90), parent->GetTransform());
    EXPECT_EQ(placed->GetTransform()->Position(), Vector3(3, 3, 3));
    // The given position is a world position even when a parent is passed: y = 3 under a parent at
    // y = 5 becomes a local -2.
    EXPECT_EQ(placed->GetTransform()->LocalPosition(), Vector3(3, -2, 3));
    EXPECT_EQ(placed->GetTransform()->Rotation(), Quaternion::Euler(0, 0, 90));
}

TEST_F(InstantiateTest, InactiveCopiesSleepAndCopiesIntoOwnSubtreeEnd) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* inner = Child(root, "inner");
    root->AddComponent<Carrier>();
    root->SetActive(false);
    events.clear();
    SceneObject* sleeping = SceneObject::Instantiate(root);
    EXPECT_FALSE(sleeping->ActiveSelf());
    // The copy takes over the inactive state, so neither Awake nor OnEnable runs until it is
    // switched on; then the two events arrive together.
    EXPECT_TRUE(events.empty());
    sleeping->SetActive(true);
    EXPECT_EQ(events.size(), 2u);

    // A copy placed inside the original's own subtree copies the subtree as it stood.
    root->SetActive(true);
    // The new parent is part of the tree being copied. The copy must be complete before it is
    // attached, or it would contain itself.
    SceneObject* nested = SceneObject::Instantiate(root, inner->GetTransform());
    EXPECT_EQ(nested->GetTransform()->Parent(), inner->GetTransform());
    EXPECT_EQ(nested->GetTransform()->ChildCount(), 1);
    // The copied "inner" has no children, although the original "inner" now holds the nested copy.
    EXPECT_EQ(nested->GetTransform()->GetChild(0)->ChildCount(), 0);
}

TEST_F(InstantiateTest, UnknownComponentTypesAreLeftOutWithAnError) {
    SceneObject* original = SceneObject::Create("odd");
    // Passing a finished instance bypasses the registration that AddComponent<T> performs.
    original->AddComponent(std::make_unique<Unregistered>());
    SceneObject* copy = SceneObject::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    // One unknown component does not stop the copy: the object is made, the component is missing
    // from it, and a single error is logged.
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "no registered type"), 1);
    // A null original gives null back.
    EXPECT_EQ(SceneObject::Instantiate(nullptr), nullptr);
}

TEST_F(InstantiateTest, CopyHooksPlugInByTypeAndTypesResolveByName) {
    engine::ComponentTypes::SetCopy<Carrier>([](const Carrier& o, Carrier& c, const engine::CloneMap&) {
        c.value = o.value * 10;
    });
    SceneObject* original = SceneObject::Create("o");
    original->AddComponent<Carrier>()->value = 4;
    // The replaced hook is used in place of CopyFrom: 4 * 10 = 40.
    EXPECT_EQ(SceneObject::Instantiate(original)->GetComponent<Carrier>()->value, 40);
    // The hook belongs to the type and not to this test's world, so the usual copy is put back for
    // later tests.
    engine::ComponentTypes::SetCopy<Carrier>([](const Carrier& o, Carrier& c, const engine::CloneMap& m) {
        c.CopyFrom(o, m);
    });

    // The lookup by name relies on AddComponent<Carrier> above having registered the type.
    const engine::ComponentType* type = engine::ComponentTypes::Find("Carrier");
    ASSERT_NE(type, nullptr);
    SceneObject* other = SceneObject::Create("other");
    engine::Component* added = other->AddComponent(*type);
    EXPECT_EQ(other->GetComponent(*type), added);
    // The result is typed as a plain Component, so the cast confirms that a real Carrier was built
    // from the type entry.
    EXPECT_NE(dynamic_cast<Carrier*>(added), nullptr);
}
