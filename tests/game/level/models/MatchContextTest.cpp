/*
 * Checks how module contexts share what they bind and how a context attaches mediators to its
 * screens. The first test starts the match and player modules and then injects a command and a
 * view through the binder of a later context. The second builds a small context with a list of two
 * screens. Both use the demo module, whose global record is reset around each test.
 */
#include "game/level/models/MatchContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "game/frame/context/ContextUtils.h"
#include "game/level/models/PlayerContext.h"
#include "tests/game/frame/DemoModule.h"
#include "tests/support/TestWorld.h"

namespace {

class MatchContextTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        demo::ResetDemo();
    }
    void TearDown() override {
        WorldTest::TearDown();
        // Reset again after the world is gone, so whatever the teardown adds to the record does
        // not reach the next test.
        demo::ResetDemo();
    }
};

// Module code that follows the command and view bases.
struct ProbeCommand : MatchBaseCommand {};
struct ProbeView : PlayerBaseUIView {};

TEST_F(MatchContextTest, BothModulesShareTheirModelsAndSignalManagersWithLaterContexts) {
    ContextUtils::StartContext<MatchRoot>(nullptr, MatchModel::Instance());
    ContextUtils::StartContext<PlayerRoot>(nullptr, PlayerModel::Instance());
    // The list follows the order in which the contexts were started.
    EXPECT_EQ(ContextUtils::AllModelSingletons(),
              (std::vector<IModelSingleton*>{MatchModel::Instance(), PlayerModel::Instance()}));

    auto* later = engine::SceneObject::Create("DemoRoot")->AddComponent<demo::DemoRoot>();
    auto& binder = later->GetContext()->GetInjectionBinder();
    ProbeCommand command;
    // The command is a plain object on the stack, so nothing injects it on its own; the demo
    // context's binder does it here with the match module's objects.
    command.Inject(binder);
    EXPECT_EQ(command.Model, MatchModel::Instance());
    EXPECT_EQ(command.SignalManager, MatchSignalManager::Instance());
    // The match module supplies no service, so this member stays null after injection.
    EXPECT_EQ(command.Service, nullptr);
    ProbeView* view = engine::SceneObject::Create("Probe")->AddComponent<ProbeView>();
    view->Inject(binder);
    EXPECT_EQ(view->Model, PlayerModel::Instance());
    EXPECT_EQ(view->SignalManager, PlayerSignalManager::Instance());
    // Each module keeps its start signal to itself.
    EXPECT_FALSE(binder.HasBinding<MatchStartSignal>());
    EXPECT_FALSE(binder.HasBinding<PlayerStartSignal>());
}

struct OtherUIView : ViewBase {};
struct OtherUIMediator : MediatorBase {
    // The entry in the shared record is the proof that the mediator was created and registered.
    void OnRegister() override { demo::g_record.screen.push_back("other"); }
};
struct ListStartSignal : context::Signal<> {};
struct ListContext : SignalMVCSContext<ListStartSignal> {
    using SignalMVCSContext::SignalMVCSContext;
    void MapBindings() override {
        BindScreens(ScreenBindings<ScreenBinding<demo::DemoUIView, demo::DemoUIMediator>,
                                   ScreenBinding<OtherUIView, OtherUIMediator>>{});
    }
};
struct ListRoot : ContextRoot<ListRoot, ListContext> {
    void Awake() override { CreateContext<ListContext>(); }
};

TEST_F(MatchContextTest, EveryScreenOfABindingListGetsItsMediator) {
    auto* root = engine::SceneObject::Create("ListRoot");
    root->AddComponent<ListRoot>();
    for (const char* name : {"A", "B"}) {
        auto* screen = engine::SceneObject::Create(name);
        // The parent is set before the view is added, so the view already sits below ListRoot when
        // it looks for a context.
        screen->GetTransform()->SetParent(root->GetTransform());
        if (std::string(name) == "A")
            screen->AddComponent<demo::DemoUIView>();
        else
            screen->AddComponent<OtherUIView>();
    }
    Runtime().Step(0.05f);
    // One entry per screen, in the order of creation; the first comes from the demo mediator. A
    // missing or doubled registration would change the list.
    EXPECT_EQ(demo::g_record.screen, (std::vector<std::string>{"register ListRoot", "other"}));
}

}  // namespace
