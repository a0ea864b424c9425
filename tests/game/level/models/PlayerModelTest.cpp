/*
 * Drives the player model through its public calls and checks three outcomes: what it returns from
 * memory, what it announces through messages and signals, and what a newly built save record reads
 * from the store. The tests share a pinned local clock, so date results are exact. A test that
 * needs old data writes it before touching the model's singleton, then acts, then compares the
 * model's answer with the stored one. The gap between those two is how saved and unsaved changes
 * are told apart.
 */
#include "game/level/models/PlayerModel.h"

#include <gtest/gtest.h>

#include <any>
#include <limits>
#include <memory>
#include <vector>

#include "game/data/save/GameRecord.h"
#include "game/data/save/RecordRanges.h"
#include "game/data/tables/TableTemplates.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/MetaSeams.h"
#include "game/services/analytics/ThinkSDK.h"
#include "platform/sdk/Analytics.h"
#include "game/ui/screens/UISignalManager.h"
#include "tests/game/frame/time/ClockFixture.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

namespace {

class PlayerModelTest : public ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // The zone is set before the time is pinned because the pinned fields are local ones; the
        // date strings and the heart start time expected below depend on both.
        UseZone("UTC0");
        PinLocal(2026, 3, 5, 10);
    }

    // The player save as a fresh load from the store sees it.
    static std::shared_ptr<RoleSetting> Stored() {
        // A separate record is built on each call instead of asking the model, so a change the
        // model holds only in memory does not show here. The shared pointer keeps the role usable
        // after this local record is gone.
        GameRecord fresh;
        return fresh.Role();
    }

    // Seeds the store with a save from an earlier run; call before the model's first use.
    template <class F>
    static void EarlierRun(F&& edit) {
        GameRecord record;
        edit(*record.Role());
        record.SaveRole();
    }

    void ListenItem(GameItem item) {
        Message::AddListener(item, engine::Delegate<void(const std::any&)>::WithToken(this, [this](const std::any& p) {
            // The cast throws if the payload is not exactly an ItemChangeData, so a changed
            // message type fails the test instead of being missed.
            changes.push_back(std::any_cast<ItemChangeData>(p));
        }));
    }

    std::vector<ItemChangeData> changes;
};

TEST_F(PlayerModelTest, ItemChangesClampAtZeroAndAreAnnouncedAndSaved) {
    struct Case {
        GameItem item;
        int start;  // stored before, for items with a count
        int delta;
        int after;
        // The announced delta is the one asked for, not the one applied: 50 coins less 80 gives
        // before 50, delta -80, after 0.
        int before;  // as announced
    };
    const std::vector<Case> cases = {
        {GameItem::Coin, -1, -80, 0, 50},  // a new record's 50 coins
        {GameItem::Star, 3, -5, 0, 3},
        {GameItem::Heart, 4, 2, 6, 4},
        {GameItem::Heart, 1, -1, 0, 1},
        {GameItem::Magnet, -1, 5, 0, 0},  // no stored count: announced all the same
    };
    PlayerModel* player = PlayerModel::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.item));
        changes.clear();
        // A negative start leaves the item untouched, which lets the coin case meet the new
        // record's own count. The listener is added only afterwards, so this call cannot add to
        // the changes counted below.
        if (c.start >= 0) player->SetItemCnt(c.item, c.start, true);
        ListenItem(c.item);
        player->ChangeItemCnt(c.item, c.delta, true);
        EXPECT_EQ(player->GetItemCnt(c.item), c.after);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0], (ItemChangeData{c.item, c.before, c.delta, c.after}));
        // Heart appears in two cases; without the reset its earlier listener would record the
        // second change as well and the count of one would fail.
        Message::ResetForTests();
    }
    std::shared_ptr<RoleSetting> stored = Stored();
    EXPECT_EQ(stored->GoldCoin, 0);
    EXPECT_EQ(stored->Star, 0);
    EXPECT_EQ(stored->Heart, 0);
}

