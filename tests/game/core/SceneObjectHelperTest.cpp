/*
 * Runs the scene object helpers against a live test world: switching objects on and off, adding
 * and removing components, layers, placement, paths, cloning, destroying and searching. A small
 * script counts the enable and disable hooks, which shows whether a helper caused a real change.
 * The tests also pin what happens with null, where some helpers stay quiet and others log an
 * error. Deferred destruction becomes visible only after the runtime has been stepped.
 */
#include "game/core/SceneObjectHelper.h"

#include <gtest/gtest.h>

#include "engine/RectTransform.h"

#include "engine/Application.h"
#include "engine/Scene.h"
#include "game/assets/PrefabHelper.h"
#include "tests/support/TestWorld.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

// Counts the hook calls instead of keeping a flag, so a repeated call shows up as well as a
// lacking one.
struct Counter : engine::Script {
    int enables = 0, disables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};
// Adds nothing; it exists to show that a lookup by Counter also finds derived components.
struct SpecialCounter : Counter {};

// Creates a named object and hangs it below parent; nested calls build chains such as root, a,
// deep.
SceneObject* Child(SceneObject* parent, const char* name) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform()->SetParent(parent->GetTransform(), false);
    return o;
}

}  // namespace

class SceneObjectHelperTest : public WorldTest {};

TEST_F(SceneObjectHelperTest, SetActiveSilentFiresHooksOnlyOnARealChange) {
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* go = Child(parent, "go");
    auto* counter = go->AddComponent<Counter>();
    // Adding the script to an active object fires OnEnable at once, so the count is already 1
    // before the helper is used.
    ASSERT_EQ(counter->enables, 1);

    SceneObjectHelper::SetActiveSilent(go, true);
    EXPECT_EQ(counter->enables, 1);
    EXPECT_EQ(counter->disables, 0);

    SceneObjectHelper::SetActiveSilent(go, false);
    // The second call finds the flag already off, so the disable count stays at 1.
    SceneObjectHelper::SetActiveSilent(go, false);
    EXPECT_EQ(counter->disables, 1);
    SceneObjectHelper::SetActiveSilent(go, true);
    EXPECT_EQ(counter->enables, 2);

    // Its own flag is on although the parent is off: nothing to change.
    parent->SetActive(false);
    // Switching the parent off disables the child as well: one call from the helper earlier plus
    // this one makes 2.
    EXPECT_EQ(counter->disables, 2);
    SceneObjectHelper::SetActiveSilent(go, true);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_FALSE(go->ActiveInHierarchy());
    EXPECT_EQ(counter->enables, 2);
    // Null is ignored; getting past this line is the whole check.
    SceneObjectHelper::SetActiveSilent(nullptr, true);
}

TEST_F(SceneObjectHelperTest, TouchComponentGetsOrAddsOnce) {
    SceneObject* go = SceneObject::Create("go");
    // The first call adds the component, and later ones must return that same pointer instead of
    // adding another.
    auto* first = SceneObjectHelper::TouchComponent<Counter>(go);
    EXPECT_EQ(SceneObjectHelper::TouchComponent<Counter>(go), first);
    EXPECT_EQ(go->GetComponents<Counter>().size(), 1u);

    // A derived component counts as one of the base type.
    SceneObject* other = SceneObject::Create("other");
    auto* special = other->AddComponent<SpecialCounter>();
    EXPECT_EQ(SceneObjectHelper::TouchComponent<Counter>(other), special);

    // This overload takes the component type as a run-time value and must follow the same rule,
    // including the match on derived types.
    const engine::ComponentType& type = engine::ComponentTypes::Register<Counter>();
    EXPECT_EQ(SceneObjectHelper::TouchComponent(other, type), special);
    SceneObject* third = SceneObject::Create("third");
    engine::Component* byValue = SceneObjectHelper::TouchComponent(third, type);
    // The result is a plain Component pointer, so the cast is what proves that a Counter was
    // added.
    EXPECT_NE(dynamic_cast<Counter*>(byValue), nullptr);
    EXPECT_EQ(SceneObjectHelper::TouchComponent(third, type), byValue);

    EXPECT_EQ(SceneObjectHelper::TouchComponent<Counter>(nullptr), nullptr);
    EXPECT_EQ(SceneObjectHelper::TouchComponent(nullptr, type), nullptr);
    // Both overloads log the same text for a null object, one entry each.
    EXPECT_EQ(log.Count(engine::LogType::Error, "Can't touch component of a null game object!!!"), 2);
}

