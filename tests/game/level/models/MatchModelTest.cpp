/*
 * Tests the hearts, the start of a level from the home screen and the chain of popups in
 * MatchModel. Time is pinned and moved by hand, so periods of 600 s can be checked to the second.
 * A test usually writes a save with EarlierRun, then touches the models, which load it, and
 * afterwards compares the role with the signals collected by the fixture. The heart tests share
 * one clock value, HeartRecoverStartTime, from which earned hearts and the time left both follow.
 * Loops over cases rebuild the world for each case.
 */
#include "game/level/models/MatchModel.h"

#include <gtest/gtest.h>

#include "game/ui/screens/UIModel.h"
#include "game/services/userreport/BlockManager.h"

#include <optional>

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/data/save/GameRecord.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/time/CountDownTimeManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/events/TodayRewardManager.h"
#include "game/meta/shop/ShopManager.h"
#include "game/ui/screens/UISignalManager.h"
#include "platform/context/Context.h"
#include "tests/game/frame/time/ClockFixture.h"
#include "tests/game/meta/MetaTestSupport.h"
#include "tests/game/ui/screens/ScreenTestSupport.h"

namespace {

using Tick = std::pair<int, std::int64_t>;

class MatchModelTest : public ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        UseZone("UTC0");
        PinLocal(2026, 3, 5, 10);
        // Some tests call SetUp again inside a loop on the same fixture object, so the results of
        // the case before have to go.
        ticks.clear();
        started.clear();
        opened.clear();
        closed.clear();
        auto* signals = GameSignalManager::Instance();
        signals->CommandSignalManager.HeartTickEvent.AddListener(
            context::Signal<int, std::int64_t>::Listener::WithToken(
                this, [this](int hearts, std::int64_t left) { ticks.emplace_back(hearts, left); }));
        signals->CommandSignalManager.Start3DGameSignal.AddListener(
            context::Signal<int>::Listener::WithToken(this, [this](int level) { started.push_back(level); }));
        auto* ui = UISignalManager::Instance();
        ui->OpenUISignal.AddListener(context::Signal<OpenUICommandParam>::Listener::WithToken(
            this, [this](OpenUICommandParam p) { opened.push_back(std::move(p)); }));
        ui->CloseUISignal.AddListener(
            context::Signal<UIDefine::Name>::Listener::WithToken(this, [this](UIDefine::Name n) { closed.push_back(n); }));
    }

    // The game stamp of the pinned moment minus some seconds.
    static std::int64_t SecondsAgo(int seconds) { return Stamp(2026, 3, 5, 10) - seconds * 1000LL; }

    // A save from an earlier run; call before the models' first use.
    template <class F>
    static void EarlierRun(F&& edit) {
        GameRecord record;
        RoleSetting& role = *record.Role();
        // The defaults are a level at which starting costs a heart and a recovery period that
        // begins right now; edit changes only what a test cares about.
        role.Level = 25;
        role.HeartRecoverStartTime = SecondsAgo(0);
        edit(role);
        record.SaveRole();
    }

    // Moves the manual clock (and the pinned device clock with it), ticking the countdowns.
    void Advance(float seconds, float step = 10) {
        // Time moves in whole steps, so the total is rounded up to a multiple of step: 170 s in
        // steps of 10 is 17 rounds. The clock moves first, so the countdown callbacks see the new
        // time.
        for (float t = 0; t < seconds; t += step) {
            Runtime().Step(step);
            CountDownTimeManager::Instance()->Tick(step);
        }
    }

    static int Hearts() { return PlayerModel::Instance()->GetItemCnt(GameItem::Heart); }
    static std::int64_t PeriodStart() { return PlayerModel::Instance()->GameRecordRole()->HeartRecoverStartTime; }
    // The heart countdown is registered under this key only while hearts are regenerating.
    static bool CountdownRuns() { return CountDownTimeManager::TimeCalc::ContainsKey("HeartKey"); }

    std::vector<UIDefine::Name> OpenedNames() const {
        std::vector<UIDefine::Name> names;
        for (const auto& p : opened) names.push_back(p.UIName);
        return names;
    }

    std::vector<Tick> ticks;
    std::vector<int> started;
    std::vector<OpenUICommandParam> opened;
    std::vector<UIDefine::Name> closed;
};

