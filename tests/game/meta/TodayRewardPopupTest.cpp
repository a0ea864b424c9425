// The daily reward popup in the game as the app starts it, reached by Home's popup chain and
// taps on the manual clock: who is offered it and when, opening the box and the grant, and the
// chain going on after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/PhysicsRaycaster.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "game/core/PathUtils.h"
#include "game/data/save/GameRecord.h"
#include "game/debug/AutoPlayer.h"
#include "game/frame/CommonManager.h"
#include "game/level/board/Game3DControl.h"
#include "game/level/models/MatchModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/TodayRewardUIView.h"
#include "game/ui/SortingLayers.h"
#include "game/ui/screens/UIModel.h"
#include "game/ui/screens/UISignalManager.h"
#include "platform/sdk/NativeStandIns.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "tests/game/meta/StartedGame.h"
#include "tests/support/TempFolder.h"

namespace {


// Each case writes a player record, boots to Home at a pinned local time and lets Home's popup
// chain decide whether the reward is offered. Taps then drive the popup through its two stages:
// the first opens the box and grants, the second closes it. Results are read from the popup's own
// state, the live player record and a freshly built GameRecord, which shows what was saved. The
// clock has to be pinned before StartAtLevel, because the saved claim day and the offered window
// both follow from it.
class TodayRewardPopupTest : public StartedGameTest {
protected:
    // Holds back the boot in the base SetUp, so each test can choose the time and the saved player
    // first.
    TodayRewardPopupTest() { startsInSetUp = false; }
    void SetUp() override {
        StartedGameTest::SetUp();
        UseZone("UTC0");
        // 12:30 lies in the window with Id 1; a test that needs another one pins the clock again
        // before it starts the game.
        PinLocal(2026, 3, 5, 12, 30);
    }
    // A returning player at that level; `claimed` the windows already claimed today.
    void StartAtLevel(int level, const std::string& claimed = "") {
        engine::KeyValueStore::SetMode(engine::StoreMode::File);
        engine::DescribeComponent<engine::PhysicsRaycaster>();
        ASSERT_NO_FATAL_FAILURE(StartTheGame([&](RoleSetting& role) {
            role.GuideInfo = "1,3,4";
            role.Level = level;
            // With nothing claimed, both fields keep their defaults, as for a player who has never
            // opened a box.
            if (!claimed.empty()) {
                // The claimed ids are stored with their day, so the key is taken from the pinned
                // clock while the record is being written.
                role.todayRewardTime = PlayerModel::TodayKey();
                role.todayRewardIds = claimed;
            }
        }));
        ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<Game3DControl>() != nullptr; }, 900));
        Wait(AutoPlayer::BoardSettleSeconds);
    }
    static TodayRewardUIView* Popup() { return dynamic_cast<TodayRewardUIView*>(ViewOf(Name::TodayReward)); }
    // Hides both base overloads and settles for 0.3 s instead of 0.5 s; the qualified call keeps
    // it from calling itself.
    void Press(Name screen, const char* path) { StartedGameTest::Press(screen, path, 0.3f); }
    // Counts requests to open, so a popup that closed and came back gives 2 where Active alone
    // would look unchanged.
    int TimesOpened(Name name) const { return static_cast<int>(std::count(opened.begin(), opened.end(), name)); }
    static std::shared_ptr<RoleSetting> Role() { return PlayerModel::Instance()->GameRecordRole(); }
};

TEST_F(TodayRewardPopupTest, BelowLevelTwentyThereIsNoOffer) {
    // One level under the threshold; the tests that expect an offer start at 20.
    ASSERT_NO_FATAL_FAILURE(StartAtLevel(19));
    Wait(1.0f);
    EXPECT_EQ(TimesOpened(Name::TodayReward), 0);
    EXPECT_EQ(Role()->todayRewardTime, "");
}

TEST_F(TodayRewardPopupTest, TheNewDaysBoxOpensGrantsTwentyMinutesAndTheChainGoesOn) {
    ASSERT_NO_FATAL_FAILURE(StartAtLevel(20));
    ASSERT_TRUE(RunUntil([] { return Active(Name::TodayReward); }, 120));
    TodayRewardUIView* popup = Popup();
    EXPECT_EQ(popup->h, 12);
    ASSERT_TRUE(popup->config);
    EXPECT_EQ(popup->config->Id, 1);
    EXPECT_EQ(TextOf(Name::TodayReward, "Panel/RewardRoot/Reward/RewardTxt"), "20m");
    EXPECT_EQ(TextOf(Name::TodayReward, "Panel/claimBtn/Text"), "Open");
    EXPECT_EQ(TextOf(Name::TodayReward, "Panel/Ribbon/Title"), "Daily reward");
    EXPECT_EQ(popup->Reward->LocalScale().x, 0) << "the reward waits in the box";
    // Checked before the tap, so the infinite hearts seen later can only come from opening the
    // box.
    EXPECT_FALSE(MatchModel::Instance()->CheckInfiniteHeart());

    Press(Name::TodayReward, "Panel/claimBtn");
    ASSERT_TRUE(Active(Name::TodayReward)) << "the first tap only opens the box";
    EXPECT_TRUE(popup->isOpenBox);
    EXPECT_EQ(TextOf(Name::TodayReward, "Panel/claimBtn/Text"), "Claim");
    auto* box = popup->boxAnim->GetComponent<skeleton::SkeletonGraphic>();
    ASSERT_NE(box->CurrentAnimation(), nullptr);
    EXPECT_EQ(box->CurrentAnimation()->name, "fire1");
    EXPECT_TRUE(MatchModel::Instance()->CheckInfiniteHeart());
    // The 20 minutes are kept in seconds: 20 * 60 = 1200.
    EXPECT_EQ(Role()->InfiniteHeartTime, 1200);
    {
        GameRecord stored;  // saved with the claim
        // Each claimed id is followed by a comma, so a single claim of window 1 reads "1,".
        EXPECT_EQ(stored.Role()->todayRewardIds, "1,");
        EXPECT_EQ(stored.Role()->todayRewardTime, "2026-03-05");
        EXPECT_EQ(stored.Role()->InfiniteHeartTime, 1200);
    }
    // Gives the reward time to rise out of the box and grow from scale 0 to its resting 1.5.
    Wait(2.0f);
    EXPECT_FLOAT_EQ(popup->Reward->LocalPosition().y, 390);
    EXPECT_FLOAT_EQ(popup->Reward->LocalScale().x, 1.5f);
    EXPECT_TRUE(Shown(Name::Home, "Top/Hearts/HeartIcon8")) << "the heart bar shows the infinite hearts";

    // The second tap closes it; the chain's next step offers the win streak's trailer.
    Press(Name::TodayReward, "Panel/claimBtn");
    EXPECT_FALSE(Active(Name::TodayReward));
    EXPECT_TRUE(RunUntil([] { return Active(Name::TrailerTodayWinStreak); }, 60));
    EXPECT_EQ(TimesOpened(Name::TodayReward), 1);
    EXPECT_EQ(Role()->InfiniteHeartTime, 1200) << "one grant per show";
}

