#include "game/services/ads/AdHelper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/NativeBridge.h"
#include "platform/sdk/NativeStandIns.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using ZqSDK::AdHelper;
using ZqSDK::AdInfo;
using ZqSDK::AdReportInfo;
using ZqSDK::ZqAdType;

class AdHelperTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        sdk::AdSdkSettings settings;
        settings.fill = 1.0;
        settings.initMs = settings.loadMs = settings.showMs = 0;
        sdk::NativeStandIns::Ads().SetSettings(settings);
    }
    void Frames() {
        for (int i = 0; i < 4; ++i) {
            sdk::NativeStandIns::Ads().Drain();
            Runtime().Step(0.05f);
        }
    }
    void Start() {
        AdHelper::Instance()->Init([this](bool ok) { started = ok; }, "{}", "device-1");
        Frames();
    }
    // Empty until the init callback runs, which keeps "no answer" apart from "answered false".
    std::optional<bool> started;
};

TEST_F(AdHelperTest, BeforeTheStartNothingReachesTheSdk) {
    engine::NativeBridge::Unregister(sdk::AdSdkStandIn::ClassName);  // a Java call would log its absence
    AdHelper* helper = AdHelper::Instance();
    EXPECT_FALSE(helper->IsAvabile(ZqAdType::Banner));
    int calls = 0;
    // The failure callback isn't called either. A caller that loads before the start gets no
    // answer at all and must not wait for one.
    helper->Load(ZqAdType::Interstitial, nullptr, nullptr, [&](auto&&...) { ++calls; }, {});
    helper->Show(ZqAdType::Interstitial, nullptr, nullptr, nullptr, nullptr, nullptr);
    helper->Close(ZqAdType::Banner);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_TRUE(helper->AdClents.empty());
}

TEST_F(AdHelperTest, TheStartMakesAClientPerTypeAndCallbacksArriveOnTheMainThreadInOrder) {
    Start();
    ASSERT_EQ(started, std::optional<bool>(true));
    EXPECT_EQ(AdHelper::Instance()->AdClents.size(), 9u);
    EXPECT_TRUE(log.Contains("InitListener OnInit:True"));

    // An unsupported type fails at once, without asking the SDK to load.
    std::vector<std::string> failure;
    // No Frames() follows, so the failure has to be reported inside Load itself. With no ad unit
    // for the type, the second argument is the text "none".
    AdHelper::Instance()->Load(ZqAdType::NONE, nullptr, nullptr,
                               [&](const std::string& l, const std::string& u, const std::string& e) {
                                   failure = {l, u, e};
                               },
                               {});
    EXPECT_EQ(failure, (std::vector<std::string>{"NONE", "none", "NONE not support"}));
    EXPECT_EQ(sdk::NativeStandIns::Ads().Loads("NONE"), 0);

    std::vector<std::string> seen;
    std::thread::id thread;
    AdHelper::Instance()->Load(
        ZqAdType::Interstitial, [&](const std::string&, const std::string& u, AdInfo) { seen.push_back("loaded " + u); },
        [&](const std::string&, const std::string&) {
            seen.push_back("start");
            // Compared below with the test's own thread to show where the callback ran.
            thread = std::this_thread::get_id();
        },
        nullptr, {"device-1", "sign"});
    sdk::NativeStandIns::Ads().Drain();
    EXPECT_TRUE(seen.empty());  // on the SDK's thread nothing of the game runs
    Frames();
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "loaded desk-Interstitial-1"}));
    EXPECT_EQ(thread, std::this_thread::get_id());

    // The player closes the ad before it ends: the close carries the flag, false.
    std::optional<bool> closedRewarded;
    AdInfo shownInfo;
    auto s = sdk::NativeStandIns::Ads().Settings();
    // A show of one minute keeps the ad open through Frames(), so the close further down can come
    // only from Close().
    s.showMs = 60000;
    sdk::NativeStandIns::Ads().SetSettings(s);
    AdHelper::Instance()->Show(
        ZqAdType::Interstitial,
        [&](const std::string&, const std::string&, AdInfo, bool rewarded) { closedRewarded = rewarded; },
        [&](const std::string&, const std::string&, AdInfo info) { shownInfo = info; }, nullptr, nullptr, nullptr);
    Frames();
    ASSERT_TRUE(shownInfo);
    EXPECT_EQ(shownInfo->adFormat, std::optional<std::string>("Interstitial"));
    // "sign" was the second value given to Load. It comes back with the show, so data passed at
    // load time stays with that ad.
    EXPECT_EQ(shownInfo->custom_data, std::optional<std::string>("sign"));
    // Tests for "no close yet"; the optional is empty, which is different from the false expected
    // after Close().
    EXPECT_FALSE(closedRewarded);
    AdHelper::Instance()->Close(ZqAdType::Interstitial);
    Frames();
    EXPECT_EQ(closedRewarded, std::optional<bool>(false));
    EXPECT_TRUE(log.Contains("AdClent [Interstitial][desktop_Interstitial] OnAdClose:desk-Interstitial-1 ,adInfoStr:{"));
}

TEST_F(AdHelperTest, PauseAndResumeReachTheSdk) {
    TempFolder folder;
    folder.UseAsDataFolders();
    Start();
    Runtime().SendPause(true);
    Runtime().SendPause(false);
    std::ifstream in(folder / "data/sdk/ads.log");
    const std::string journal{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto pause = journal.find("OnPause");
    ASSERT_NE(pause, std::string::npos);
    // The search starts at the pause entry, so a resume written before it wouldn't count.
    EXPECT_NE(journal.find("OnResume", pause), std::string::npos);
}

TEST_F(AdHelperTest, TheAdInformationReadsWhatItHasAndDefaultsTheRest) {
    // A missing field and a null one read alike: adFormat is absent and custom_data is null, and
    // both are empty. The missing number becomes 0.
    auto info = AdReportInfo::Phase(R"({"adUnitId":"u1","network_firm_id":7,"custom_data":null})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->vl_revenue, 0.0);
    EXPECT_FALSE(info->adFormat);
    EXPECT_FALSE(info->custom_data);
    EXPECT_EQ(info->network_firm_id, 7);
    EXPECT_EQ(AdReportInfo::Phase(info->ToString())->adUnitId, std::optional<std::string>("u1"));
    // Text that is valid JSON but not an object, such as a list or a string, is refused like
    // broken text.
    for (const char* bad : {"", "not json", "[1,2]", "\"text\""}) EXPECT_FALSE(AdReportInfo::Phase(bad)) << bad;

    // The result is text whatever the value's type, so the number 3 comes back as "3". A missing
    // key and unreadable JSON both give the default.
    EXPECT_EQ(ZqSDK::JsonUtils::GetJsonValue(R"({"a":"x","n":3})", "a", "d"), "x");
    EXPECT_EQ(ZqSDK::JsonUtils::GetJsonValue(R"({"a":"x","n":3})", "n", "d"), "3");
    EXPECT_EQ(ZqSDK::JsonUtils::GetJsonValue(R"({"a":"x"})", "b", "d"), "d");
    EXPECT_EQ(ZqSDK::JsonUtils::GetJsonValue("broken", "a", "d"), "d");
    // The first member is the user id, yet customData is written first. The quote inside the id
    // has to be escaped.
    EXPECT_EQ((ZqSDK::CustomData{"id\"1", "mrec_lang"}.ToJson()), R"({"customData":"mrec_lang","userId":"id\"1"})");
}

}  // namespace