TEST_F(PlayerModelTest, CountsAndTheLevelSaturateInsteadOfWrapping) {
    constexpr int most = std::numeric_limits<int>::max();
    struct Case {
        GameItem item;
        int start;
        int delta;
        int after;
    };
    // Covers both ends of the range. Coin at most - 10 plus 100 would pass the top and stays at
    // most, while Shuffle shows that a full count can still go down. Undo at 2 plus the lowest int
    // is still a valid negative int, and clamps to 0.
    const Case cases[] = {
        {GameItem::Coin, most - 10, 100, most}, {GameItem::Heart, most, 1, most},   {GameItem::Star, most, most, most},
        {GameItem::Hint, most - 1, 5, most},    {GameItem::Shuffle, most, -1, most - 1},
        {GameItem::Undo, 2, std::numeric_limits<int>::min(), 0},
    };
    PlayerModel* player = PlayerModel::Instance();
    player->GetItemCnt(GameItem::Coin);  // past a new record's first 50
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.item));
        player->SetItemCnt(c.item, c.start, true);
        player->ChangeItemCnt(c.item, c.delta, true);
        EXPECT_EQ(player->GetItemCnt(c.item), c.after);
    }
    EXPECT_EQ(Stored()->GoldCoin, most);

    // The level stops at the highest a record holds; the unlock steps past it do not wrap.
    for (int level : {RecordRanges::MaxLevel, most}) {
        player->SetLevel(level);
        EXPECT_EQ(player->Level(), RecordRanges::MaxLevel);
        GameModel::Instance()->ResetUnlockCard();
        // A next unlock level computed by stepping past the top of int would turn negative and
        // fall below the player's level.
        EXPECT_GE(GameModel::Instance()->UnlockCardNextLevel, player->Level());
    }
    EXPECT_EQ(Stored()->Level, RecordRanges::MaxLevel);
}

TEST_F(PlayerModelTest, AnUnsavedChangeReachesTheStoreWithTheNextSave) {
    PlayerModel* player = PlayerModel::Instance();
    player->SetItemCnt(GameItem::Heart, 2, true);
    player->ChangeItemCnt(GameItem::Heart, 3, false);
    EXPECT_EQ(Stored()->Heart, 2);
    // Saving the star writes the whole role, so the 2 + 3 hearts held in memory go to the store
    // with it.
    player->SetStar(7);
    EXPECT_EQ(Stored()->Heart, 5);
}

TEST_F(PlayerModelTest, ANewBoosterHoldsThreeAndKeepsWhatIsAddedBeforeItsFirstSpend) {
    PlayerModel* player = PlayerModel::Instance();
    EXPECT_EQ(player->GetItemCnt(GameItem::Hint), 3);
    EXPECT_FALSE(player->GetHaveUse(GameItem::Hint));
    // Reading the count was enough to store the default 3, although the booster still counts as
    // unused.
    EXPECT_EQ(Stored()->Hint, 3);

    // Bought or granted before the first spend: added to the 3, not lost.
    player->ChangeItemCnt(GameItem::Hint, 2, true);
    EXPECT_EQ(player->GetItemCnt(GameItem::Hint), 5);
    // The second read guards against the default being applied again, which would turn 5 back into
    // 3.
    EXPECT_EQ(player->GetItemCnt(GameItem::Hint), 5);
    EXPECT_EQ(Stored()->Hint, 5);
    // An addition marks the booster as used, not only a spend; the mark is what keeps later reads
    // from treating it as new.
    EXPECT_TRUE(Stored()->HaveUseHint);

    // A booster set outright keeps its count too.
    player->SetItemCnt(GameItem::Undo, 9, true);
    EXPECT_EQ(player->GetItemCnt(GameItem::Undo), 9);

    // A spend from the default.
    player->ChangeItemCnt(GameItem::Shuffle, -1, true);
    EXPECT_EQ(player->GetItemCnt(GameItem::Shuffle), 2);
    EXPECT_EQ(player->GetItemCnt(GameItem::Freeze), 3);
}