// Each call takes away one component even if several match, so the count goes from 2 to 1 to none.
// No runtime step is needed in between, as the removal is immediate.
TEST_F(SceneObjectHelperTest, RemoveComponentDestroysAtOnce) {
    SceneObject* go = SceneObject::Create("go");
    go->AddComponent<Counter>();
    go->AddComponent<Counter>();
    SceneObjectHelper::RemoveComponent<Counter>(go);
    EXPECT_EQ(go->GetComponents<Counter>().size(), 1u);
    SceneObjectHelper::RemoveComponent(go, engine::ComponentTypes::Register<Counter>());
    EXPECT_EQ(go->GetComponent<Counter>(), nullptr);
    // Having nothing to remove is quiet; the single log entry below comes from the null object
    // alone.
    SceneObjectHelper::RemoveComponent<Counter>(go);
    SceneObjectHelper::RemoveComponent<Counter>(nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Can't remove component of a null game object!!!"), 1);
}

TEST_F(SceneObjectHelperTest, LayersAndMasks) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* a = Child(root, "a");
    SceneObject* deep = Child(a, "deep");
    SceneObjectHelper::SetLayer(root, 3, false);
    EXPECT_EQ(root->Layer(), 3);
    // Without the recursive flag just the object itself changes, and its descendants keep layer 0.
    EXPECT_EQ(deep->Layer(), 0);
    SceneObjectHelper::SetLayer(root, 8, true);
    EXPECT_EQ(a->Layer(), 8);
    EXPECT_EQ(deep->Layer(), 8);
    SceneObjectHelper::SetLayer(nullptr, 8, true);

    // Each layer sets the bit of its number: 5 gives 1 << 5 = 32, layers 0, 1 and 4 give 1 + 2 +
    // 16 = 19, and 37 & 31 is 5 again.
    EXPECT_EQ(SceneObjectHelper::CalcCullingMask({5}), 32);
    EXPECT_EQ(SceneObjectHelper::CalcCullingMask({0, 1, 4}), 0b10011);
    EXPECT_EQ(SceneObjectHelper::CalcCullingMask({37}), 32);  // the layer is taken AND 31
    // Bit 31 is the sign bit of an int, so this mask is negative; the expected value is written as
    // unsigned and cast.
    EXPECT_EQ(SceneObjectHelper::CalcCullingMask({31}), static_cast<int>(0x80000000u));
    EXPECT_EQ(SceneObjectHelper::CalcCullingMask({}), 0);

    // The mask must hold all the layers asked for: 0b10011 has bits 0, 1 and 4, so {0, 4} passes
    // and {0, 2} fails on layer 2. An empty list is contained even in mask 0, and -1 has every bit
    // set.
    struct Case {
        int mask;
        std::vector<int> layers;
        bool contains;
    } cases[] = {
        {0, {}, true}, {0b10011, {0, 4}, true}, {0b10011, {0, 2}, false}, {static_cast<int>(0x80000000u), {31}, true},
        {-1, {0, 15, 31}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(SceneObjectHelper::ContainsLayer(c.mask, c.layers), c.contains) << c.mask;
}

TEST_F(SceneObjectHelperTest, NormalizedPlacementAndText) {
    SceneObject* go = SceneObject::Create("Tile");
    EXPECT_TRUE(SceneObjectHelper::IsNormalized(go));
    // Null counts as normalized, so callers get no false alarm for an absent object.
    EXPECT_TRUE(SceneObjectHelper::IsNormalized(nullptr));
    go->GetTransform()->SetLocalPosition({0, 0.0000001f, 0});  // within the engine's tolerance
    EXPECT_TRUE(SceneObjectHelper::IsNormalized(go));
    const auto changes = std::vector<std::function<void(engine::Transform*)>>{
        [](engine::Transform* t) { t->SetLocalPosition({0, 0.1f, 0}); },
        [](engine::Transform* t) { t->SetLocalEulerAngles({0, 0, 5}); },
        [](engine::Transform* t) { t->SetLocalScale({1, 2, 1}); },
    };
    // Each change alone must break the normalized state. Normalize restores the object at the end
    // of a round, so position, rotation and scale are tested independently of each other.
    for (const auto& change : changes) {
        change(go->GetTransform());
        EXPECT_FALSE(SceneObjectHelper::IsNormalized(go));
        SceneObjectHelper::Normalize(go);
        EXPECT_TRUE(SceneObjectHelper::IsNormalized(go));
    }

    // The name and the instance id are joined without a separator.
    EXPECT_EQ(SceneObjectHelper::ToString(go), "Tile" + std::to_string(go->InstanceId()));
    EXPECT_EQ(SceneObjectHelper::ToString(nullptr), "");
}

TEST_F(SceneObjectHelperTest, HierarchyPathsFindOrBuildTheChain) {
    // Both kinds of slash separate names and empty parts are dropped, so this path gives the three
    // names A, B and C.
    SceneObject* c = SceneObjectHelper::InstantiateByHierarchyPath("A//B\\C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Name(), "C");
    EXPECT_EQ(SceneObject::Find("/A/B/C"), c);

    // A and B exist now: only D is made, and a second run finds everything.
    engine::Transform* b = SceneObject::Find("A/B")->GetTransform();
    SceneObject* d = SceneObjectHelper::InstantiateByHierarchyPath("/A/B/D/");
    EXPECT_EQ(d->GetTransform()->Parent(), b);
    // The two children are C from the first path and D from the second.
    EXPECT_EQ(b->ChildCount(), 2);
    EXPECT_EQ(SceneObjectHelper::InstantiateByHierarchyPath("A/B/D"), d);
    // All the paths so far share the root A, so a second root would mean that an existing object
    // was missed.
    EXPECT_EQ(engine::SceneManager::ActiveScene()->RootCount(), 1);

    EXPECT_EQ(SceneObjectHelper::InstantiateByHierarchyPath(""), nullptr);
    EXPECT_EQ(SceneObjectHelper::InstantiateByHierarchyPath("//\\"), nullptr);
    // Every path in the list is built or found in turn and the last one's object is returned: X/Y
    // is made here, then C is found again.
    EXPECT_EQ(SceneObjectHelper::InstantiateByHierarchyPath(std::vector<std::string>{"X/Y", "A/B/C"}), c);
    EXPECT_NE(SceneObject::Find("X/Y"), nullptr);
    EXPECT_EQ(SceneObjectHelper::InstantiateByHierarchyPath(std::vector<std::string>{}), nullptr);
}

TEST_F(SceneObjectHelperTest, InstantiateRecordsTheResourcePath) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform()->SetPosition({0, 10, 0});
    SceneObject* bare = SceneObject::Create("bare");
    bare->GetTransform()->SetLocalPosition({1, 0, 0});
    SceneObject* marked = SceneObject::Create("marked");
    // The template already carries the component, so its clones start with a copy of both the path
    // and the Guid.
    auto* mark = marked->AddComponent<PrefabHelper>();
    mark->ResourcePath = "Prefabs/Tile";
    mark->Guid = 9;

    // Without a path, a template that has no PrefabHelper gives a clone that has none either. The
    // local position is kept, so the clone sits at (1, 0, 0) relative to the raised parent.
    SceneObject* plain = SceneObjectHelper::Instantiate(bare, parent->GetTransform(), "");
    EXPECT_EQ(plain->GetComponent<PrefabHelper>(), nullptr);
    EXPECT_EQ(plain->GetTransform()->LocalPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(plain->GetTransform()->Parent(), parent->GetTransform());

    SceneObject* named = SceneObjectHelper::Instantiate(bare, parent->GetTransform(), "Prefabs/Bare");
    ASSERT_NE(named->GetComponent<PrefabHelper>(), nullptr);
    EXPECT_EQ(named->GetComponent<PrefabHelper>()->ResourcePath, "Prefabs/Bare");

    // Without a path the copied component is left as it is, so the template's own path survives.
    SceneObject* inherited = SceneObjectHelper::Instantiate(marked, nullptr, "");
    EXPECT_EQ(inherited->GetComponent<PrefabHelper>()->ResourcePath, "Prefabs/Tile");
    // The position given here is in world space: the clone ends at (2, 2, 2) although its parent
    // stands at height 10. The new path is written into the copied component, and no second one is
    // added.
    SceneObject* placed = SceneObjectHelper::Instantiate(marked, parent->GetTransform(), {2, 2, 2},
                                                         engine::Quaternion::identity(), "Prefabs/Other");
    EXPECT_EQ(placed->GetComponents<PrefabHelper>().size(), 1u);
    EXPECT_EQ(placed->GetComponent<PrefabHelper>()->ResourcePath, "Prefabs/Other");
    EXPECT_EQ(placed->GetComponent<PrefabHelper>()->Guid, 9u);  // copied with the template, not set here
    EXPECT_EQ(placed->GetTransform()->Position(), Vector3(2, 2, 2));

    EXPECT_EQ(SceneObjectHelper::Instantiate(nullptr, parent->GetTransform(), "x"), nullptr);
}

TEST_F(SceneObjectHelperTest, DestroyDeferredOrAtOnce) {
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<SceneObject> later(SceneObject::Create("later"));
    engine::Ref<SceneObject> now(SceneObject::Create("now"));
    SceneObject* holder = SceneObject::Create("holder");
    engine::Ref<Counter> component(holder->AddComponent<Counter>());
    SceneObjectHelper::Destroy(later.Get());
    // Destroy takes a single component as well as a whole object; the holder itself is not
    // destroyed.
    SceneObjectHelper::Destroy(component.Get());
    SceneObjectHelper::DestroyImmediate(now.Get());
    SceneObjectHelper::Destroy(nullptr);
    // Before the step just the immediate destruction has taken effect; the two deferred targets
    // are still alive.
    EXPECT_FALSE(now);
    EXPECT_TRUE(later);
    EXPECT_TRUE(component);
    // The step carries out the pending destructions.
    Runtime().Step(0.05f);
    EXPECT_FALSE(later);
    EXPECT_FALSE(component);
}

TEST_F(SceneObjectHelperTest, FindObjectWithNameAndTag) {
    // The first object has the name without the tag and the third the tag without the name, so b
    // alone can match. Names are compared with regard to case.
    SceneObject* a = SceneObject::Create("Tile");
    SceneObject* b = SceneObject::Create("Tile");
    SceneObject* c = SceneObject::Create("Other");
    b->SetTag("Board");
    c->SetTag("Board");
    (void)a;
    EXPECT_EQ(SceneObjectHelper::FindObjectWithNameAndTag("Tile", "Board"), b);
    EXPECT_EQ(SceneObjectHelper::FindObjectWithNameAndTag("tile", "Board"), nullptr);
    EXPECT_EQ(SceneObjectHelper::FindObjectWithNameAndTag("Tile", ""), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(SceneObjectHelper::FindObjectWithNameAndTag("", "Board"), nullptr);
    EXPECT_EQ(log.Count(engine::LogType::Error, "name must not be null"), 1);
}

TEST_F(SceneObjectHelperTest, CheckNormalizeReportsInTheEditorOnly) {
    SceneObject* go = SceneObject::Create("tpl");
    go->GetTransform()->SetLocalPosition({1, 2, 3});
    go->GetTransform()->SetLocalEulerAngles({0, 90, 0});
    SceneObjectHelper::CheckNormalize(go, "Prefabs/Tile");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);

    // The same call stays silent until the platform is an editor, so the switch happens in the
    // middle of the test.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxEditor);
    SceneObjectHelper::CheckNormalize(go, "Prefabs/Tile");
    // The report gives position, rotation and scale, each number with one decimal.
    EXPECT_EQ(log.Count(engine::LogType::Error,
                        "Prefabs/Tile 预设不是标准化的 position:(1.0, 2.0, 3.0),rotation:(0.0, 90.0, 0.0),scale:(1.0, 1.0, 1.0)"),
              1);
    SceneObjectHelper::Normalize(go);
    SceneObjectHelper::CheckNormalize(go, "Prefabs/Tile");
    SceneObjectHelper::CheckNormalize(nullptr, "Prefabs/Tile");
    // A UI element keeps its layout placement: not reported.
    SceneObject* panel = SceneObject::Create("panel");
    panel->AddComponent<engine::RectTransform>();
    panel->GetTransform()->SetLocalPosition({1, 2, 3});
    SceneObjectHelper::CheckNormalize(panel, "Prefabs/UIs/Panel");
    // Still one entry: the normalized object, the null and the UI panel added nothing.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}
