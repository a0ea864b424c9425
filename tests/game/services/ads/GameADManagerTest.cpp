#include "game/services/ads/GameADManager.h"

#include <gtest/gtest.h>

#include "game/level/models/MetaSeams.h"
#include "tests/support/TestWorld.h"

namespace {

using com::quenn::game::GameADManager;

class GameADManagerTest : public WorldTest {};

TEST_F(GameADManagerTest, WithNothingLoadedEveryShowIsAMiss) {
    GameADManager* ads = GameADManager::Instance();
    EXPECT_FALSE(ads->isVideoReady());
    EXPECT_FALSE(ads->readyInterstitialAd());
    EXPECT_FALSE(ads->readyBannerAd());

    int ok = 0, failed = 0;
    ads->showVideo("doubleCoin", [&] { ++ok; }, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ok, 0);
    EXPECT_FALSE(ads->videoFailFunc);  // run once and cleared
    EXPECT_EQ(ads->videoSource, "doubleCoin");

    ads->showInterstitialAdNow([&] { ++ok; }, "GameInsertAD2");
    EXPECT_EQ(ok, 0);  // stored, not run: the caller checked readiness
    EXPECT_TRUE(ads->interstitalSuccessFunc);
    EXPECT_EQ(ads->interSource, "GameInsertAD2");
    EXPECT_EQ(ads->NeedReloadTimes, 2);
    EXPECT_FALSE(ads->IsADShowing);
}

TEST_F(GameADManagerTest, TheMainNativeAdStaysAwayOnceAdRemovalIsOwned) {
    GameADManager* ads = GameADManager::Instance();
    MetaSeams::IsBuyRemoveAD = [] { return true; };
    ads->ShowMREC("mrec_mini_dark", ZqSDK::ZqAdType::MREC_Main, "pause");
    EXPECT_FALSE(ads->isNativeShowing);
    ads->MrecIsClicked = true;
    ads->ShowMREC("mrec_lang", ZqSDK::ZqAdType::MREC_Lang, "lang");
    EXPECT_TRUE(ads->isNativeShowing);
    EXPECT_FALSE(ads->MrecIsClicked);
    EXPECT_EQ(ads->MRECSource, "lang");
    ads->CloseCurrentMRECAd();
    EXPECT_FALSE(ads->isNativeShowing);
    EXPECT_FALSE(ads->MrecShowWhenLoaded);
    EXPECT_FALSE(ads->MrecLangIsShowing);
}

}  // namespace