TEST_F(PlayerModelTest, LevelSelectsItsRowAnnouncesAndResetsTheTries) {
    std::vector<std::unique_ptr<TableTemplateLevelIntegral>> rows;
    for (int id : {1, 20, 21, 29, 30}) {
        rows.push_back(std::make_unique<TableTemplateLevelIntegral>(id));
        rows.back()->SetTemplateId(id);
        // The table holds plain pointers while rows owns the objects, so rows must outlive the
        // level lookups below.
        TableTemplateLevelIntegral::LevelDatas[id] = rows.back().get();
    }
    struct Case {
        int level;
        int key;  // -1: no row
    };
    // Levels up to 30 use their own row, and later ones cycle through 21 to 30: key = 21 + (level
    // - 21) % 10. Level 31 gives 21, 40 gives 30, and 38 gives 28, which has no row here. A
    // missing row yields null, not a neighbour; the last case also leaves the player at level 2.
    const std::vector<Case> cases = {{1, 1}, {20, 20}, {30, 30}, {31, 21}, {38, -1}, {39, 29}, {40, 30}, {41, 21},
                                     {2, -1}};
    PlayerModel* player = PlayerModel::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        player->SetLevel(c.level);
        if (c.key < 0) {
            EXPECT_EQ(GameModel::Instance()->CurrentLevelData, nullptr);
        } else {
            ASSERT_NE(GameModel::Instance()->CurrentLevelData, nullptr);
            EXPECT_EQ(GameModel::Instance()->CurrentLevelData->TemplateId(), c.key);
        }
    }

    std::vector<std::pair<int, int>> refreshed;  // payload, level stored when it came
    Message::AddListener(MsgType::RefreshLevel,
                         engine::Delegate<void(const std::any&)>::WithToken(this, [&](const std::any& p) {
                             refreshed.emplace_back(std::any_cast<int>(p), player->Level());
                         }));
    std::vector<int> specialChecks;
    MetaSeams::CheckSpecial = [&] { specialChecks.push_back(player->Level()); };

    player->SetLevel(14);
    player->SetPlayLevelTimes(4);
    player->SetLevel(14);
    EXPECT_EQ(player->PlayLevelTimes(), 4);  // the same level keeps its tries
    player->SetLevel(15);
    EXPECT_EQ(player->PlayLevelTimes(), 0);
    player->SetLevel(15);
    // Neither the move from 2 to 14 nor a repeat of 15 runs the check.
    EXPECT_EQ(specialChecks, (std::vector<int>{15}));  // once, and it sees the new level
    // The refresh goes out before the level changes, so a listener asking the model still sees the
    // old one: 14 arrives while the level is 2. Setting the same level announces again.
    EXPECT_EQ(refreshed, (std::vector<std::pair<int, int>>{{14, 2}, {14, 14}, {15, 14}, {15, 15}}));
    EXPECT_EQ(Stored()->Level, 15);
}

TEST_F(PlayerModelTest, FinishingAGuideStepSavesItEvenWhenNothingAskedBefore) {
    EarlierRun([](RoleSetting& role) { role.GuideInfo = "1,x,3"; });
    std::vector<UIDefine::Name> closed;
    UISignalManager::Instance()->CloseUISignal.AddListener(
        context::Signal<UIDefine::Name>::Listener::WithToken(this, [&](UIDefine::Name n) { closed.push_back(n); }));
    ThinkSDK::Instance()->Init();

    PlayerModel* player = PlayerModel::Instance();
    // This is the first guide call, so it must load the finished steps itself before adding its
    // own; otherwise 1 and 3 would be lost. The unreadable entry x is dropped when the list is
    // written back.
    player->GuideFinish(GuideID::ClickHintTool);
    EXPECT_EQ(Stored()->GuideInfo, "1,3,6");
    EXPECT_EQ(closed, (std::vector<UIDefine::Name>{UIDefine::Name::Guide}));
    std::vector<std::string> guides;
    // Other events may be in the log too, so only the guide ones are picked out.
    for (const sdk::AnalyticsEvent& e : sdk::Analytics::Sent())
        if (e.name == "Guide_Pass") guides.push_back(e.properties.at("guide").get<std::string>());
    EXPECT_EQ(guides, (std::vector<std::string>{"ClickHintTool"}));

    player->GuideFinish(GuideID::ClickPlayButton);  // finished before: nothing
    EXPECT_EQ(Stored()->GuideInfo, "1,3,6");
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_TRUE(player->HaveGuide(GuideID::ClickLevelChest));
    EXPECT_FALSE(player->HaveGuide(GuideID::PlayGame));
}