TEST_F(MatchModelTest, StartCatchesUpTheHeartsEarnedWhileAway) {
    struct Case {
        int hearts;
        int startAgo;
        int heartsAfter;
        int startAdvanced;  // seconds
        std::int64_t left;
        bool countdown;
    };
    // One heart is due per 600 s, up to five. After 1500 s two periods are over, so 2 hearts
    // become 4, the start moves on by 1200 s and 600 - 300 = 300 s are left. With five hearts the
    // start is not moved, so the time left goes negative: 600 - 5000 = -4400.
    const std::vector<Case> cases = {
        {3, 1500, 5, 1200, 300, false},
        {2, 1500, 4, 1200, 300, true},
        {2, 600, 3, 600, 600, true},  // a period that ran out exactly is over
        {2, 599, 2, 0, 1, true},
        {5, 5000, 5, 0, 600 - 5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hearts << " hearts, " << c.startAgo << " s ago");
        // The models are singletons that read the save on first use, so each case needs a new
        // world, with the listeners added again, before its save is written.
        ResetWorld();
        SetUp();
        EarlierRun([&](RoleSetting& role) {
            role.Heart = c.hearts;
            role.HeartRecoverStartTime = SecondsAgo(c.startAgo);
        });
        MatchModel::Instance()->Init();
        EXPECT_EQ(Hearts(), c.heartsAfter);
        // The start moves by whole periods and not to the present, so the part of a period already
        // waited is kept.
        EXPECT_EQ(PeriodStart(), SecondsAgo(c.startAgo - c.startAdvanced));
        EXPECT_EQ(CountdownRuns(), c.countdown);
        // Calling back() on an empty vector is undefined, so the test has to stop here if no tick
        // came.
        ASSERT_FALSE(ticks.empty());
        EXPECT_EQ(ticks.back(), (Tick{c.heartsAfter, c.left}));
        EXPECT_TRUE(log.Contains("InitHeart left time = " + std::to_string(c.left)));
    }
}

TEST_F(MatchModelTest, HeartsSpentRegenerateOnePerTenMinutesUpToFive) {
    EarlierRun([](RoleSetting& role) { role.Heart = 5; });
    MatchModel* match = MatchModel::Instance();
    match->Init();
    EXPECT_FALSE(CountdownRuns());

    Advance(100);
    ASSERT_TRUE(match->UseHeart());  // 5 -> 4 starts a fresh period now
    const std::int64_t periodStart = PeriodStart();
    // The clock stands 100 s after the pinned moment. The period starts with the first heart spent
    // and not with the old stamp in the save, as nothing regenerates while all five are there.
    EXPECT_EQ(periodStart, SecondsAgo(-100));
    EXPECT_EQ(ticks.back(), (Tick{4, 600}));
    Advance(300);
    ASSERT_TRUE(match->UseHeart());
    ASSERT_TRUE(match->UseHeart());
    EXPECT_EQ(Hearts(), 2);
    // If each heart spent restarted the period, a player who keeps playing would wait longer for
    // every heart.
    EXPECT_EQ(PeriodStart(), periodStart);  // the running period goes on

    Advance(300);  // 600 s into the period
    EXPECT_EQ(Hearts(), 3);
    // The new period starts where the old one ended, in milliseconds: 600 s * 1000.
    EXPECT_EQ(PeriodStart(), periodStart + 600000);
    ticks.clear();
    Advance(60);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.back().first, 3);
    // 60 s into the second period, 600 - 60 = 540 s are left.
    EXPECT_EQ(ticks.back().second, 540);

    Advance(3 * 3600, 30);  // hours later: full, no more countdown
    EXPECT_EQ(Hearts(), 5);
    EXPECT_FALSE(CountdownRuns());
    // A fresh GameRecord has to show the same count as the model, so regenerated hearts must be in
    // the save too.
    EXPECT_EQ(GameRecord().Role()->Heart, 5);
}

