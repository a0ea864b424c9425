#include "platform/sdk/PushStandIn.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/sdk/NativeStandIns.h"
#include "platform/sdk/StandInSettings.h"
#include "tests/support/TestWorld.h"

namespace {

// Counts its calls and keeps the thread of the latest one. The thread is stored before the atomic
// count goes up, so a test that has seen the count can read the thread.
class Action : public engine::JavaProxy {
public:
    Action() : JavaProxy(sdk::PushStandIn::ActionInterface) {
        On("Invoke", [this](const engine::JavaArgs&) {
            thread = std::this_thread::get_id();
            ++calls;
            return engine::JavaValue{};
        });
    }
    std::atomic<int> calls{0};
    std::thread::id thread;
};

class PushStandInTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        sdk::PushSettings s;
        s.initMs = 0;
        Push().SetSettings(s);
    }
    static sdk::PushStandIn& Push() { return sdk::NativeStandIns::Push(); }
    // Looks the class up in the bridge and calls it directly, so a JavaException reaches the test,
    // which EXPECT_THROW depends on.
    static engine::JavaValue Call(const std::string& method, engine::JavaArgs args) {
        return engine::NativeBridge::Find(sdk::PushStandIn::ClassName)->CallStatic(method, args);
    }
    engine::JavaValue activity = engine::JavaValue(std::make_shared<engine::NativeObject>(sdk::NativeStandIns::ActivityClass));
};

TEST_F(PushStandInTest, TheStartAnswersOnTheSdkThreadAndThePlanKeepsWhatWasRegistered) {
    auto action = std::make_shared<Action>();
    Call("Init", {activity, engine::JavaValue(action)});
    Push().Drain();
    EXPECT_EQ(action->calls, 1);
    EXPECT_NE(action->thread, std::this_thread::get_id());

    // The arguments are id, title, text, delay in seconds and activity. Id 2 is registered twice
    // and the later entry replaces the earlier, so three calls leave two pending with "Again" at
    // 60 seconds.
    Call("Register", {engine::JavaValue(2), "Come back", "A level waits", engine::JavaValue(1800), activity});
    Call("Register", {engine::JavaValue(1), "Language", "Pick one", engine::JavaValue(5), activity});
    Call("Register", {engine::JavaValue(2), "Again", "Later", engine::JavaValue(60), activity});
    auto pending = Push().Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending.at(2).title, "Again");
    EXPECT_EQ(pending.at(2).delaySeconds, 60);
    Call("Unregister", {activity, engine::JavaValue(1)});
    EXPECT_EQ(Push().Pending().count(1), 0u);
    Call("UnregisterAll", {activity});
    EXPECT_TRUE(Push().Pending().empty());
}

TEST_F(PushStandInTest, BadCallsAndTheFailModeThrowAsTheJavaSideWould) {
    auto action = std::make_shared<Action>();
    EXPECT_THROW(Call("Init", {engine::JavaValue(action)}), engine::JavaException);  // no activity
    // The id is passed as the text "2". Argument types are checked, so it is refused, not
    // converted.
    EXPECT_THROW(Call("Register", {"2", "t", "b", engine::JavaValue(5), activity}), engine::JavaException);
    sdk::PushSettings s;
    s.fail = true;
    Push().SetSettings(s);
    // The same arguments are accepted further down, so it is the fail mode that throws here.
    EXPECT_THROW(Call("Init", {activity, engine::JavaValue(action)}), engine::JavaException);
    EXPECT_THROW(Call("UnregisterAll", {activity}), engine::JavaException);
    // Resets the fail flag too, so the never mode is tested by itself.
    s = {};
    s.never = true;
    Push().SetSettings(s);
    Call("Init", {activity, engine::JavaValue(action)});
    Push().Drain();
    EXPECT_EQ(action->calls, 0);
    // The two starts that threw are not counted. The one that was accepted but never answered is.
    EXPECT_EQ(Push().Inits(), 1);
}

TEST_F(PushStandInTest, ASettingTakesItsKnownKeysAndLogsTheRest) {
    std::map<std::string, double> taken;
    // Returning false from the callback reports the key as unknown, which is how "odd" is logged.
    // "fail=x" is refused for its value and never reaches the map, and the empty item between the
    // commas passes in silence.
    sdk::ReadStandInSetting("TILEGAME_TEST", "init_ms=20,fail=x,odd=1,,never=1", [&](const std::string& k, double v) {
        if (k == "odd") return false;
        taken[k] = v;
        return true;
    });
    EXPECT_EQ(taken, (std::map<std::string, double>{{"init_ms", 20}, {"never", 1}}));
    EXPECT_EQ(log.Count(engine::LogType::Error, "TILEGAME_TEST: bad value for fail: \"x\""), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "TILEGAME_TEST: unknown key odd"), 1);
}

}  // namespace
