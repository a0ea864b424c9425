/*
 * Checks when the runtime calls a script's hooks, and in which order, as objects are added,
 * switched on and off, stepped, destroyed and kept. A probe script writes the name of every hook
 * it receives to one shared list; a test acts, then takes the list and compares it whole, so an
 * extra or missing call fails as surely as a wrong order. Time moves only through explicit steps,
 * which makes it predictable whether a fixed update falls into a frame. References that turn false
 * show when an object is really gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace {

// Shared by all probes so that calls from different scripts end up in one order. It outlives a
// single test, so SetUp empties it.
std::vector<std::string> g_calls;

class Probe : public engine::Script {
public:
    // Exactly one character long, because Add replaces one character when it renames the first
    // entries.
    std::string id = "p";
    bool destroySelfInUpdate = false;
    bool throwInUpdate = false;

protected:
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override {
        g_calls.push_back(id + ".Update");
        // The call is recorded before the destroy or the throw, so the list shows the Update that
        // caused it.
        if (destroySelfInUpdate) engine::Object::Destroy(this);
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        g_calls.clear();
    }
    // Adds a probe and puts its id on the hooks that ran during the add, turning "p.Awake" into
    // "s2.Awake" for the id "s2". Only entries from the old end of the list onwards are touched;
    // on an inactive object there are none.
    Probe* Add(engine::SceneObject* o, const std::string& id) {
        // The id is set after Awake and OnEnable have run inside the add; rename their entries.
        auto before = g_calls.size();
        Probe* p = o->AddComponent<Probe>();
        for (auto i = before; i < g_calls.size(); ++i) g_calls[i].replace(0, 1, id);
        p->id = id;
        return p;
    }
    // Empties the list as it returns it, so each check sees just the calls since the previous one.
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableInsideAddStartDeferredToFirstFrame) {
    auto* o = engine::SceneObject::Create("o");
    Add(o, "a");
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    Runtime().Step(0.01f);  // shorter than the fixed step: no fixed update yet
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    // Time adds up across frames: 0.01 + 0.02 = 0.03, enough for one fixed update but not for two.
    Runtime().Step(0.02f);
    EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivation) {
    auto* o = engine::SceneObject::Create("o");
    o->SetActive(false);
    Add(o, "a");
    EXPECT_TRUE(Take().empty());
    Runtime().Step(0.01f);
    EXPECT_TRUE(Take().empty());
    // The hooks run inside SetActive, without waiting for a frame.
    o->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    o->SetActive(true);  // no change, no hooks
    EXPECT_TRUE(Take().empty());
    o->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"a.OnDisable"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenOnlyOnRealChanges) {
    auto* parent = engine::SceneObject::Create("parent");
    auto* child = engine::SceneObject::Create("child");
    child->GetTransform()->SetParent(parent->GetTransform());
    Add(parent, "p");
    Add(child, "c");
    Take();
    child->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"c.OnDisable"}));
    parent->SetActive(false);  // the child is already inactive in the hierarchy
    EXPECT_EQ(Take(), (Calls{"p.OnDisable"}));
    child->SetActive(true);  // still below an inactive parent
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    // The parent is enabled before the child, whose own flag was set while it had no effect. Awake
    // is not repeated, since it ran when the probes were added.
    EXPECT_EQ(Take(), (Calls{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoStartOrUpdateUntilEnabled) {
    auto* o = engine::SceneObject::Create("o");
    auto* a = Add(o, "a");
    a->SetEnabled(false);
    // Disabling twice gives one OnDisable, as the second call changes nothing.
    a->SetEnabled(false);
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    Runtime().Step(0.01f);
    EXPECT_TRUE(Take().empty());
    a->SetEnabled(true);
    Runtime().Step(0.01f);
    // The frame spent disabled still counts towards the fixed step, so 0.01 + 0.01 already brings
    // a fixed update. Start was held back and comes before it.
    EXPECT_EQ(Take(), (Calls{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    auto* o = engine::SceneObject::Create("o");
    auto* a = Add(o, "a");
    auto* b = Add(o, "b");
    a->destroySelfInUpdate = true;
    engine::Ref<Probe> ra(a);
    Take();
    Runtime().Step(0.01f);
    // a still exists during the frame but gets no later calls; b goes on.
    EXPECT_EQ(Take(), (Calls{"a.Start", "b.Start", "a.Update", "b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ra);
    // Only the component was destroyed, so its object lives on and the lookup now finds b.
    EXPECT_EQ(o->GetComponent<Probe>(), b);
}

TEST_F(LifecycleTest, DestroyingAnObjectTakesItsChildrenDisablesFirst) {
    auto* parent = engine::SceneObject::Create("parent");
    auto* child = engine::SceneObject::Create("child");
    child->GetTransform()->SetParent(parent->GetTransform());
    Add(parent, "p");
    Add(child, "c");
    engine::Ref<engine::SceneObject> rc(child);
    Runtime().Step(0.01f);
    Take();
    engine::Object::Destroy(parent);
    EXPECT_TRUE(rc);  // deferred
    Runtime().Step(0.01f);
    // Both disables come before the first destroy, parent first each time. No Update is listed,
    // although the objects last until the end of this frame.
    EXPECT_EQ(Take(), (Calls{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(rc);
    EXPECT_EQ(engine::SceneObject::Find("parent"), nullptr);
}

// Pending from Destroy until the end of the frame, for the object, what lies under it and the
// components of both; a sibling and a component destroyed on its own are told apart.
TEST_F(LifecycleTest, PendingDestroyIsVisibleUntilTheObjectIsGone) {
    auto* parent = engine::SceneObject::Create("parent");
    auto* child = engine::SceneObject::Create("child");
    auto* sibling = engine::SceneObject::Create("sibling");
    child->GetTransform()->SetParent(parent->GetTransform());
    Probe* onChild = Add(child, "c");
    Probe* onSibling = Add(sibling, "s");
    Probe* second = Add(sibling, "s2");
    Runtime().Step(0.01f);
    // The check before any Destroy shows that the flag starts out false for objects and components
    // alike.
    for (const engine::Object* o : std::vector<const engine::Object*>{parent, child, onChild, sibling, onSibling, second})
        EXPECT_FALSE(o->IsPendingDestroy()) << o->Name();

    engine::Object::Destroy(parent);
    // Marks a single component; its object and the other probe on it must stay unmarked.
    engine::Object::Destroy(second);
    EXPECT_TRUE(parent->IsPendingDestroy());
    EXPECT_TRUE(child->IsPendingDestroy());
    EXPECT_TRUE(onChild->IsPendingDestroy());
    EXPECT_TRUE(second->IsPendingDestroy());
    EXPECT_FALSE(sibling->IsPendingDestroy());
    EXPECT_FALSE(onSibling->IsPendingDestroy());

    engine::Ref<engine::SceneObject> rc(child);
    Runtime().Step(0.01f);
    EXPECT_FALSE(rc);
    // The whole list is compared, so second must be gone and onSibling still there.
    EXPECT_EQ(sibling->GetComponents<Probe>(), std::vector<Probe*>{onSibling});
    EXPECT_FALSE(onSibling->IsPendingDestroy());
}

TEST_F(LifecycleTest, NeverAwakenedComponentGetsNoDestroyHook) {
    auto* o = engine::SceneObject::Create("o");
    o->SetActive(false);
    Add(o, "a");
    // Takes effect without a step. Awake never ran on this probe, so neither OnDisable nor
    // OnDestroy is owed.
    engine::Object::DestroyImmediate(o);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ExceptionInOneUpdateIsLoggedAndOthersRun) {
    auto* o = engine::SceneObject::Create("o");
    auto* a = Add(o, "a");
    Add(o, "b");
    a->throwInUpdate = true;
    Take();
    // Two frames, because a script dropped after its first exception would look the same in one.
    Runtime().Step(0.01f);
    Runtime().Step(0.01f);
    auto calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "b.Update"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.Update"), 2);  // it is not removed
    // One entry per throw: the second exception is logged like the first.
    EXPECT_EQ(log.Count(engine::LogType::Exception, "boom"), 2);
}

TEST_F(LifecycleTest, QuitNotifiesLiveScriptsThenDestroysEverything) {
    auto* o = engine::SceneObject::Create("o");
    Add(o, "a");
    Take();
    Runtime().Quit();
    // The second call must add nothing; each hook is listed once below.
    Runtime().Quit();
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(Runtime().HasQuit());
}

TEST_F(LifecycleTest, KeptObjectsMoveToTheKeepAliveScene) {
    auto* o = engine::SceneObject::Create("o");
    auto* child = engine::SceneObject::Create("child");
    child->GetTransform()->SetParent(o->GetTransform());
    // Called on the child on purpose: the whole tree has to move, since parent and child share a
    // scene.
    engine::Object::DontDestroyOnLoad(child);  // the root moves with it
    EXPECT_EQ(o->GetScene()->Name(), "DontDestroyOnLoad");
    EXPECT_EQ(child->GetScene(), o->GetScene());
    // The path lookup still works, so the link to the parent survived the move and kept objects
    // can be found by name.
    EXPECT_EQ(engine::SceneObject::Find("o/child"), child);
}

}  // namespace
