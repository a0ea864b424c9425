#include "game/meta/shop/ShopManager.h"
#include "game/services/ads/GameADManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "game/frame/ManagerMediator.h"
#include "game/level/models/GameModel.h"
#include "game/services/analytics/ThinkSDK.h"
#include "platform/sdk/Analytics.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/ads/AdHelper.h"
#include "game/services/ads/GameFeaturesManager.h"
#include "game/services/native/AllSDKManager.h"
#include "platform/sdk/NativeStandIns.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

namespace {

using com::quenn::game::GameADManager;
using com::velmora::ChannelSDK::AllSDKManager;

// One event in two forms: the values as text for simple comparisons, and the raw table, which
// keeps the order and the types of the values.
struct SentEvent {
    std::string name;
    std::map<std::string, std::string> properties;
    std::thread::id thread;
    sdk::AnalyticsTable raw;
};

class GameADManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        // Some tests pass frames of 0.5 s. The high limit keeps the engine from shortening them,
        // which would upset the retry times.
        engine::Time::SetMaximumDeltaTime(10);
        ManagerMediator::GuidGenerator()->Init();
        tasks = ManagerMediator::TaskQueueManager();
        sdk::AdSdkSettings settings;
        settings.fill = 1.0;
        settings.initMs = settings.loadMs = settings.showMs = 0;
        Sdk().SetSettings(settings);
        GameModel::Instance()->DeviceID = "device-1";
        ThinkSDK::Instance()->Init();
        // The analytics may have sent events during its own start; they don't belong to the test.
        // SetUp also runs again within the rewarded-video test, so the list and the position have
        // to begin anew.
        events.clear();
        collected = 0;
        Message::AddListener(MsgType::LoadLangADFinish,
                             engine::Delegate<void(const std::any&)>::WithToken(this, [this](const std::any&) {
                                 ++langFinished;
                             }));
    }

    static sdk::AdSdkStandIn& Sdk() { return sdk::NativeStandIns::Ads(); }
    static GameADManager* Ads() { return GameADManager::Instance(); }
    // Copies the settings, edits the copy and puts it back. The parameter is a plain function
    // pointer, so the lambda passed in can't capture anything.
    void Change(void (*edit)(sdk::AdSdkSettings&)) {
        auto s = Sdk().Settings();
        edit(s);
        Sdk().SetSettings(s);
    }

    // One frame: the SDK's thread has sent what is due, the main-thread queue hands it over,
    // then the timers tick.
    void Frame(float seconds = 0.05f) {
        Sdk().Drain();
        Runtime().Step(seconds);
        // The queue ticks with the delta time that Step has just set, so it has to come after
        // Step.
        tasks->Tick(engine::Time::DeltaTime());
    }
    // The ad events the analytics stand-in took since the last look, their values as text.
    void Collect() const {
        const std::vector<sdk::AnalyticsEvent> sent = sdk::Analytics::Sent();
        // The position moves on for skipped events too, so a later call looks only at what is new.
        // Without it the counts would grow with each look.
        for (; collected < sent.size(); ++collected) {
            const sdk::AnalyticsEvent& e = sent[collected];
            if (e.name.rfind("AD_", 0) != 0) continue;
            SentEvent copy{e.name, {}, e.thread, e.properties};
            for (const auto& [key, value] : e.properties.items())
                copy.properties[key] = value.is_string() ? value.get<std::string>() : value.dump();
            events.push_back(std::move(copy));
        }
    }
    void Settle() {
        // Six frames are 0.3 s of game time. That is enough for a chain of callbacks, but less
        // than the half second for which IsADShowing stays set after an ad.
        for (int i = 0; i < 6; ++i) Frame();
    }
    void Start() {
        AllSDKManager::InitSDK();
        Settle();
    }
    std::vector<std::string> Names() const {
        Collect();
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.name);
        return names;
    }
    // Returns the first event of that name, or null. The pointer leads into the events vector, so
    // it mustn't be used after a later Collect() has added events, which can move the elements;
    // Names() and CountOf() collect as well.
    const SentEvent* Find(const std::string& name) const {
        Collect();
        for (const auto& e : events)
            if (e.name == name) return &e;
        return nullptr;
    }
    int CountOf(const std::string& name) const {
        Collect();
        int n = 0;
        for (const auto& e : events) n += e.name == name;
        return n;
    }
    std::string Journal() const {
        std::ifstream in(folder / "data/sdk/ads.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TempFolder folder;
    TaskQueueManager* tasks = nullptr;
    // Mutable because the const look-up helpers call Collect(), which fills the list on demand.
    mutable std::vector<SentEvent> events;
    mutable std::size_t collected = 0;
    int langFinished = 0;
};

TEST_F(GameADManagerTest, TheStartLoadsEveryFormatOnceAndEveryCallbackRunsOnTheMainThread) {
    Start();
    AllSDKManager::InitSDK();  // the first Home show after the boot: nothing more
    Settle();
    for (const char* type : {"Interstitial", "Reward", "Banner", "MREC_Lang"}) EXPECT_EQ(Sdk().Loads(type), 1) << type;
    EXPECT_EQ(Sdk().Loads("MREC_Main"), 0);  // no language chosen yet: the language variant
    EXPECT_EQ(Ads()->InterLoadStatus, GameADManager::LoadStatusSuccess);
    EXPECT_EQ(Ads()->VideoLoadStatus, GameADManager::LoadStatusSuccess);
    EXPECT_TRUE(Ads()->readyInterstitialAd());
    EXPECT_TRUE(GameModel::Instance()->IsVideoReady());
    EXPECT_TRUE(GameModel::Instance()->IsLoadLangAdFinish);
    EXPECT_EQ(langFinished, 1);

    // The banner shows itself once loaded.
    EXPECT_TRUE(Sdk().IsShowing("Banner"));
    const SentEvent* banner = Find("AD_Show_Banner");
    ASSERT_NE(banner, nullptr);
    // The source names the load as the trigger: the manager showed the banner itself and no caller
    // asked for it.
    EXPECT_EQ(banner->properties.at("source"), "BannerLoaded");
    EXPECT_EQ(banner->properties.at("adUnitId"), "desk-Banner-1");
    EXPECT_EQ(banner->properties.at("adFormat"), "Banner");
    Collect();
    for (const auto& e : events) EXPECT_EQ(e.thread, std::this_thread::get_id()) << e.name;

    const std::string journal = Journal();
    // Only the start of customData is compared: the device id comes first and more may follow it.
    EXPECT_NE(journal.find("Load Interstitial {\"customData\":\"device-1"), std::string::npos);
    EXPECT_NE(journal.find("callback OnAdLoad Reward"), std::string::npos);
}

TEST_F(GameADManagerTest, AnInterstitialAtALevelAdPointRunsTheFollowUpOnceAfterItCloses) {
    // Set before the start and the show, since whether an ad point applies depends on the player's
    // level.
    PlayerModel::Instance()->SetLevel(20);
    Start();
    auto flags = com::velmora::ChannelSDK::GameFeaturesManager::Instance()->AdShowFlags(30);
    ASSERT_TRUE(flags);
    ASSERT_EQ(flags->size(), 2u);
    GameModel* game = GameModel::Instance();

    int followUps = 0;
    // The follow-up is what the game does next. It must run exactly once whether the ad is shown,
    // is missing, fails or has been bought off; otherwise the player would be stuck or moved on
    // twice.
    game->ShowInterstitalAD("GameInsertAD1", [&] { ++followUps; });
    EXPECT_EQ(followUps, 0);  // waits for the ad's end
    EXPECT_TRUE(Ads()->IsADShowing);
    EXPECT_TRUE(game->IsWatchingAd);
    Settle();
    EXPECT_EQ(followUps, 1);
    EXPECT_FALSE(game->IsWatchingAd);
    EXPECT_EQ(Sdk().Shows("Interstitial"), 1);
    EXPECT_EQ(Find("AD_Show_Interstitial")->properties.at("source"), "GameInsertAD1");
    EXPECT_EQ(Find("AD_Close_Interstitial")->properties.at("source"), "GameInsertAD1");
    EXPECT_EQ(Sdk().Loads("Interstitial"), 2);  // reloaded after the close
    // Settle() passed 0.3 s and these twelve frames add 0.6 s, so the half second after the end is
    // over.
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_FALSE(Ads()->IsADShowing);  // half a second after the end

    // Once ad removal is owned the follow-up runs at once and nothing shows.
    ShopManager::Instance()->SetIsBuyRemoveAD(true);
    game->ShowInterstitalAD("GameInsertAD2", [&] { ++followUps; });
    EXPECT_EQ(followUps, 2);
    // The count is checked again after the SDK had time to answer, so a late callback can't run
    // the follow-up a second time.
    Settle();
    EXPECT_EQ(followUps, 2);
    EXPECT_EQ(Sdk().Shows("Interstitial"), 1);
    EXPECT_TRUE(log.Contains("[AD] ShowInterstitalAD show failed  errCode:BuyRemoveAD"));
}

TEST_F(GameADManagerTest, AnInterstitialNotLoadedLetsTheCallerGoOnAndOneWhoseShowFailsEndsOnce) {
    PlayerModel::Instance()->SetLevel(20);
    // Has to come before Start(), because the first loads go out there and would otherwise be
    // filled.
    Change([](sdk::AdSdkSettings& s) { s.fill = 0; });
    Start();
    GameModel* game = GameModel::Instance();
    int followUps = 0;
    game->ShowInterstitalAD("LevelComplete", [&] { ++followUps; });
    EXPECT_EQ(followUps, 1);  // at once: nothing loaded
    EXPECT_EQ(Sdk().Shows("Interstitial"), 0);

    // A loaded one whose show fails.
    Change([](sdk::AdSdkSettings& s) {
        s.fill = 1;
        s.showFail = true;
    });
    // The loop allows up to 25 s of game time and stops as soon as an ad is ready.
    for (int i = 0; i < 50 && !Ads()->readyInterstitialAd(); ++i) Frame(0.5f);  // the retry after 2 s fills
    ASSERT_TRUE(Ads()->readyInterstitialAd());
    // Taken after the retries, so that the one further load expected below is the reload that
    // follows the failed show.
    const int loads = Sdk().Loads("Interstitial");
    game->ShowInterstitalAD("pause", [&] { ++followUps; });
    // Still 1, from the earlier miss: this ad was loaded, so the follow-up waits for the show's
    // result.
    EXPECT_EQ(followUps, 1);
    Settle();
    EXPECT_EQ(followUps, 2);  // once, on the failure
    EXPECT_FALSE(game->IsWatchingAd);
    // The stored callback is dropped once it has run, so a later event has nothing left to call.
    EXPECT_FALSE(Ads()->interstitalSuccessFunc);
    EXPECT_EQ(CountOf("AD_Close_Interstitial"), 0);
    EXPECT_EQ(Sdk().Loads("Interstitial"), loads + 1);
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_FALSE(Ads()->IsADShowing);
    Settle();
    EXPECT_EQ(followUps, 2);
}

TEST_F(GameADManagerTest, ARewardedVideoGrantsItsRewardOncePerShowAlsoWhenClosedEarly) {
    for (bool closeEarly : {false, true}) {
        SCOPED_TRACE(closeEarly ? "closed early" : "watched");
        // Each round needs a fresh world. The framework has already run SetUp once, so the world
        // is reset before SetUp is called again by hand.
        ResetWorld();
        SetUp();
        events.clear();
        if (closeEarly) Change([](sdk::AdSdkSettings& s) { s.closeEarly = true; });
        Start();
        GameModel* game = GameModel::Instance();
        int granted = 0, failed = 0;
        // A second show proves two things: a new video was loaded after the first, and the reward
        // of the first isn't granted again.
        for (int show = 1; show <= 2; ++show) {
            ASSERT_TRUE(game->IsVideoReady());
            game->PlayRewardVideo([&] { ++granted; }, [&] { ++failed; }, "doubleCoin");
            Settle();
            EXPECT_EQ(granted, show);
        }
        EXPECT_EQ(failed, 0);
        // A watched video sends both a reward and a close, yet grants once. One closed early sends
        // only the close and still grants, so the close has to grant whatever the reward event
        // hasn't.
        EXPECT_EQ(CountOf("AD_Reward_Reward"), closeEarly ? 0 : 2);
        EXPECT_EQ(CountOf("AD_Close_Reward"), 2);
        EXPECT_EQ(Find("AD_Show_Reward")->properties.at("source"), "doubleCoin");
        EXPECT_EQ(Find("AD_Show_Reward")->properties.at("revenue"), "0.0015");
    }
}

TEST_F(GameADManagerTest, AnAdEventCarriesTheAdInfoInOrderWithNumbersAsNumbers) {
    Start();
    GameModel::Instance()->PlayRewardVideo([] {}, [] {}, "doubleCoin");
    Settle();
    const SentEvent* show = Find("AD_Show_Reward");
    ASSERT_NE(show, nullptr);
    std::vector<std::string> keys;
    for (const auto& [key, value] : show->raw.items()) keys.push_back(key);
    // The event's own properties, then what the analytics adds.
    const std::vector<std::string> own{"revenue", "vl_revenue", "networkName", "networkplacement", "custom_data",
                                       "network_firm_id", "adgroup_name", "adnode_name", "mediation", "vl_mediation",
                                       "adFormat", "countryCode", "adUnitId", "source"};
    // Checked first because the next line builds a range of that length from keys; with fewer keys
    // it would run past the end.
    ASSERT_GE(keys.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(own.size())), own);
    // The same amount is sent twice: revenue as text and vl_revenue as a number. The types matter
    // to whoever reads the events, so neither may change into the other.
    EXPECT_TRUE(show->raw["revenue"].is_string());
    ASSERT_TRUE(show->raw["vl_revenue"].is_number_float());
    EXPECT_DOUBLE_EQ(show->raw["vl_revenue"].get<double>(), 0.0015);
    EXPECT_TRUE(show->raw["network_firm_id"].is_number_integer());
    EXPECT_TRUE(show->raw["vl_mediation"].is_number_integer());
}

