/*
 * Checks how a module's context is started and how the models registered with it are ticked.
 * StartContext looks for an object with the module's name under the entrance root, creates it or
 * reuses it, adds the root component and moves the object to the given parent. A model passed
 * along joins a shared list without duplicates, which TickModel goes through. The demo module
 * keeps its record in globals, so these are reset on both sides of a test, and the entrance root
 * must be set before a module is started.
 */
#include "game/frame/context/ContextUtils.h"

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "tests/game/frame/DemoModule.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace demo;

class ContextUtilsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ResetDemo();
        entrance = engine::SceneObject::Create("GameRoot");
        ContextEntranceUtils::SetEntranceRoot(entrance->AddComponent<Host>());
        parent = engine::SceneObject::Create("Modules")->GetTransform();
    }
    void TearDown() override {
        WorldTest::TearDown();
        // The reset comes after the world has ended, so that anything modules write to the globals
        // while being destroyed is wiped too.
        ResetDemo();
    }
    struct Host : engine::Script {};
    engine::SceneObject* entrance = nullptr;
    engine::Transform* parent = nullptr;
};

TEST_F(ContextUtilsTest, NewModuleObjectStartsItsContextUnderTheParent) {
    ContextUtils::StartContext<DemoRoot>(parent, &g_model);
    ASSERT_NE(DemoRoot::Instance(), nullptr);
    engine::SceneObject* go = DemoRoot::Instance()->GetSceneObject();
    EXPECT_EQ(go->Name(), "DemoRoot");
    EXPECT_EQ(go->GetTransform()->Parent(), parent);
    EXPECT_EQ(g_record.starts, 1);
    EXPECT_EQ(ContextUtils::AllModelSingletons(), (std::vector<IModelSingleton*>{&g_model}));
}

// The object is found by name below the entrance root and is used again, not doubled. A null model
// is allowed and adds nothing to the list.
TEST_F(ContextUtilsTest, ExistingChildWithoutRootGetsTheComponentAndMoves) {
    auto* child = engine::SceneObject::Create("DemoRoot");
    child->GetTransform()->SetParent(entrance->GetTransform());
    ContextUtils::StartContext<DemoRoot>(parent, nullptr);
    EXPECT_EQ(child->GetComponent<DemoRoot>(), DemoRoot::Instance());
    EXPECT_EQ(child->GetTransform()->Parent(), parent);
    EXPECT_TRUE(ContextUtils::AllModelSingletons().empty());
}

// A null parent moves a reused object out to the top level; it does not stay where it was found.
TEST_F(ContextUtilsTest, WithoutParentTheModuleStandsAtTheTop) {
    auto* child = engine::SceneObject::Create("DemoRoot");
    child->GetTransform()->SetParent(entrance->GetTransform());
    ContextUtils::StartContext<DemoRoot>(nullptr, nullptr);
    EXPECT_EQ(child->GetComponent<DemoRoot>(), DemoRoot::Instance());
    EXPECT_EQ(child->GetTransform()->Parent(), nullptr);
}

TEST_F(ContextUtilsTest, SecondStartIsAnErrorAndRegistersNothing) {
    // The module object stays under the entrance root, where the second start finds it.
    ContextUtils::StartContext<DemoRoot>(entrance->GetTransform(), nullptr);
    // This call passes a model where the first did not, so an empty list afterwards shows that a
    // refused start stops before registering.
    ContextUtils::StartContext<DemoRoot>(entrance->GetTransform(), &g_model);
    EXPECT_EQ(log.Count(engine::LogType::Error, "DemoRoot模块已经启动过"), 1);
    EXPECT_EQ(entrance->GetTransform()->ChildCount(), 1);
    EXPECT_EQ(entrance->GetTransform()->GetChild(0)->GetSceneObject()->GetComponents<DemoRoot>().size(), 1u);
    EXPECT_EQ(g_record.starts, 1);
    EXPECT_TRUE(ContextUtils::AllModelSingletons().empty());
}

TEST_F(ContextUtilsTest, ModelsTickOnceEachAndOneThatThrowsIsLogged) {
    // The list holds plain pointers, so a model has to live for as long as it is ticked.
    DemoModel failing, other;
    failing.throws = true;
    ContextUtils::TickModel(0.05f);  // no models: nothing
    // Each start makes a new module object (the last one moved away from the entrance root);
    // g_model comes twice and is kept once.
    for (IModelSingleton* m : std::vector<IModelSingleton*>{&g_model, &failing, &g_model, &other})
        ContextUtils::StartContext<DemoRoot>(parent, m);
    // Four starts leave three models, in the order g_model, failing, other. The throwing one
    // therefore stands between two that must each still get their tick.
    ASSERT_EQ(ContextUtils::AllModelSingletons().size(), 3u);
    ContextUtils::TickModel(0.05f);
    EXPECT_EQ(g_model.ticks, (std::vector<float>{0.05f}));
    EXPECT_EQ(other.ticks, (std::vector<float>{0.05f}));  // ticked after the one that threw
    EXPECT_EQ(log.Count(engine::LogType::Exception, "model tick failed"), 1);
}

}  // namespace