TEST_F(TodayRewardPopupTest, AWindowClaimedTodayIsNotOfferedAgainUntilTheNextOne) {
    struct Case {
        int hour, minute;
        bool offered;
    };
    // Both sides of the hour: at 12:59 window 1 is still current and already claimed, at 13:00
    // window 2 begins.
    const std::vector<Case> cases = {{12, 59, false}, {13, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
        PinLocal(2026, 3, 5, c.hour, c.minute);
        ASSERT_NO_FATAL_FAILURE(StartAtLevel(20, "1,"));
        Wait(1.0f);
        ASSERT_EQ(Active(Name::TodayReward), c.offered);
        if (c.offered) {
            EXPECT_EQ(Popup()->config->Id, 2);
            Press(Name::TodayReward, "Panel/claimBtn");
            // The first tap already saves the claim, adding "2," to the stored "1,".
            EXPECT_EQ(GameRecord().Role()->todayRewardIds, "1,2,");
        }
        // Every pass boots its own game, so the old one quits before the world is reset; `opened`
        // belongs to the fixture and is cleared separately.
        Runtime().Quit();
        ResetWorld();
        opened.clear();
    }
}

TEST_F(TodayRewardPopupTest, QuitWithoutClaimingReopensOnTheChainsNextStep) {
    ASSERT_NO_FATAL_FAILURE(StartAtLevel(20));
    ASSERT_TRUE(RunUntil([] { return Active(Name::TodayReward); }, 120));
    Press(Name::TodayReward, "Panel/Quit");
    ASSERT_TRUE(RunUntil([] { return Active(Name::TodayReward); }, 60));
    // The reopening may already have happened while the press settled, so this count, not the wait
    // above, proves that the popup was shown twice.
    EXPECT_EQ(TimesOpened(Name::TodayReward), 2);
    EXPECT_EQ(TimesOpened(Name::TrailerTodayWinStreak), 0);
    EXPECT_FALSE(MatchModel::Instance()->CheckInfiniteHeart());
    EXPECT_EQ(Role()->todayRewardIds, "");
    EXPECT_EQ(TextOf(Name::TodayReward, "Panel/claimBtn/Text"), "Open") << "a shown-again popup starts closed";
    EXPECT_FALSE(Popup()->isOpenBox);
}

TEST_F(TodayRewardPopupTest, OpenedWithoutAWindowItGrantsNothingAndShowsAgainClosed) {
    ASSERT_NO_FATAL_FAILURE(StartAtLevel(19));
    // The chain offers nothing at level 19, so the popup is opened directly and has no reward to
    // show.
    MetaScreens::Open(Name::TodayReward);
    ASSERT_TRUE(RunUntil([] { return Active(Name::TodayReward); }, 60));
    EXPECT_EQ(TextOf(Name::TodayReward, "Panel/RewardRoot/Reward/RewardTxt"), "");
    Press(Name::TodayReward, "Panel/claimBtn");
    ASSERT_TRUE(Active(Name::TodayReward));
    // The box still goes through its open stage without a reward, so closing takes a second tap
    // here too.
    EXPECT_TRUE(Popup()->isOpenBox);
    EXPECT_FALSE(MatchModel::Instance()->CheckInfiniteHeart());
    EXPECT_EQ(Role()->todayRewardIds, "");
    Press(Name::TodayReward, "Panel/claimBtn");
    EXPECT_FALSE(Active(Name::TodayReward));

    // Shown again from the cache, the box is closed again.
    MetaScreens::Open(Name::TodayReward);
    ASSERT_TRUE(RunUntil([] { return Active(Name::TodayReward); }, 60));
    EXPECT_FALSE(Popup()->isOpenBox);
    EXPECT_EQ(TextOf(Name::TodayReward, "Panel/claimBtn/Text"), "Open");
    // The animation has to return to idle along with the flag and the button text, since the
    // cached view last showed an opened box.
    EXPECT_EQ(Popup()->boxAnim->GetComponent<skeleton::SkeletonGraphic>()->CurrentAnimation()->name, "idle");
}

}  // namespace