TEST_F(GameADManagerTest, AnAdEventWithoutAdInfoNamesTheDeviceRegion) {
    // The facts are set as a whole, so the current ones are copied and only the region is changed.
    engine::DeviceFacts facts = engine::SystemInfo::Facts();
    facts.systemRegion = "DE";
    engine::SystemInfo::SetFacts(facts);
    Change([](sdk::AdSdkSettings& s) { s.fill = 0; });
    Start();
    // With nothing loaded there is no ad information to take a country from, so the event falls
    // back on the device region. It is sent inside the call, without a frame in between.
    Ads()->showVideo("revive", [] {}, [] {});
    const SentEvent* miss = Find("AD_NO_Reward");
    ASSERT_NE(miss, nullptr);
    EXPECT_EQ(miss->properties.at("countryCode"), "DE");
}

TEST_F(GameADManagerTest, AVideoMissOrAFailedShowRunsTheFailCallbackOnce) {
    Change([](sdk::AdSdkSettings& s) { s.fill = 0; });
    Start();
    int granted = 0, failed = 0;
    Ads()->showVideo("revive", [&] { ++granted; }, [&] { ++failed; });
    // The failure is reported within showVideo, before a frame runs.
    EXPECT_EQ(failed, 1);
    const SentEvent* miss = Find("AD_NO_Reward");
    ASSERT_NE(miss, nullptr);
    EXPECT_EQ(miss->properties.at("source"), "revive");
    EXPECT_EQ(miss->properties.at("loadStatus"), GameADManager::LoadStatusError);
    // The details of the last failed load travel with the miss, joined by "#": the ad unit, the id
    // and the SDK's message.
    EXPECT_EQ(miss->properties.at("loadErrorInfo"), "desktop_Reward#desk-Reward-1#No Fill");
    // A miss has no ad, so the key is left out and not sent empty.
    EXPECT_EQ(miss->properties.count("adUnitId"), 0u);

    Change([](sdk::AdSdkSettings& s) {
        s.fill = 1;
        s.showFail = true;
    });
    // Waits for a retry to be filled under the new settings, for at most 25 s of game time.
    for (int i = 0; i < 50 && !Ads()->isVideoReady(); ++i) Frame(0.5f);
    ASSERT_TRUE(Ads()->isVideoReady());
    Ads()->showVideo("revive", [&] { ++granted; }, [&] { ++failed; });
    Settle();
    // One failure from the miss and one from the failed show; neither call grants.
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(granted, 0);
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_FALSE(Ads()->IsADShowing);  // a failed video does not hold the "showing" state
}

