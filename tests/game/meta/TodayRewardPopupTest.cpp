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
#include "tests/game/frame/time/ClockFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using Name = UIDefine::Name;
constexpr float kFrame = 1.0f / 60;

class TodayRewardPopupTest : public ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        UseZone("UTC0");
        PinLocal(2026, 3, 5, 12, 30);
    }
    // A returning player at that level; `claimed` the windows already claimed today.
    void StartTheGame(int level, const std::string& claimed = "") {
        folder.UseAsDataFolders();
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
        engine::KeyValueStore::SetMode(engine::StoreMode::File);
        PathUtils::Initialize();
        sdk::NativeStandIns::RegisterAll();
        engine::DescribeComponent<engine::PhysicsRaycaster>();
        SortingLayers::Define();
        CommonManager::SetTableStartUp([] { return CommonManager::Instance()->DataManager()->RegisterAsync(); });
        {
            // No interstitials (the stand-in's ads load on the wall clock).
            GameRecord record;
            record.Role()->shop->isBuyRemoveAD = true;
            record.Role()->GuideInfo = "1,3,4";
            record.Role()->Level = level;
            if (!claimed.empty()) {
                record.Role()->todayRewardTime = PlayerModel::TodayKey();
                record.Role()->todayRewardIds = claimed;
            }
            record.SaveRole();
        }
        UISignalManager::Instance()->OpenUISignal.AddListener(context::Signal<OpenUICommandParam>::Listener::WithToken(
            this, [this](const OpenUICommandParam& p) { opened.push_back(p.UIName); }));
        ASSERT_NE(engine::SceneManager::LoadScene("Shell"), nullptr);
        ASSERT_TRUE(RunUntil([] { return Active(Name::Home); }, 900));
        ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<Game3DControl>() != nullptr; }, 900));
        Wait(AutoPlayer::BoardSettleSeconds);
    }
    void TearDown() override {
        UISignalManager::Instance()->OpenUISignal.RemoveListener(
            context::Signal<OpenUICommandParam>::Listener::WithToken(this, [](const OpenUICommandParam&) {}));
        ClockTest::TearDown();
    }

    static bool Active(Name name) { return UIModel::Instance()->IsUIActive(name); }
    static UIView* ViewOf(Name name) { return UIModel::Instance()->GetActiveUI(name); }
    static TodayRewardUIView* Popup() { return dynamic_cast<TodayRewardUIView*>(ViewOf(Name::TodayReward)); }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) Runtime().Step(kFrame);
        return done();
    }
    void Wait(float seconds) { Runtime().StepFrames(static_cast<int>(seconds / kFrame) + 1, kFrame); }
    bool Shown(Name screen, const char* path) {
        UIView* view = ViewOf(screen);
        engine::Transform* t = view ? view->GetTransform()->Find(path) : nullptr;
        return t && t->GetSceneObject()->ActiveInHierarchy();
    }
    void Press(Name screen, const char* path) {
        ASSERT_TRUE(Shown(screen, path)) << UINameText(screen) << " " << path;
        auto at = AutoPlayer::ScreenCentreOf(ViewOf(screen)->GetTransform()->Find(path));
        ASSERT_TRUE(at);
        engine::Input::BeginTouch(0, *at);
        Runtime().Step(kFrame);
        engine::Input::EndTouch(0);
        Runtime().Step(kFrame);
        Wait(0.3f);
    }
    std::string TextOf(Name screen, const char* path) {
        UIView* view = ViewOf(screen);
        engine::Transform* t = view ? view->GetTransform()->Find(path) : nullptr;
        auto* text = t ? t->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : std::string("<none>");
    }
    int TimesOpened(Name name) const { return static_cast<int>(std::count(opened.begin(), opened.end(), name)); }
    static std::shared_ptr<RoleSetting> Role() { return PlayerModel::Instance()->GameRecordRole(); }

    TempFolder folder;
    std::vector<Name> opened;
};

TEST_F(TodayRewardPopupTest, BelowLevelTwentyThereIsNoOffer) {
    ASSERT_NO_FATAL_FAILURE(StartTheGame(19));
    Wait(1.0f);
    EXPECT_EQ(TimesOpened(Name::TodayReward), 0);
    EXPECT_EQ(Role()->todayRewardTime, "");
}