TEST_F(MatchModelTest, TheHeartGateLetsFreeStartsThroughAndSendsTheRestToTheHeartShop) {
    struct Case {
        const char* name;
        int level;
        int hearts;
        int windowAgo;  // start of a 1200 s infinite window, -1 for none
        bool winStreak;
        bool starts;
        int heartsAfter;
    };
    // Four things let a start through: a level below 20, a running infinite window, the win streak
    // event or a heart. Only the last one costs anything, which is why heartsAfter drops in a
    // single case, from 3 to 2. A window of 1200 s that began 1200 s ago is already over.
    const std::vector<Case> cases = {
        {"below level 20", 19, 0, -1, false, true, 0},
        {"no heart at level 20", 20, 0, -1, false, false, 0},
        {"a heart to spend", 25, 3, -1, false, true, 2},
        {"infinite window", 25, 0, 100, false, true, 0},
        {"window ran out exactly", 25, 0, 1200, false, false, 0},
        {"win streak", 25, 0, -1, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        SetUp();
        EarlierRun([&](RoleSetting& role) {
            role.Level = c.level;
            role.Heart = c.hearts;
            if (c.windowAgo >= 0) {
                role.InfiniteHeartStartTime = SecondsAgo(c.windowAgo);
                role.InfiniteHeartTime = 1200;
            }
        });
        // The clock moves after the save was written, so the stamps in it stay relative to 10:00.
        // The nine hours add no hearts here, since Init, which does the catching up, is not called
        // in this test.
        if (c.winStreak) PinLocal(2026, 3, 5, 19);  // inside the evening event
        MatchModel::Instance()->HomeGotoNextLevel();
        EXPECT_EQ(Hearts(), c.heartsAfter);
        if (c.starts) {
            // A start replaces the home screen and the guide by the game, and the signal carries
            // the current level to the board.
            EXPECT_EQ(closed, (std::vector<UIDefine::Name>{UIDefine::Name::Home, UIDefine::Name::Guide}));
            EXPECT_EQ(OpenedNames(), (std::vector<UIDefine::Name>{UIDefine::Name::MainGame}));
            EXPECT_EQ(started, (std::vector<int>{c.level}));
            EXPECT_EQ(GameModel::Instance()->IsRestart, 0);
            EXPECT_TRUE(PlayerModel::Instance()->HaveGuide(GuideID::ClickPlayButton));
        } else {
            // A refused start leaves the home screen open and sends no level; the shop opens on
            // hearts instead.
            EXPECT_TRUE(closed.empty());
            EXPECT_TRUE(started.empty());
            ASSERT_EQ(OpenedNames(), (std::vector<UIDefine::Name>{UIDefine::Name::BuyProps}));
            ASSERT_EQ(opened[0].ShowParams.size(), 1u);
            EXPECT_EQ(std::any_cast<GameItem>(opened[0].ShowParams[0]), GameItem::Heart);
        }
        if (c.windowAgo >= 0) {
            // The length of a window that has run out is set back to 0, while a running one keeps
            // its full length and not the time left.
            EXPECT_EQ(PlayerModel::Instance()->InfiniteHeartTime(), c.starts ? 1200 : 0);
        }
    }
}

TEST_F(MatchModelTest, AnInfiniteWindowCountsDownAndItsEndAddsTheHeartsEarnedMeanwhile) {
    EarlierRun([](RoleSetting& role) {
        // The heart period and the window begin at the same moment, so the numbers below can be
        // counted from one point, 1100 s ago.
        role.Heart = 2;
        role.HeartRecoverStartTime = SecondsAgo(1100);
        role.InfiniteHeartStartTime = SecondsAgo(1100);
        role.InfiniteHeartTime = 1200;
    });
    MatchModel* match = MatchModel::Instance();
    match->Init();
    EXPECT_TRUE(match->IsInfinityHeart);
    // While the window runs, ticks carry 10000 in place of the heart count and the time left of
    // the window, 1200 - 1100 = 100 s.
    EXPECT_EQ(ticks.back(), (Tick{10000, 100}));

    // A daily reward during the window adds nothing; a bought window extends it.
    match->AddInfiniteHeart(600, true);
    EXPECT_EQ(PlayerModel::Instance()->InfiniteHeartTime(), 1200);
    match->AddInfiniteHeart(60, false);
    EXPECT_EQ(PlayerModel::Instance()->InfiniteHeartTime(), 1260);
    EXPECT_EQ(ticks.back(), (Tick{10000, 160}));

    // This leads to 1100 + 170 = 1270 s after the start, 10 s past the end of the extended window.
    Advance(170);
    EXPECT_FALSE(match->IsInfinityHeart);
    EXPECT_EQ(PlayerModel::Instance()->InfiniteHeartTime(), 0);
    EXPECT_EQ(Hearts(), 4);  // 1260 s of the period: two hearts
    // Two periods took 1200 of the 1270 s, so 70 s of the third are gone and 600 - 70 = 530 s are
    // left.
    EXPECT_EQ(ticks.back(), (Tick{4, 530}));
    EXPECT_TRUE(CountdownRuns());

    // No window running: a reward starts one now.
    match->AddInfiniteHeart(300, true);
    EXPECT_TRUE(match->IsInfinityHeart);
    EXPECT_EQ(ticks.back(), (Tick{10000, 300}));
}

TEST_F(MatchModelTest, TheHomeChainOpensOnePopupPerArmingInItsOrder) {
    EarlierRun([](RoleSetting& role) {
        // A period of the special offer under way: its packs are offered.
        role.Level = 16;
        role.PiggyCoin = 300;
        role.shop->ShopGiftID1 = 501;
        role.shop->ShopGiftID2 = 502;
        role.shop->ShopGiftTime = ShopManager::GetNowUtcAddTimeTimestamp(60);
    });
    // The three screens are built first, so that the chain has something to open for each offer.
    for (UIDefine::Name name : {UIDefine::Name::PiggyBank, UIDefine::Name::SpecialOffer, UIDefine::Name::BuyPack})
        metatest::Build(name);
    std::vector<std::unique_ptr<TableTemplateShopgift>> rows;
    for (int id : {501, 502}) {
        rows.push_back(std::make_unique<TableTemplateShopgift>(id));
        rows.back()->SetTemplateId(id);
        // The list stores raw pointers; the rows belong to the vector above and have to outlive
        // the calls below.
        TableTemplateShopgift::GiftPackList.push_back(rows.back().get());
    }
    MatchModel* match = MatchModel::Instance();

    match->StartAutoOpen(true);  // the shop not started yet holds the chain
    // The request stays armed while the shop is not ready, so a later CheckOpenUI can pick it up
    // without a new StartAutoOpen.
    EXPECT_TRUE(match->NeedPopUp);
    EXPECT_TRUE(opened.empty());
    ShopManager::Instance()->Init();
    match->CheckOpenUI();
    // Opening the piggy bank uses up the request. The opened mark on the player keeps it from
    // coming up again at the next arming.
    EXPECT_FALSE(match->NeedPopUp);
    EXPECT_TRUE(PlayerModel::Instance()->PiggyHaveOpened());

    // One popup per call: the special offer, then the first pack, then the second.
    for (int i = 0; i < 3; ++i) match->StartAutoOpen(true);
    match->StartAutoOpen(false);  // does not arm
    EXPECT_EQ(OpenedNames(), (std::vector<UIDefine::Name>{UIDefine::Name::PiggyBank, UIDefine::Name::SpecialOffer,
                                                         UIDefine::Name::BuyPack, UIDefine::Name::BuyPack}));
    EXPECT_EQ(std::any_cast<TableTemplateShopgift*>(opened[2].ShowParams[0])->TemplateId(), 501);
    // The second parameter is the pack's place in the offer, 1 or 2, next to its table row.
    EXPECT_EQ(std::any_cast<int>(opened[2].ShowParams[1]), 1);
    EXPECT_EQ(std::any_cast<TableTemplateShopgift*>(opened[3].ShowParams[0])->TemplateId(), 502);
    EXPECT_EQ(std::any_cast<int>(opened[3].ShowParams[1]), 2);
}

TEST_F(MatchModelTest, TheChainWaitsForOpenPopupsTheDailyRewardAndTheWinStreak) {
    // A paying player well stocked with coins and boosters is offered no special offer.
    EarlierRun([](RoleSetting& role) {
        role.HaveUseCoin = true;
        role.GoldCoin = 151;
        role.Hint = 7;
    });
    // The tag info is optional and has to be created before the total can be set.
    ThirdInnerSdk::BlockManager::inst()->UserTagInfo.emplace().payTotal = 300;
    ShopManager::Instance()->Init();
    for (UIDefine::Name name : {UIDefine::Name::TodayReward, UIDefine::Name::TrailerTodayWinStreak}) metatest::Build(name);
    // A reference to the live counter, so assigning to it here changes what MatchModel sees.
    int& windows = UIModel::Instance()->OpenedWindowCount;
    windows = 1;
    MatchModel* match = MatchModel::Instance();

    match->StartAutoOpen(true);
    EXPECT_EQ(match->OpenStep, 0);  // a popup is open
    windows = 0;
    match->CheckOpenUI();
    // The step does not move on while the reward is unclaimed, so the next check begins at the
    // same place.
    EXPECT_EQ(match->OpenStep, 0);  // the daily reward opened its popup
    // Claiming the reward through its manager removes the reason to wait.
    TodayRewardManager::Instance()->GetReward(10, TodayRewardManager::Instance()->GetTodayRewardConfig(10));
    match->CheckOpenUI();
    // A single call now passes the claimed reward and goes on to the trailer, from step 0 to 2.
    EXPECT_EQ(match->OpenStep, 2);  // the win streak opened its trailer (10:00: before the event)
    EXPECT_TRUE(match->NeedPopUp);
    match->CheckOpenUI();
    // The last check finds nothing more to offer and ends the chain without a popup.
    EXPECT_FALSE(match->NeedPopUp);
    // The trailer is asked on the first step only; nothing else applied: no gift rows.
    EXPECT_EQ(OpenedNames(), (std::vector<UIDefine::Name>{UIDefine::Name::TodayReward, UIDefine::Name::TrailerTodayWinStreak}));
}

TEST_F(MatchModelTest, AnEmptyBoosterOffersItsFullPackFromLevelElevenWithNoPopupOpen) {
    std::vector<std::unique_ptr<TableTemplateShopgift>> rows;
    // Only the hint and the freeze get a pack row, so a booster without one can be tried as well.
    for (auto [id, item] : {std::pair{601, GameItem::Hint}, std::pair{602, GameItem::Freeze}}) {
        rows.push_back(std::make_unique<TableTemplateShopgift>(id));
        rows.back()->SetTemplateId(id);
        rows.back()->ItemType = item;
        TableTemplateShopgift::FullToolList.push_back(rows.back().get());
    }
    int& windows = UIModel::Instance()->OpenedWindowCount;
    windows = 0;
    PlayerModel* player = PlayerModel::Instance();
    MatchModel* match = MatchModel::Instance();
    // The freeze is empty from the start, so the refusals that follow have other causes: first the
    // level, then an open window, then the missing screen.
    player->SetItemCnt(GameItem::Freeze, 0, true);

    player->SetLevel(10);
    match->CheckOpenBuyFullTool(GameItem::Freeze);
    player->SetLevel(11);
    windows = 1;
    match->CheckOpenBuyFullTool(GameItem::Freeze);
    EXPECT_TRUE(opened.empty());
    windows = 0;
    // Without the pack's screen in the game the offer stays closed.
    match->CheckOpenBuyFullTool(GameItem::Freeze);
    EXPECT_TRUE(opened.empty());
    auto* root = engine::SceneObject::Create("UIRoot")->AddComponent<context::ContextView>();
    context::Context ui(root);
    // Registering a screen under BuyItem removes the last obstacle for the freeze pack.
    UIDefine::NameDefineDict()[UIDefine::Name::BuyItem] = UIDefine::ViewDefine("TestScreenUIView", &ui);
    match->CheckOpenBuyFullTool(GameItem::Hint);  // 3 hints left
    match->CheckOpenBuyFullTool(GameItem::Magnet);  // none left, but no row
    match->CheckOpenBuyFullTool(GameItem::Freeze);
    // Exactly one popup: the hint and magnet calls left nothing behind, and the parameter below
    // shows that the freeze row was chosen.
    ASSERT_EQ(OpenedNames(), (std::vector<UIDefine::Name>{UIDefine::Name::BuyItem}));
    EXPECT_EQ(std::any_cast<TableTemplateShopgift*>(opened[0].ShowParams[0])->TemplateId(), 602);
}

}  // namespace