TEST_F(GameADManagerTest, ALoadThatNeverFillsRetriesAfterTheBackOffAndTheNativeAdStopsAfterFive) {
    Change([](sdk::AdSdkSettings& s) { s.fill = 0; });
    Start();
    // When each new interstitial request reached the SDK, in game seconds.
    std::vector<float> at;
    // Start() has already made the first load, so the first change in this count is the first
    // retry.
    int seen = Sdk().Loads("Interstitial");
    // The gaps checked below sum to 190 s and the eighth request comes 64 s later, at about 254 s,
    // so 260 s is just long enough. A longer back-off needs a longer loop.
    for (float t = 0; t < 260; t += 0.25f) {
        Frame(0.25f);
        if (Sdk().Loads("Interstitial") != seen) {
            seen = Sdk().Loads("Interstitial");
            at.push_back(engine::Time::Seconds());
        }
    }
    // The wait doubles from 2 s and stays at 64 s once it gets there.
    const std::vector<float> gaps = {2, 4, 8, 16, 32, 64, 64};
    ASSERT_GE(at.size(), gaps.size() + 1) << "retries seen: " << at.size();
    // The time of the first load isn't recorded. The start value is set 2 s before the first
    // retry, so the measured gaps begin with the second.
    float previous = at[0] - gaps[0];
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        // The tolerance covers the quarter-second frames and the frame or more that a failure
        // takes to get back to the manager.
        EXPECT_NEAR(at[i] - previous, gaps[i], 0.6f) << "retry " << i + 1;
        previous = at[i];
    }
    // Nothing was filled, so each reward load must have produced exactly one failure event.
    EXPECT_EQ(CountOf("AD_LoadFail_Reward"), Sdk().Loads("Reward"));
    EXPECT_EQ(Find("AD_LoadFail_Reward")->properties.at("source"), "RewardLoad");
    EXPECT_EQ(Sdk().Loads("MREC_Lang"), 6);  // the first load and five retries
    EXPECT_EQ(langFinished, 1);               // however many results came

    // A fill resets the back-off.
    Change([](sdk::AdSdkSettings& s) { s.fill = 1; });
    const int before = Sdk().Loads("Interstitial");
    // Up to 150 s, more than the longest wait of 64 s, so the pending retry is sure to fall within
    // the loop.
    for (int i = 0; i < 300 && !Ads()->readyInterstitialAd(); ++i) Frame(0.5f);
    Settle();  // the load's callback follows the SDK's own answer
    EXPECT_EQ(Sdk().Loads("Interstitial"), before + 1);
    EXPECT_TRUE(Ads()->readyInterstitialAd());
    // Back at 0, so the next failure starts again with the short wait.
    EXPECT_EQ(Ads()->retryAttempt, 0);
}

