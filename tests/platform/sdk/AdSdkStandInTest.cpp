#include "platform/sdk/AdSdkStandIn.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/NativeStandIns.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using sdk::AdSdkSettings;
using sdk::AdSdkStandIn;
using sdk::NativeStandIns;

// Records each callback with the thread it came on.
class Recorder : public engine::JavaProxy {
public:
    // The interface name matters: SetAdListener refuses a proxy made for another interface, as the
    // last test shows.
    Recorder() : JavaProxy(AdSdkStandIn::AdListenerInterface) {
        for (const char* m : {"OnAdGroupLoadStart", "OnAdLoad", "OnAdFail", "OnAdImpression", "OnAdImpressionFaild",
                              "OnAdClick", "OnAdClose", "OnReward"}) {
            // The name is captured by value because the loop variable changes. It points to a
            // string literal, so it stays valid for as long as the handler does.
            On(m, [this, m](const engine::JavaArgs& args) {
                std::lock_guard lock(mutex);
                std::string line = m;
                // The third argument of OnAdFail is the reason, and it joins the line: a failed
                // load is recorded as "OnAdFail network error". The other callbacks are recorded
                // by name alone.
                if (std::string(m) == "OnAdFail") line += " " + args.at(2).As<std::string>();
                calls.push_back(line);
                // Both lists grow under the same lock, so entry i of threads belongs to entry i of
                // calls.
                threads.push_back(std::this_thread::get_id());
                return engine::JavaValue{};
            });
        }
    }
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
};

class AdSdkStandInTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The journal test reads data/sdk/ads.log from this folder, so it has to be in place
        // before the first ad call.
        folder.UseAsDataFolders();
        AdSdkSettings s;
        // With no delays a drain has nothing to wait out. A fill of 1 gives an ad for each load,
        // where a fill of 0 ends in "No Fill".
        s.initMs = s.loadMs = s.showMs = 0;
        s.fill = 1;
        NativeStandIns::Ads().SetSettings(s);
        activity = engine::JavaClass(engine::NativeBridge::HostActivityClass)
                       .GetStatic<engine::JavaObject>(engine::NativeBridge::CurrentActivityField);
        // Registered for the "Reward" unit, the one the tests load and show.
        api.CallStatic("SetAdListener", "Reward", recorder);
    }
    // Edits a copy of the current settings and puts it back, so fields the edit leaves alone keep
    // their values from earlier calls. The parameter is a plain function pointer, so the lambdas
    // passed in cannot capture anything.
    void Set(void (*edit)(AdSdkSettings&)) {
        auto s = NativeStandIns::Ads().Settings();
        edit(s);
        NativeStandIns::Ads().SetSettings(s);
    }

    TempFolder folder;
    engine::JavaClass api{AdSdkStandIn::ClassName};
    engine::JavaObject activity;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(AdSdkStandInTest, TheSettingTextSetsTheBehaviourAndSkipsWhatItCannotRead) {
    AdSdkSettings s = AdSdkSettings::Parse("fill=1.0,load_ms=500,show_ms=1500,fail=0,close_early=1");
    EXPECT_EQ(s.fill, 1.0);
    EXPECT_EQ(s.loadMs, 500);
    EXPECT_EQ(s.showMs, 1500);
    EXPECT_FALSE(s.fail);
    EXPECT_TRUE(s.closeEarly);

    // Five items give three errors: "lots" is no number, colour is unknown and 7 is above the
    // range of fill. The empty item is skipped without an error, and never=1 is still taken
    // although bad items stand on both sides of it.
    AdSdkSettings bad = AdSdkSettings::Parse("fill=lots,colour=1,,never=1,fill=7");
    EXPECT_EQ(bad.fill, AdSdkSettings{}.fill);  // both refused
    EXPECT_TRUE(bad.never);
    EXPECT_EQ(bad.loadMs, AdSdkSettings{}.loadMs);
    EXPECT_EQ(log.Count(engine::LogType::Error, "TILEGAME_ADS"), 3);
    EXPECT_EQ(log.Count(engine::LogType::Error, "TILEGAME_ADS: unknown key colour"), 1);
}

TEST_F(AdSdkStandInTest, NumbersOutOfTheirRangeOrNotFiniteAreRefusedNeverCast) {
    const AdSdkSettings defaults;
    // The pairs cover values too large for an int, values that are not finite, negative ones,
    // fractions where a whole number is needed, and flags other than 0 and 1. 3600001 and
    // 4294967296 are each one past the largest value taken.
    for (const char* pair : {"load_ms=1e20", "show_ms=nan", "init_ms=inf", "load_ms=-1", "show_ms=2.5",
                             "load_ms=3600001", "seed=-1", "seed=4294967296", "seed=1.5", "fill=7", "fill=-0.1",
                             "fill=nan", "fail=2", "never=-1", "close_early=0.5", "revenue=-1", "revenue=inf"}) {
        SCOPED_TRACE(pair);
        // Cleared for each pair, so the count of 1 below belongs to this pair alone.
        log.Clear();
        const AdSdkSettings s = AdSdkSettings::Parse(pair);
        const std::string text = pair;
        // Splitting at the equals sign rebuilds the expected message: "load_ms=1e20" must be
        // logged with the key load_ms and the quoted text 1e20.
        const std::string key = text.substr(0, text.find('='));
        EXPECT_EQ(log.Count(engine::LogType::Error, "TILEGAME_ADS: bad value for " + key + ": \"" +
                                                        text.substr(text.find('=') + 1) + "\""),
                  1);
        // Each field is compared, not just the one named in the pair, so a refused value cannot
        // slip into another setting unnoticed.
        EXPECT_EQ(s.fill, defaults.fill);
        EXPECT_EQ(s.initMs, defaults.initMs);
        EXPECT_EQ(s.loadMs, defaults.loadMs);
        EXPECT_EQ(s.showMs, defaults.showMs);
        EXPECT_EQ(s.seed, defaults.seed);
        EXPECT_EQ(s.revenue, defaults.revenue);
        EXPECT_FALSE(s.fail || s.never || s.closeEarly);
    }
    // The ends of each range are taken.
    log.Clear();
    // 4294967295 is the largest 32-bit unsigned value, so the seed must not pass through a signed
    // int on its way.
    const AdSdkSettings edge = AdSdkSettings::Parse("fill=0,load_ms=3600000,show_ms=0,seed=4294967295,revenue=0,fail=1");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(edge.fill, 0.0);
    EXPECT_EQ(edge.loadMs, 3600000);
    EXPECT_EQ(edge.showMs, 0);
    EXPECT_EQ(edge.seed, 4294967295u);
    EXPECT_EQ(edge.revenue, 0.0);
    EXPECT_TRUE(edge.fail);
}