TEST_F(TodayRewardPopupTest, TheNewDaysBoxOpensGrantsTwentyMinutesAndTheChainGoesOn) {
    ASSERT_NO_FATAL_FAILURE(StartTheGame(20));
    ASSERT_TRUE(RunUntil([] { return Active(Name::TodayReward); }, 120));
    TodayRewardUIView* popup = Popup();
    EXPECT_EQ(popup->h, 12);
    ASSERT_TRUE(popup->config);
    EXPECT_EQ(popup->config->Id, 1);
    EXPECT_EQ(TextOf(Name::TodayReward, "Panel/RewardRoot/Reward/RewardTxt"), "20m");
    EXPECT_EQ(TextOf(Name::TodayReward, "Panel/claimBtn/Text"), "Open");
    EXPECT_EQ(TextOf(Name::TodayReward, "Panel/Ribbon/Title"), "Daily reward");
    EXPECT_EQ(popup->Reward->LocalScale().x, 0) << "the reward waits in the box";
    EXPECT_FALSE(MatchModel::Instance()->CheckInfiniteHeart());

    Press(Name::TodayReward, "Panel/claimBtn");
    ASSERT_TRUE(Active(Name::TodayReward)) << "the first tap only opens the box";
    EXPECT_TRUE(popup->isOpenBox);
    EXPECT_EQ(TextOf(Name::TodayReward, "Panel/claimBtn/Text"), "Claim");
    auto* box = popup->boxAnim->GetComponent<skeleton::SkeletonGraphic>();
    ASSERT_NE(box->CurrentAnimation(), nullptr);
    EXPECT_EQ(box->CurrentAnimation()->name, "fire1");
    EXPECT_TRUE(MatchModel::Instance()->CheckInfiniteHeart());
    EXPECT_EQ(Role()->InfiniteHeartTime, 1200);
    {
        GameRecord stored;  // saved with the claim
        EXPECT_EQ(stored.Role()->todayRewardIds, "1,");
        EXPECT_EQ(stored.Role()->todayRewardTime, "2026-03-05");
        EXPECT_EQ(stored.Role()->InfiniteHeartTime, 1200);
    }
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
    const std::vector<Case> cases = {{12, 59, false}, {13, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
        PinLocal(2026, 3, 5, c.hour, c.minute);
        ASSERT_NO_FATAL_FAILURE(StartTheGame(20, "1,"));
        Wait(1.0f);
        ASSERT_EQ(Active(Name::TodayReward), c.offered);
        if (c.offered) {
            EXPECT_EQ(Popup()->config->Id, 2);
            Press(Name::TodayReward, "Panel/claimBtn");
            EXPECT_EQ(GameRecord().Role()->todayRewardIds, "1,2,");
        }
        Runtime().Quit();
        ResetWorld();
        opened.clear();
    }
}

TEST_F(TodayRewardPopupTest, QuitWithoutClaimingReopensOnTheChainsNextStep) {
    ASSERT_NO_FATAL_FAILURE(StartTheGame(20));
    ASSERT_TRUE(RunUntil([] { return Active(Name::TodayReward); }, 120));
    Press(Name::TodayReward, "Panel/Quit");
    ASSERT_TRUE(RunUntil([] { return Active(Name::TodayReward); }, 60));
    EXPECT_EQ(TimesOpened(Name::TodayReward), 2);
    EXPECT_EQ(TimesOpened(Name::TrailerTodayWinStreak), 0);
    EXPECT_FALSE(MatchModel::Instance()->CheckInfiniteHeart());
    EXPECT_EQ(Role()->todayRewardIds, "");
    EXPECT_EQ(TextOf(Name::TodayReward, "Panel/claimBtn/Text"), "Open") << "a shown-again popup starts closed";
    EXPECT_FALSE(Popup()->isOpenBox);
}

TEST_F(TodayRewardPopupTest, OpenedWithoutAWindowItGrantsNothingAndShowsAgainClosed) {
    ASSERT_NO_FATAL_FAILURE(StartTheGame(19));
    MetaScreens::Open(Name::TodayReward);
    ASSERT_TRUE(RunUntil([] { return Active(Name::TodayReward); }, 60));
    EXPECT_EQ(TextOf(Name::TodayReward, "Panel/RewardRoot/Reward/RewardTxt"), "");
    Press(Name::TodayReward, "Panel/claimBtn");
    ASSERT_TRUE(Active(Name::TodayReward));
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
    EXPECT_EQ(Popup()->boxAnim->GetComponent<skeleton::SkeletonGraphic>()->CurrentAnimation()->name, "idle");
}

}  // namespace