TEST_F(GameADManagerTest, TheBannerKeepsOutOfTheWayOfTheNativeAdAndOfAdRemoval) {
    Start();
    ASSERT_TRUE(Sdk().IsShowing("Banner"));
    // Start() has already loaded the language variant, so it can show straight away. While it is
    // up the banner has to stay hidden.
    Ads()->ShowMREC("mrec_lang", ZqSDK::ZqAdType::MREC_Lang, "lang");
    Settle();
    EXPECT_TRUE(Ads()->MrecLangIsShowing);
    EXPECT_TRUE(Sdk().IsShowing("MREC_Lang"));
    EXPECT_FALSE(Sdk().IsShowing("Banner"));  // hidden, and its reload is not shown
    EXPECT_TRUE(Find("AD_Show_MREC"));

    Ads()->CloseCurrentMRECAd();
    Settle();
    EXPECT_FALSE(Ads()->isNativeShowing);
    EXPECT_TRUE(Find("AD_Close_MREC"));
    EXPECT_EQ(Sdk().Loads("MREC_Main"), 1);  // the main variant comes next, not shown
    EXPECT_FALSE(Sdk().IsShowing("MREC_Main"));
    // Closing the native ad brings the banner back without a call from the game.
    EXPECT_TRUE(Sdk().IsShowing("Banner"));

    // Granting ad removal hides the banner for good.
    ShopManager::Instance()->SetIsBuyRemoveAD(true);
    // Taken before the hide, to show that this time no replacement is loaded.
    const int bannerLoads = Sdk().Loads("Banner");
    GameModel::Instance()->HideBanner();
    Settle();
    EXPECT_FALSE(Sdk().IsShowing("Banner"));
    EXPECT_EQ(Sdk().Loads("Banner"), bannerLoads);
    // A later request to show the banner is refused too, so callers needn't check for ad removal
    // themselves.
    Ads()->showBannerAd("closenative");
    Settle();
    EXPECT_FALSE(Sdk().IsShowing("Banner"));
}