TEST_F(AdSdkStandInTest, AVideoLoadsShowsRewardsAndClosesOnTheSdkThread) {
    api.CallStatic("Load", activity, "Reward", R"({"customData":"x","userId":"d"})");
    // Without this drain the load could still be under way on the callback thread when the next
    // line asks for the ad.
    NativeStandIns::Ads().Drain();
    EXPECT_TRUE(api.CallStatic<bool>("IsAvaiable", "Reward"));
    api.CallStatic("Show", activity, "Reward");
    NativeStandIns::Ads().Drain();
    EXPECT_FALSE(api.CallStatic<bool>("IsAvaiable", "Reward"));  // a shown ad is used up
    // No load came in between, so this show has no ad to play and must end in OnAdImpressionFaild.
    api.CallStatic("Show", activity, "Reward");
    NativeStandIns::Ads().Drain();
    {
        std::lock_guard lock(recorder->mutex);
        // The order is part of the check: the reward comes before the close, and the last entry
        // belongs to the second show.
        EXPECT_EQ(recorder->calls, (std::vector<std::string>{"OnAdGroupLoadStart", "OnAdLoad", "OnAdImpression",
                                                             "OnReward", "OnAdClose", "OnAdImpressionFaild"}));
        for (auto id : recorder->threads) EXPECT_EQ(id, NativeStandIns::Ads().CallbackThread());
        EXPECT_NE(NativeStandIns::Ads().CallbackThread(), std::this_thread::get_id());
    }
    std::ifstream in(folder / "data/sdk/ads.log");
    const std::string journal{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const char* line : {"Load Reward {\"customData\":\"x\"", "callback OnAdLoad Reward", "Show Reward",
                             "callback OnAdClose Reward rewarded", "callback OnAdImpressionFaild Reward ad not ready"})
        EXPECT_NE(journal.find(line), std::string::npos) << line;
}

TEST_F(AdSdkStandInTest, LoadsFailNeverFillOrStayUnanswered) {
    Set([](AdSdkSettings& s) { s.fail = true; });
    api.CallStatic("Load", activity, "Reward", "{}");
    NativeStandIns::Ads().Drain();
    Set([](AdSdkSettings& s) {
        // The failure is switched off again so that the fill of 0 decides the outcome.
        s.fail = false;
        s.fill = 0;
    });
    api.CallStatic("Load", activity, "Reward", "{}");
    NativeStandIns::Ads().Drain();
    // The fill is still 0 here, yet no "No Fill" arrives: this load gets no callback at all, not
    // even OnAdGroupLoadStart. It still counts as a load, hence 3 loads and 1 unanswered.
    Set([](AdSdkSettings& s) { s.never = true; });
    api.CallStatic("Load", activity, "Reward", "{}");
    NativeStandIns::Ads().Drain();
    std::lock_guard lock(recorder->mutex);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"OnAdGroupLoadStart", "OnAdFail network error",
                                                         "OnAdGroupLoadStart", "OnAdFail No Fill"}));
    EXPECT_EQ(NativeStandIns::Ads().Unanswered(), 1);
    EXPECT_EQ(NativeStandIns::Ads().Loads("Reward"), 3);
    EXPECT_FALSE(api.CallStatic<bool>("HasSupportAdType", "NONE"));
    EXPECT_TRUE(api.CallStatic<bool>("HasSupportAdType", "MREC_Lang"));
}

TEST_F(AdSdkStandInTest, RefusesCallsTheJavaSideWouldRefuse) {
    // An object whose class is not an activity. The next two calls leave out the unit name and
    // pass a listener of the wrong interface.
    auto stranger = std::make_shared<engine::NativeObject>("java.lang.Object");
    api.CallStatic("Load", stranger, "Reward", "{}");
    api.CallStatic("Show", activity);
    api.CallStatic("SetAdListener", "Banner", std::make_shared<engine::JavaProxy>("com.other.Listener"));
    // The refusals reach the test as logged exceptions, not as throws. The refused load is not
    // counted either.
    EXPECT_EQ(log.Count(engine::LogType::Exception, "IllegalArgumentException"), 3);
    EXPECT_EQ(NativeStandIns::Ads().Loads("Reward"), 0);
}

}  // namespace
