/*
 * Exercises the start-up of a module's context, from the root component through its binder to the
 * start command, and what a second module then sees. Adding a root to a scene object builds its
 * context at once, and the demo classes note what happened in the shared g_record. Bindings made
 * across contexts are visible to roots created later, while a start signal stays with its own
 * module. The last test uses a bare binder to show how commands and mediators receive the manager
 * hubs.
 */
#include "game/frame/context/SignalMVCSContext.h"

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "game/frame/ClientSDKManager.h"
#include "game/frame/CommonManager.h"
#include "tests/game/frame/DemoModule.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace demo;

class SignalMVCSContextTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ResetDemo();
    }
    void TearDown() override {
        // The demo globals are reset after the world has gone, so whatever its tear-down still
        // records does not reach the next test.
        WorldTest::TearDown();
        ResetDemo();
    }
};

// A second module that binds nothing of its own, to look at what the first one shared.
struct OtherStartSignal : context::Signal<> {};
struct OtherStartCommand : CommandBase {
    void Execute() {}
};
class OtherContext : public SignalMVCSContext<OtherStartSignal> {
public:
    using SignalMVCSContext::SignalMVCSContext;

protected:
    void MapBindings() override {}
};
class OtherRoot : public ContextRoot<OtherRoot, OtherContext> {
protected:
    // Creates the context without registering this root, which is why Instance() and
    // CrossContext() of this type stay null while GetContext() works.
    void Awake() override { CreateContext<OtherContext>(); }
};

TEST_F(SignalMVCSContextTest, CreatingTheRootRunsTheStartCommandOnceWithItsInjection) {
    auto* go = engine::SceneObject::Create("DemoRoot");
    DemoRoot* root = go->AddComponent<DemoRoot>();
    EXPECT_EQ(DemoRoot::Instance(), root);
    ASSERT_NE(DemoRoot::CrossContext(), nullptr);
    // No Step has run yet: the start command executes inside AddComponent.
    EXPECT_EQ(g_record.starts, 1);
    EXPECT_EQ(g_record.startContextView, go);
    EXPECT_EQ(g_record.startSignalManager, &g_signals);

    // The start signal again, and a second start: the start command does not run again.
    DemoRoot::CrossContext()->GetInjectionBinder().GetInstance<DemoStartSignal>()->Dispatch();
    DemoRoot::CrossContext()->Start();
    EXPECT_EQ(g_record.starts, 1);
}

TEST_F(SignalMVCSContextTest, SignalManagerAndModelAreSharedWithLaterContexts) {
    // The demo root must come first, because the other context binds nothing itself and can only
    // find what was shared before.
    engine::SceneObject::Create("DemoRoot")->AddComponent<DemoRoot>();
    auto* other = engine::SceneObject::Create("OtherRoot")->AddComponent<OtherRoot>();
    auto& binder = other->GetContext()->GetInjectionBinder();
    EXPECT_EQ(binder.GetInstance<DemoSignalManager>().get(), &g_signals);
    EXPECT_EQ(binder.GetInstance<DemoModel>().get(), &g_model);
    EXPECT_FALSE(binder.HasBinding<DemoStartSignal>());  // each module keeps its start signal
    EXPECT_EQ(OtherRoot::Instance(), nullptr);           // this root does not keep the instance
    EXPECT_EQ(OtherRoot::CrossContext(), nullptr);
}

TEST_F(SignalMVCSContextTest, BoundScreenViewGetsItsMediatorWithTheContextView) {
    auto* rootObject = engine::SceneObject::Create("DemoRoot");
    rootObject->AddComponent<DemoRoot>();
    auto* screen = engine::SceneObject::Create("DemoScreen");
    // The screen is put under the root before the view is added, so the view has a context view
    // above it from the beginning.
    screen->GetTransform()->SetParent(rootObject->GetTransform());
    auto* view = screen->AddComponent<DemoUIView>();
    // Registration is looked for after one Step, and the removal after Destroy likewise after
    // another.
    Runtime().Step(0.05f);
    EXPECT_EQ(view->GetContextView(), rootObject);
    EXPECT_EQ(g_record.screen, (std::vector<std::string>{"register DemoRoot"}));
    engine::Object::Destroy(screen);
    Runtime().Step(0.05f);
    EXPECT_EQ(g_record.screen, (std::vector<std::string>{"register DemoRoot", "remove"}));
}

}  // namespace

namespace {

struct ProbeCommand : CommandBase {
    void Execute() {}
};
struct ProbeMediator : MediatorBase {};

TEST_F(SignalMVCSContextTest, CommandsAndMediatorsGetTheHubsOnceTheyAreBound) {
    context::InjectionBinder binder;
    ProbeCommand before;
    // Injecting with nothing bound does not fail; the fields stay null, and DataManager() returns
    // null as well instead of reaching through the missing CommonManager.
    binder.InjectInto(before);
    EXPECT_EQ(before.CommonManager, nullptr);
    EXPECT_EQ(before.ClientSDKManager, nullptr);
    EXPECT_EQ(before.DataManager(), nullptr);

    binder.Bind<CommonManager>().ToValue(CommonManager::Instance()).ToSingleton().CrossContext();
    binder.Bind<ClientSDKManager>().ToValue(ClientSDKManager::Instance()).ToSingleton().CrossContext();
    // A new command is used, so its pointers can only come from the bindings just made.
    ProbeCommand command;
    binder.InjectInto(command);
    EXPECT_EQ(command.CommonManager, CommonManager::Instance());
    EXPECT_EQ(command.ClientSDKManager, ClientSDKManager::Instance());
    EXPECT_EQ(command.DataManager(), CommonManager::Instance()->DataManager());
    ProbeMediator mediator;
    binder.InjectInto(mediator);
    EXPECT_EQ(mediator.CommonManager, CommonManager::Instance());
    EXPECT_EQ(mediator.ClientSDKManager, ClientSDKManager::Instance());
}

}  // namespace