TEST_F(GameADManagerTest, WithNoSdkStartedEveryShowIsAMiss) {
    // Start() isn't called, so there are no ad clients and nothing is ready.
    GameADManager* ads = Ads();
    EXPECT_FALSE(ads->isVideoReady());
    EXPECT_FALSE(ads->readyInterstitialAd());
    EXPECT_FALSE(ads->readyBannerAd());

    int ok = 0, failed = 0;
    ads->showVideo("doubleCoin", [&] { ++ok; }, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ok, 0);
    // The failure callback is cleared after its run, so it can't be called a second time.
    EXPECT_FALSE(ads->videoFailFunc);

    // Unlike the game model's ShowInterstitalAD, this call doesn't run the follow-up when nothing
    // is loaded. A caller that skips the readiness check would wait for it in vain.
    ads->showInterstitialAdNow([&] { ++ok; }, "GameInsertAD2");
    EXPECT_EQ(ok, 0);  // stored, not run: the caller checked readiness
    EXPECT_TRUE(ads->interstitalSuccessFunc);
    EXPECT_EQ(ads->NeedReloadTimes, 2);
    EXPECT_FALSE(ads->IsADShowing);
    EXPECT_EQ(Sdk().Loads("Interstitial"), 0);
}

// Ad removal blocks the main variant only. The language variant still opens, so the two calls
// below end differently.
TEST_F(GameADManagerTest, TheMainNativeAdStaysAwayOnceAdRemovalIsOwned) {
    GameADManager* ads = Ads();
    ShopManager::Instance()->SetIsBuyRemoveAD(true);
    ads->ShowMREC("mrec_mini_dark", ZqSDK::ZqAdType::MREC_Main, "pause");
    EXPECT_FALSE(ads->isNativeShowing);
    // Set by hand to show that opening a native ad clears the click left over from an earlier one.
    ads->MrecIsClicked = true;
    ads->ShowMREC("mrec_lang", ZqSDK::ZqAdType::MREC_Lang, "lang");
    EXPECT_TRUE(ads->isNativeShowing);
    EXPECT_FALSE(ads->MrecIsClicked);
    EXPECT_EQ(ads->MRECSource, "lang");
    EXPECT_TRUE(ads->MrecShowWhenLoaded);  // nothing loaded: shows itself once one loads
    // Closing also withdraws the pending show. If MrecShowWhenLoaded stayed set, an ad that loads
    // later would appear after the player had left the screen.
    ads->CloseCurrentMRECAd();
    EXPECT_FALSE(ads->isNativeShowing);
    EXPECT_FALSE(ads->MrecShowWhenLoaded);
    EXPECT_FALSE(ads->MrecLangIsShowing);
}

}  // namespace
