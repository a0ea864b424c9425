/*
 * Checks the life of a context: its start-up steps, the bindings it shares with other contexts,
 * and the way views and mediators attach to it. Contexts, views and mediators all append to one
 * global list of steps, which the tests compare to prove the order of calls. A view registers on
 * its first run, joining the context above it in the scene or else the first context, and gets a
 * mediator if one is bound to its type.
 */
#include "platform/context/Context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace {

// Global because the engine and the contexts create the objects that write to it. The fixture
// clears it before each test, and tests clear it again to look at a single phase.
std::vector<std::string> g_steps;

struct Shared {
    int value = 0;
};

class RecordingContext : public context::Context {
public:
    using context::Context::Context;
    Shared shared;
    Shared local;

protected:
    void AddCoreComponents() override {
        // The base step still has to run; the override only adds a record after it.
        context::Context::AddCoreComponents();
        g_steps.push_back("core");
    }
    void MapBindings() override {
        g_steps.push_back("bindings");
        // Both bindings have the same type and differ only by name and scope. They hold addresses
        // of members, so they are good only as long as this context lives.
        GetInjectionBinder().Bind<Shared>("shared").ToValue(&shared).CrossContext();
        GetInjectionBinder().Bind<Shared>("local").ToValue(&local);
    }
    void PostBindings() override { g_steps.push_back("post"); }
    void Launch() override { g_steps.push_back("launch"); }
};

class HomeView : public context::View {
public:
    void Inject(context::InjectionBinder& binder) override {
        contextView = binder.GetInstance<engine::SceneObject>(context::kContextViewKey).get();
        g_steps.push_back("view injected");
    }
    engine::SceneObject* contextView = nullptr;
};

class HomeMediator : public context::Mediator {
public:
    void Inject(context::InjectionBinder& binder) override {
        shared = binder.GetInstance<Shared>("shared").get();
        g_steps.push_back("mediator injected");
    }
    // Tells whether the view was already set when the call came, which the mediator test relies
    // on.
    void OnRegister() override { g_steps.push_back(GetView() ? "registered with view" : "registered"); }
    void OnRemove() override { g_steps.push_back("removed"); }
    Shared* shared = nullptr;
};

class ContextTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        g_steps.clear();
    }
    RecordingContext* MakeContext(const std::string& name) {
        auto* view = engine::SceneObject::Create(name)->AddComponent<context::ContextView>();
        return view->CreateContext<RecordingContext>();
    }
};

TEST_F(ContextTest, StartRunsItsStepsOnceAndBindsTheCoreComponents) {
    RecordingContext* ctx = MakeContext("GameRoot");
    // CreateContext has already gone through the steps, as the later tests find the bindings
    // without calling Start. This call must therefore add nothing to the four steps.
    ctx->Start();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"core", "bindings", "post", "launch"}));
    auto& binder = ctx->GetInjectionBinder();
    EXPECT_EQ(binder.GetInstance<context::InjectionBinder>().get(), &binder);
    EXPECT_EQ(binder.GetInstance<context::CommandBinder>().get(), &ctx->GetCommandBinder());
    EXPECT_EQ(binder.GetInstance<engine::SceneObject>(context::kContextViewKey).get(),
              ctx->GetContextView()->GetSceneObject());
    EXPECT_TRUE(ctx->IsFirst());
}

TEST_F(ContextTest, LaterContextsJoinTheFirst) {
    // The order of creation matters: the first one made becomes FirstContext, and the second binds
    // "shared" again in the common store, replacing the address set by the first.
    RecordingContext* first = MakeContext("GameRoot");
    RecordingContext* second = MakeContext("MatchRoot");
    EXPECT_EQ(context::Context::FirstContext(), first);
    EXPECT_FALSE(second->IsFirst());
    // Each context's cross-context binding is seen from the other; the local ones are not.
    EXPECT_EQ(first->GetInjectionBinder().GetInstance<Shared>("shared").get(), &second->shared);  // the later one replaced it
    // Both contexts bind "local", and each finds its own, because that binding is not marked as
    // cross-context.
    EXPECT_EQ(second->GetInjectionBinder().GetInstance<Shared>("local").get(), &second->local);
    // A null value will do, since only the presence of the binding is asked about.
    first->GetInjectionBinder().Bind<int>("only in first").ToValue(nullptr);
    EXPECT_FALSE(second->GetInjectionBinder().HasBinding<int>("only in first"));
    // Bound after both contexts exist, so sharing is not limited to what was there when they
    // joined.
    first->GetInjectionBinder().Bind<Shared>("late").ToValue(&first->local).CrossContext();
    EXPECT_EQ(second->GetInjectionBinder().GetInstance<Shared>("late").get(), &first->local);

    // When the first goes, the survivors keep what they shared.
    engine::Object::DestroyImmediate(first->GetContextView()->GetSceneObject());
    // The second context is not promoted in its place; there is simply no first one any more.
    EXPECT_EQ(context::Context::FirstContext(), nullptr);
    // Only the presence is checked. The entry holds the address of a member of the first context,
    // so it is not fetched here.
    EXPECT_TRUE(second->GetInjectionBinder().HasBinding<Shared>("late"));
}

TEST_F(ContextTest, ViewGetsItsMediatorOnRegistrationAndItIsToldOnRemoval) {
    RecordingContext* ctx = MakeContext("MatchRoot");
    // The pair must be bound before the view's first run, because that is when the mediator is
    // looked up.
    ctx->GetMediationBinder().Bind<HomeView, HomeMediator>();
    auto* screen = engine::SceneObject::Create("Home");
    // Placing the screen under the context view is what leads the view to this context.
    screen->GetTransform()->SetParent(ctx->GetContextView()->GetTransform());
    auto* view = screen->AddComponent<HomeView>();
    g_steps.clear();
    EXPECT_FALSE(view->IsRegisteredWithContext());  // registration waits for the view's first run
    Runtime().Step(0.05f);
    // The view gets its dependencies first, then the mediator gets its own, and OnRegister comes
    // last with the view already set, so a mediator may use both there.
    EXPECT_EQ(g_steps, (std::vector<std::string>{"view injected", "mediator injected", "registered with view"}));
    EXPECT_EQ(view->GetContext(), ctx);
    EXPECT_EQ(view->contextView, ctx->GetContextView()->GetSceneObject());
    // The mediator is added as a component to the view's own scene object.
    auto* mediator = screen->GetComponent<HomeMediator>();
    ASSERT_NE(mediator, nullptr);
    EXPECT_EQ(mediator->GetView(), view);
    EXPECT_EQ(mediator->shared, &ctx->shared);

    g_steps.clear();
    engine::Object::Destroy(screen);
    // The removal is carried out during this step, and the mediator is told then.
    Runtime().Step(0.05f);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"removed"}));
}

TEST_F(ContextTest, ViewWithoutAContextViewAboveJoinsTheFirstContext) {
    RecordingContext* first = MakeContext("GameRoot");
    // A second context gives the loose view a choice; it must take the first and not the latest.
    MakeContext("UIRoot");
    auto* view = engine::SceneObject::Create("Loose")->AddComponent<HomeView>();  // no binding: no mediator
    Runtime().Step(0.05f);
    EXPECT_EQ(view->GetContext(), first);
    EXPECT_EQ(view->GetSceneObject()->GetComponent<HomeMediator>(), nullptr);
    EXPECT_TRUE(view->IsRegisteredWithContext());
}

}  // namespace
