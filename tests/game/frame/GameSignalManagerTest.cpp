/*
 * Fixes the payload types of the game's signals at compile time and checks their dispatching at
 * run time. The assertions stop the build when a signal's parameters change, so that its
 * dispatchers and listeners are changed along with it. The tests then show that a dispatch reaches
 * its own signal's listeners only, that a command bound to a signal runs without answering, and
 * that a builder's Init() creates its singleton object.
 */
#include "game/frame/context/GameSignalManager.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/SceneObject.h"
#include "platform/context/CommandBinder.h"
#include "game/frame/context/ZiYuanKuangBuilder.h"
#include "tests/support/TestWorld.h"

namespace {

using C = GameSignalManager::CommandManager;
// Compares the whole signal type, so number, order, constness and references of the parameters
// must all match. A Signal<std::int64_t>, for example, does not pass as carrying int, although the
// values would convert.
template <class Field, class... A>
constexpr bool Carries = std::is_same_v<Field, context::Signal<A...>>;

// The payloads that the board, the screens and the models agree on.
static_assert(Carries<decltype(C::Start3DGameSignal), int>);
// An empty parameter list stands for a signal without payload, Signal<>.
static_assert(Carries<decltype(C::PreInit3DGameSignal)>);
static_assert(Carries<decltype(C::StartDeskTop3DGameSignal), int>);
static_assert(Carries<decltype(C::StartPlayEndSignal)>);
static_assert(Carries<decltype(C::Stop3DGameSignal)>);
static_assert(Carries<decltype(C::Pause3DGameSignal)>);
static_assert(Carries<decltype(C::PickOneModelSignal), MahjongControl*, bool>);
static_assert(Carries<decltype(C::DeleteOnePairSignal), engine::Vector3>);
static_assert(Carries<decltype(C::GameContinueSignal), int>);
static_assert(Carries<decltype(C::ChestTypeSignal), ChestType>);
static_assert(Carries<decltype(C::GameHintSignal), engine::Transform*>);
static_assert(Carries<decltype(C::GameUndoSignal), engine::Transform*>);
static_assert(Carries<decltype(C::GamePickedChangeSignal), int>);
static_assert(Carries<decltype(C::GameShuffleSignal), engine::Transform*>);
// The reference is part of the type: a list passed by value would fail here.
static_assert(Carries<decltype(C::ShowUnlockMahjongSignal), bool, const std::vector<int>&>);
static_assert(Carries<decltype(C::ShowCoinEffectSignal), engine::Transform*, int, std::function<void()>, GameItem>);
static_assert(Carries<decltype(C::PopupWindow), bool>);
static_assert(Carries<decltype(C::ShowRemoteMessage)>);
static_assert(Carries<decltype(C::ResetHomeUI), bool>);
static_assert(Carries<decltype(C::Finish3DGameSignal)>);
static_assert(Carries<decltype(C::AutoHintSignal)>);
static_assert(Carries<decltype(C::SaveDeskTopSignal)>);
// The second value has to be 64 bits wide; the test below sends 3,000,000,000 through it, more
// than the 2,147,483,647 that a 32-bit int holds.
static_assert(Carries<decltype(C::HeartTickEvent), int, std::int64_t>);
static_assert(Carries<decltype(C::UseMagicWand)>);
static_assert(Carries<decltype(GameSignalManager::ServiceManager::SendCGMessageSignal),
                      const SendCGMessageCommand::CommandParam&>);

class GameSignalManagerTest : public WorldTest {};

TEST_F(GameSignalManagerTest, SignalsCarryTheirPayloadsToTheirOwnListenersOnly) {
    auto& signals = GameSignalManager::Instance()->CommandSignalManager;
    // Repeated Instance() calls must lead to the same signals, or a listener added through one
    // call would miss a dispatch made through another.
    EXPECT_EQ(&GameSignalManager::Instance()->CommandSignalManager, &signals);
    std::vector<std::string> heard;
    signals.Start3DGameSignal.AddListener([&](int level) { heard.push_back("start " + std::to_string(level)); });
    signals.StartDeskTop3DGameSignal.AddListener([&](int level) { heard.push_back("desktop " + std::to_string(level)); });
    signals.HeartTickEvent.AddListener([&](int hearts, std::int64_t seconds) {
        heard.push_back("hearts " + std::to_string(hearts) + " " + std::to_string(seconds));
    });
    // The callback is part of the payload and the listener itself has to run it. It does so after
    // its own entry, which is why "landed" comes last.
    signals.ShowCoinEffectSignal.AddListener([&](engine::Transform*, int count, std::function<void()> done, GameItem item) {
        heard.push_back("coins " + std::to_string(count) + " item " + std::to_string(static_cast<int>(item)));
        done();
    });
    // The desktop signal has the same int payload and a listener of its own, yet no "desktop"
    // entry may appear in the list.
    signals.Start3DGameSignal.Dispatch(12);
    signals.HeartTickEvent.Dispatch(10000, 3'000'000'000LL);  // seconds left beyond 32 bits
    signals.ShowCoinEffectSignal.Dispatch(nullptr, 5, [&] { heard.push_back("landed"); }, GameItem::Coin);
    signals.Finish3DGameSignal.Dispatch();  // without listeners: nothing
    EXPECT_EQ(heard, (std::vector<std::string>{"start 12", "hearts 10000 3000000000", "coins 5 item 1", "landed"}));
}

TEST_F(GameSignalManagerTest, SendCGMessageSignalRunsItsCommandWhichDoesNothing) {
    auto& signal = GameSignalManager::Instance()->ServiceSignalManager.SendCGMessageSignal;
    context::InjectionBinder injection;
    // Built on the injection binder and declared after it, so it is also destroyed first.
    context::CommandBinder commands(injection);
    commands.Bind(signal).To<SendCGMessageCommand>();
    bool answered = false;
    SendCGMessageCommand::CommandParam param;
    param.ResponseCallback = [&] { answered = true; };
    signal.Dispatch(param);
    // A once-only binding would be gone after the first dispatch, so the second one and the
    // IsBound() check belong together.
    signal.Dispatch(param);
    // Neither run of the command called the response callback, which would have set the flag.
    EXPECT_FALSE(answered);
    EXPECT_TRUE(commands.IsBound(signal));  // not once-only
}

TEST_F(GameSignalManagerTest, ZiYuanKuangBuilderInitOnlyCreatesItsObject) {
    ZiYuanKuangBuilder::Instance()->Init();
    // The object is found by the name the singleton gives it, so renaming it there breaks this
    // lookup.
    EXPECT_NE(engine::SceneObject::Find("(singleton) ZiYuanKuangBuilder"), nullptr);
    EXPECT_EQ(ZiYuanKuangBuilder::Instance(), ZiYuanKuangBuilder::Instance());
}

}  // namespace
