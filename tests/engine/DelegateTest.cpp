/*
 * Checks how event handlers are compared, added, removed and called. Handlers wrap free functions,
 * bound members or lambdas, and an Event<int> calls them in the order they were added. The
 * functions and Listener write their calls to g_calls, so a test compares that list with the calls
 * it expects.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Delegate.h"

namespace {

// Global because the free functions have no object to reach a log through. SetUp empties it so
// that no test sees another's calls.
std::vector<std::string> g_calls;
void FreeA(int v) { g_calls.push_back("A" + std::to_string(v)); }
void FreeB(int v) { g_calls.push_back("B" + std::to_string(v)); }

struct Listener {
    std::string name;
    void On(int v) { g_calls.push_back(name + std::to_string(v)); }
    void Other(int v) { g_calls.push_back(name + "o" + std::to_string(v)); }
};

class DelegateTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    using Handler = engine::Event<int>::Handler;
};

TEST_F(DelegateTest, EqualityByFunctionTargetAndToken) {
    Listener x{"x"}, y{"y"};
    EXPECT_EQ(Handler(&FreeA), Handler(&FreeA));
    EXPECT_NE(Handler(&FreeA), Handler(&FreeB));
    EXPECT_EQ(Handler::Bind(&x, &Listener::On), Handler::Bind(&x, &Listener::On));
    EXPECT_NE(Handler::Bind(&x, &Listener::On), Handler::Bind(&y, &Listener::On));
    EXPECT_NE(Handler::Bind(&x, &Listener::On), Handler::Bind(&x, &Listener::Other));
    int token = 0;
    // The two lambdas have different types, so the shared token alone makes these handlers equal.
    EXPECT_EQ(Handler::WithToken(&token, [](int) {}), Handler::WithToken(&token, [](int) {}));
    Handler lambda([](int) {});
    Handler copy = lambda;
    EXPECT_EQ(lambda, copy);
    EXPECT_NE(lambda, Handler([](int) {}));
    // Capturing lambdas of different types each have an identity of their own.
    int n = 0;
    Handler up([&n](int) { ++n; });
    Handler down([&n](int) { --n; });
    EXPECT_NE(up, down);
}

TEST_F(DelegateTest, AddTwiceCallsTwiceRemoveTakesTheLastEqualOne) {
    Listener x{"x"};
    engine::Event<int> e;
    e += &FreeA;
    e += Handler::Bind(&x, &Listener::On);
    e += &FreeA;
    e.Invoke(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A1", "x1", "A1"}));
    g_calls.clear();
    // Taking away the last FreeA leaves A, x. Removing the first would leave x, A, and the next
    // raise would show it.
    EXPECT_TRUE(e.Remove(&FreeA));
    e.Invoke(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A2", "x2"}));
    EXPECT_TRUE(e.Remove(&FreeA));
    EXPECT_FALSE(e.Remove(&FreeA));
    EXPECT_EQ(e.Count(), 1u);
}

TEST_F(DelegateTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    engine::Event<int> e;
    Handler late([](int v) { g_calls.push_back("late" + std::to_string(v)); });
    Handler first([&](int v) {
        g_calls.push_back("first" + std::to_string(v));
        // FreeB is removed and late added while the raise is running, yet this raise still calls
        // FreeB and doesn't call late.
        e.Remove(&FreeB);
        e.Add(late);
    });
    e += first;
    e += &FreeB;
    e.Invoke(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first1", "B1"}));
    g_calls.clear();
    // After the first raise the event holds first and late, so removing first leaves late alone.
    e.Remove(first);
    e.Invoke(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late2"}));
}

TEST_F(DelegateTest, SubscriptionsFromManyThreadsAreNeverLost) {
    engine::Event<int> e;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) e.Add(Handler([](int) {}));
        });
    for (auto& t : threads) t.join();
    // 8 threads times 200 adds. A lost update between two threads would make the count smaller.
    EXPECT_EQ(e.Count(), 1600u);
}

}  // namespace
