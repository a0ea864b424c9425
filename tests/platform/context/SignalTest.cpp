/*
 * Checks the order, identity and timing rules of signal listeners. Listeners run in the order they
 * were added, an equal one is refused, and changes made during a dispatch follow different rules:
 * a removal counts at once, an addition only from the next dispatch. The last test checks that
 * four arguments of mixed types arrive intact.
 */
#include "platform/context/Signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Screen {
    std::vector<std::string>* calls;
    std::string name;
    void OnLevel(int level) { calls->push_back(name + std::to_string(level)); }
};

TEST(SignalTest, ListenersRunInOrderOfAddingAndAreAddedOnce) {
    std::vector<std::string> calls;
    Screen a{&calls, "a"}, b{&calls, "b"};
    context::Signal<int> signal;
    using L = context::Signal<int>::Listener;
    // b is added before a, so the expected "b7", "a7" can only come from the order of adding.
    EXPECT_TRUE(signal.AddListener(L::Bind(&b, &Screen::OnLevel)));
    EXPECT_TRUE(signal.AddListener(L::Bind(&a, &Screen::OnLevel)));
    EXPECT_FALSE(signal.AddListener(L::Bind(&b, &Screen::OnLevel)));  // a screen that adds itself again
    signal.Dispatch(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"b7", "a7"}));

    calls.clear();
    // The listener is built anew for the removal, so it is matched by its object and method and
    // not by being the same instance. A second removal finds nothing and returns false.
    EXPECT_TRUE(signal.RemoveListener(L::Bind(&b, &Screen::OnLevel)));
    EXPECT_FALSE(signal.RemoveListener(L::Bind(&b, &Screen::OnLevel)));
    signal.Dispatch(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"a8"}));

    calls.clear();
    signal.RemoveAllListeners();
    signal.Dispatch(9);  // without listeners: nothing
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(signal.ListenerCount(), 0u);
}

TEST(SignalTest, ChangesDuringADispatch) {
    context::Signal<> signal;
    std::vector<std::string> calls;
    context::Signal<>::Listener second = [&] { calls.push_back("second"); };
    context::Signal<>::Listener late = [&] { calls.push_back("late"); };
    // Runs in both dispatches, so in the second it tries again to remove a listener that is gone
    // and to add one that is present. Neither has an effect, and "late" is heard once.
    context::Signal<>::Listener first = [&] {
        calls.push_back("first");
        signal.RemoveListener(second);  // removed inside another's call
        signal.AddListener(late);       // added inside: waits for the next dispatch
    };
    signal.AddListener(first);
    signal.AddListener(second);
    signal.Dispatch();
    // "second" was still waiting for its turn when it was removed, so it is skipped within the
    // same dispatch.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    signal.Dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(SignalTest, CarriesUpToFourArguments) {
    context::Signal<int, long long, std::string, const std::vector<int>&> signal;
    std::string seen;
    signal.AddListener([&](int a, long long b, std::string c, const std::vector<int>& d) {
        seen = std::to_string(a) + "|" + std::to_string(b) + "|" + c + "|" + std::to_string(d.size());
    });
    // 5000000000 does not fit in 32 bits, so a narrowed argument would show up in the text. The
    // vector is a temporary that lives until the dispatch returns, long enough for a listener
    // taking it by reference.
    signal.Dispatch(3, 5000000000LL, "x", {1, 2});
    EXPECT_EQ(seen, "3|5000000000|x|2");
}

}  // namespace
