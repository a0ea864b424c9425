/*
 * Checks that dispatching a bound signal creates and runs commands, with their dependencies
 * injected and the signal's arguments passed on. The commands write into one journal that the
 * injection binder hands out, so its lines show what ran, in which order and with what payload.
 * The tests cover bindings that run once, several commands on one signal, signals bound by type,
 * and signals that live longer or shorter than the binder.
 */
#include "platform/context/CommandBinder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Journal {
    std::vector<std::string> lines;
};

// Records its injected journal, its payload and whether it is a fresh object.
struct LevelCommand : context::Command {
    void Inject(context::InjectionBinder& binder) override { journal = binder.GetInstance<Journal>(); }
    void Execute(int level, const std::string& by) {
        // The flag starts false in each object, so " again" would appear only if the binder ran
        // the same command object twice.
        journal->lines.push_back("level " + std::to_string(level) + " by " + by + (ran ? " again" : ""));
        ran = true;
        if (onExecute) onExecute();
    }
    std::shared_ptr<Journal> journal;
    bool ran = false;
    // Static because the binder creates the commands and a test has no object to set it on. It
    // outlives each test, so the fixture clears it before and after, or a lambda holding dead
    // references could be called.
    static inline std::function<void()> onExecute;
};

// Takes no payload: it runs for a signal that carries one anyway.
struct PlainCommand : context::Command {
    void Inject(context::InjectionBinder& binder) override { journal = binder.GetInstance<Journal>(); }
    void Execute() { journal->lines.push_back("plain"); }
    std::shared_ptr<Journal> journal;
};

struct StartSignal : context::Signal<> {};

class CommandBinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        injection.Bind<Journal>().ToValue(&journal);
        LevelCommand::onExecute = nullptr;
    }
    void TearDown() override { LevelCommand::onExecute = nullptr; }
    Journal journal;
    context::InjectionBinder injection;
    // Declared after the injection binder it refers to, so it is built after it and destroyed
    // before it.
    context::CommandBinder commands{injection};
};

TEST_F(CommandBinderTest, OnceOnlyBindingRunsItsCommandOnceWithPayloadAndInjection) {
    context::Signal<int, std::string> signal;
    commands.Bind(signal).To<LevelCommand>().Once();
    // A dispatch from inside the command finds the binding already gone.
    LevelCommand::onExecute = [&] { signal.Dispatch(99, "inside"); };
    signal.Dispatch(3, "home");
    signal.Dispatch(4, "home");
    // Neither the nested dispatch with 99 nor the second one with 4 leaves a line.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"level 3 by home"}));
    EXPECT_FALSE(commands.IsBound(signal));
    EXPECT_EQ(signal.ListenerCount(), 0u);
}

TEST_F(CommandBinderTest, EveryDispatchMakesFreshCommandsInBindingOrder) {
    context::Signal<int, std::string> signal;
    commands.Bind(signal).To<LevelCommand>();
    commands.Bind(signal).To<PlainCommand>();  // binding again adds to the same binding
    signal.Dispatch(1, "a");
    signal.Dispatch(2, "b");
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"level 1 by a", "plain", "level 2 by b", "plain"}));
    // Removes the whole binding with both of its commands: a third dispatch would otherwise add
    // two lines to the four.
    commands.Unbind(signal);
    signal.Dispatch(3, "c");
    EXPECT_EQ(journal.lines.size(), 4u);
}

TEST_F(CommandBinderTest, SignalBoundByTypeIsTheInjectionSingleton) {
    commands.Bind<StartSignal>().To<PlainCommand>().Once();
    // The binding by type names no signal object, so the one from the injection binder must be the
    // very one the commands listen to.
    auto signal = injection.GetInstance<StartSignal>();
    ASSERT_NE(signal, nullptr);
    EXPECT_EQ(signal, injection.GetInstance<StartSignal>());
    signal->Dispatch();
    signal->Dispatch();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"plain"}));
}

TEST(CommandBinderLifetimeTest, SignalsOnEitherSideOfTheBinderLifetime) {
    Journal journal;
    context::InjectionBinder injection;
    injection.Bind<Journal>().ToValue(&journal);
    context::Signal<> outlives;
    {
        // Held by pointer so that it can be destroyed while the binder still has a binding for it;
        // the other signal is declared outside the block and outlives the binder.
        auto dies = std::make_unique<context::Signal<>>();
        context::CommandBinder commands(injection);
        commands.Bind(outlives).To<PlainCommand>();
        commands.Bind(*dies).To<PlainCommand>();
        dies.reset();  // the binder must not touch it when it goes
    }
    outlives.Dispatch();  // the binder that is gone took its listener with it
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(outlives.ListenerCount(), 0u);
}

}  // namespace
