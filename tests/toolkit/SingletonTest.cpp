/*
 * Tests five singleton bases: two for plain classes, two for components and one for data objects.
 * The small types at the top make the hidden steps visible through counters and flags, such as how
 * often a destructor or onCreated ran. Component singletons are registered by adding them to a
 * scene object, and duplicates disappear during a later frame, so those tests step the runtime
 * before checking.
 */
#include "toolkit/Singleton.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "tests/support/TestWorld.h"

namespace {

class Hidden : public Halvex::Singleton<Hidden> {
    // The base creates the object, so it needs access to the private constructor.
    friend class Halvex::Singleton<Hidden>;
    Hidden() = default;

public:
    ~Hidden() { ++deleted; }
    int value = 0;
    // Counts destructor runs, which shows whether Destroy frees the object or only lets go of it.
    static inline int deleted = 0;
};

struct Fragile : Halvex::Singleton<Fragile> {
    // Static, so it keeps its value between tests; the test sets it explicitly before each use.
    static inline bool fail = true;
    Fragile() {
        if (fail) throw std::runtime_error("not yet");
    }
};

struct Plain : Halvex::SimpleSingleton<Plain> {
    int value = 0;
};

class Keeper : public Halvex::ComponentSingleton<Keeper> {
public:
    int created = 0;

protected:
    // Runs for the component that becomes the instance, so created stays 0 on a duplicate.
    void onCreated() override { ++created; }
};

class PerScene : public Halvex::SingleSceneComponentSingleton<PerScene> {};

struct Settings : Halvex::DataObjectSingleton<Settings> {
    int value = 0;
};

using ToolkitSingletonTest = WorldTest;

TEST_F(ToolkitSingletonTest, SingletonWithPrivateConstructorIsLazyAndDestroyable) {
    Hidden* first = Hidden::Instance();
    ASSERT_NE(first, nullptr);
    first->value = 7;
    EXPECT_EQ(Hidden::GetSingleton(), first);
    Hidden::Destroy();
    Hidden* second = Hidden::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->value, 0) << "a new instance after Destroy";
    // Destroy only forgets: a holder of the old instance may still use it.
    EXPECT_EQ(Hidden::deleted, 0);
    EXPECT_EQ(first->value, 7);
    first->value = 8;
    EXPECT_EQ(Hidden::Instance(), second);
}

TEST_F(ToolkitSingletonTest, SingletonConstructorErrorReachesTheCaller) {
    Fragile::fail = true;
    EXPECT_THROW(Fragile::Instance(), std::runtime_error);
    // A constructor that threw leaves no half-made instance behind, so the next call tries again
    // and succeeds.
    Fragile::fail = false;
    EXPECT_NE(Fragile::Instance(), nullptr);
}

TEST_F(ToolkitSingletonTest, SimpleAndDataObjectSingletonsKeepOneInstance) {
    Plain::GetSingleton()->value = 3;
    EXPECT_EQ(Plain::GetSingleton()->value, 3);
    Settings* s = Settings::GetSingleton();
    s->value = 4;
    EXPECT_EQ(Settings::GetSingleton(), s);
    // The data object is named after its class.
    EXPECT_EQ(s->Name(), "Settings");
}

TEST_F(ToolkitSingletonTest, HandPlacedComponentSingletonSurvivesSceneLoads) {
    engine::Scene* first = engine::SceneManager::ActiveScene();
    engine::SceneObject* go = engine::SceneObject::Create("Placed");
    Keeper* keeper = go->AddComponent<Keeper>();
    EXPECT_NE(go->GetComponent<Halvex::PersistAcrossScenes>(), nullptr);
    EXPECT_EQ(keeper->created, 1);

    engine::SceneObject* dup = engine::SceneObject::Create("Duplicate");
    Keeper* second = dup->AddComponent<Keeper>();
    EXPECT_EQ(second->created, 0) << "a duplicate gets no onCreated";
    // The Ref turns false once its object is destroyed, so it can be tested when the raw pointer
    // dup is no longer usable.
    engine::Ref<engine::SceneObject> dupRef(dup);

    engine::SceneManager::CreateScene("Next", true);
    // Unloading the scene in which keeper was placed would destroy it, had it not been moved to
    // DontDestroyOnLoad.
    engine::SceneManager::UnloadScene(first);
    Runtime().Step(0.05f);
    EXPECT_FALSE(dupRef);
    EXPECT_EQ(Keeper::Instance(), keeper);
    EXPECT_EQ(keeper->GetSceneObject()->GetScene()->Name(), "DontDestroyOnLoad");
}

TEST_F(ToolkitSingletonTest, ComponentSingletonCreatesItsObjectAndEndsAfterQuit) {
    Keeper* keeper = Keeper::Instance();
    ASSERT_NE(keeper, nullptr);
    // With none placed by hand, Instance builds a scene object named after the class.
    EXPECT_EQ(keeper->GetSceneObject()->Name(), "Keeper");
    EXPECT_EQ(keeper->created, 1);
    // After the quit Instance gives null rather than building a new object, so callers that run
    // late must check.
    Runtime().Quit();
    EXPECT_EQ(Keeper::Instance(), nullptr);
}

TEST_F(ToolkitSingletonTest, SingleSceneSingletonIsFoundPerScene) {
    // Unlike Keeper, this kind doesn't create itself. FAIL returns from the test if no exception
    // comes.
    try {
        PerScene::Instance();
        FAIL() << "no instance should raise";
    } catch (const std::runtime_error& e) {
        // The trailing blank is part of the message.
        EXPECT_STREQ(e.what(), "PerScene instance no init ");
    }
    engine::Scene* first = engine::SceneManager::ActiveScene();
    PerScene* a = engine::SceneObject::Create("A")->AddComponent<PerScene>();
    EXPECT_EQ(PerScene::Instance(), a);

    engine::Scene* next = engine::SceneManager::CreateScene("Next", true);
    // "A" still lives in the first scene, which stays loaded, so "B" is a duplicate although it is
    // in another scene.
    PerScene* b = engine::SceneObject::Create("B")->AddComponent<PerScene>();
    engine::Ref<PerScene> bRef(b);
    Runtime().Step(0.05f);
    EXPECT_FALSE(bRef) << "a second one in the loaded scenes destroys itself";

    // Unloading takes "A" away, so "C" has no rival, survives the step and becomes the instance.
    engine::SceneManager::UnloadScene(first);
    engine::Ref<PerScene> c(engine::SceneObject::Create("C")->AddComponent<PerScene>());
    Runtime().Step(0.05f);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetSceneObject()->GetScene(), next);
    EXPECT_EQ(PerScene::Instance(), c.Get()) << "after a scene change the next scene's one is found";
}

}  // namespace