TEST_F(PlayerModelTest, ShowGuideOpensTheGuideUnlessFinishedAndMarksTextSteps) {
    std::vector<OpenUICommandParam> opened;
    UISignalManager::Instance()->OpenUISignal.AddListener(context::Signal<OpenUICommandParam>::Listener::WithToken(
        this, [&](OpenUICommandParam p) { opened.push_back(std::move(p)); }));
    PlayerModel* player = PlayerModel::Instance();
    player->ShowGuide(GuideID::ClickHintTool, GuideType::OnlyHand, "tap", nullptr);
    // A hand-only step opens the guide window but does not count as guiding; the text step below
    // does.
    EXPECT_FALSE(player->IsGuiding());
    player->ShowGuide(GuideID::ClickFreezeTool, GuideType::RightTopText, "read", nullptr);
    EXPECT_TRUE(player->IsGuiding());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].UIName, UIDefine::Name::Guide);
    ASSERT_EQ(opened[1].ShowParams.size(), 4u);
    EXPECT_EQ(std::any_cast<GuideID>(opened[1].ShowParams[0]), GuideID::ClickFreezeTool);
    EXPECT_EQ(std::any_cast<std::string>(opened[1].ShowParams[2]), "read");

    player->GuideFinish(GuideID::ClickHintTool);
    // The text step shown was ClickFreezeTool, yet finishing a different guide clears the state:
    // it is one flag, not one per guide.
    EXPECT_FALSE(player->IsGuiding());
    player->ShowGuide(GuideID::ClickHintTool, GuideType::OnlyHand, "tap", nullptr);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(PlayerModelTest, DailyValuesFollowTheLocalDate) {
    EarlierRun([](RoleSetting& role) {
        role.todayAppLaunchTime = "2026-03-04";
        role.todayAppLaunchCount = 3;
        role.PiggyHaveOpened = true;
        role.RemoveADHaveOpened = true;
    });
    PlayerModel* player = PlayerModel::Instance();
    player->Init();
    // This date is zero-padded, while the video reward's date below is not. The two stored formats
    // differ and cannot be compared with each other as text.
    EXPECT_EQ(Stored()->todayAppLaunchTime, "2026-03-05");
    EXPECT_EQ(Stored()->todayAppLaunchCount, 0);
    EXPECT_FALSE(Stored()->PiggyHaveOpened);
    EXPECT_FALSE(Stored()->RemoveADHaveOpened);

    EXPECT_FALSE(player->HaveGetVideoReward());
    player->SetHaveGetVideoReward(true);
    EXPECT_EQ(Stored()->DailyVideoReward, "2026-3-5");
    EXPECT_TRUE(player->HaveGetVideoReward());

    // The sum is not exactly 0.3 as a double, so a shorter text form would read back as another
    // value.
    player->SetLTVTotalValue(0.1 + 0.2);
    EXPECT_EQ(Stored()->LTVTotalValue, "0.30000000000000004");  // reads back exactly
}

TEST_F(PlayerModelTest, HeartPeriodStartOfANewRecordGivesFiveHearts) {
    PlayerModel* player = PlayerModel::Instance();
    EXPECT_EQ(player->GetItemCnt(GameItem::Heart), 0);
    // Asking for the start time has side effects on a new record: it begins the period at the
    // pinned time, then grants and saves five hearts. The count is read first to show that it was
    // 0 until this call.
    DateTime start = player->HeartRecoverStartTime();
    EXPECT_EQ(start, DateTime::FromFields(2026, 3, 5, 10));
    EXPECT_EQ(player->GetItemCnt(GameItem::Heart), 5);
    EXPECT_EQ(Stored()->Heart, 5);
    EXPECT_EQ(player->InfiniteHeartStartTime(), PlayerModel::MinDateTime());
}

}  // namespace
