/*
 * Tests the shop on the shipped tables: what the rows hold, the free-coin timer, the two-hour
 * special offer, and purchases from request to saved goods. Buy only sends a request and sets
 * IsBuying; Answer() lets PurchaseStandIn reply and steps frames, and only then are goods granted
 * and listeners told. Timers run on the pinned clock, so a test moves time with PinLocal. To tell
 * saved state from live state, tests load a new GameRecord and look at its role.
 */
#include "game/meta/shop/ShopManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/KeyValueStore.h"
#include "game/data/save/GameRecord.h"
#include "game/data/save/RoleSetting.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/shop/PurchaseService.h"
#include "platform/sdk/PurchaseStandIn.h"
#include "tests/game/frame/time/ClockFixture.h"
#include "tests/game/meta/MetaTestSupport.h"
#include "tests/support/TempFolder.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

namespace {

using metatest::Build;
using Name = UIDefine::Name;

class ShopManagerTest : public ClockTest {
protected:
    // Table-driven tests call this again after ResetWorld(). The fixture's own lists and counter
    // outlive that reset, so they are emptied here before the listeners are added anew.
    void SetUp() override {
        ClockTest::SetUp();
        UseZone("UTC0");
        PinLocal(2026, 3, 5, 10);
        metatest::LoadShippedShopTables();
        screens = {};
        prompts.clear();
        completed.clear();
        messages = 0;
        screens.Listen();
        UISignalManager::Instance()->ShowPromptSignal.AddListener(context::Signal<std::string>::Listener::WithToken(
            this, [this](std::string text) { prompts.push_back(text); }));
        // A failed purchase would show as the negated row id, so completed == {4} means row 4 was
        // sold and nothing failed.
        shop()->onBuyCompleted.AddListener(context::Signal<TableTemplateShop*, bool>::Listener::WithToken(
            this, [this](TableTemplateShop* row, bool ok) { completed.push_back(ok ? row->TemplateId() : -row->TemplateId()); }));
        Message::AddListener(MsgType::BuyCompleted, Halvex::MessageListener::WithToken(this, [this](const std::any&) { ++messages; }));
        Answers(sdk::PurchaseAnswer::Ok);
    }

    static ShopManager* shop() { return ShopManager::Instance(); }
    static ShopPrefs* prefs() { return shop()->Prefs(); }
    static PlayerModel* player() { return PlayerModel::Instance(); }
    static TableTemplateShop* Row(int id) { return TableTemplateShop::ShopDatas.at(id); }
    // Looks only in the gift-pack and tool lists and returns null for any other id; callers here
    // use the result unchecked, so they must pass an id from those lists.
    static TableTemplateShopgift* Gift(int id) {
        for (auto* list : {&TableTemplateShopgift::GiftPackList, &TableTemplateShopgift::BuyToolList})
            for (TableTemplateShopgift* row : *list)
                if (row->TemplateId() == id) return row;
        return nullptr;
    }
    static int Coins() { return player()->GetItemCnt(GameItem::Coin); }
    static int Count(GameItem item) { return player()->GetItemCnt(item); }

    static void Answers(sdk::PurchaseAnswer answer) {
        sdk::PurchaseSettings s;
        s.answer = answer;
        s.delayMs = 0;
        sdk::PurchaseStandIn::SetSettings(s);
    }
    // The store answers and a few frames hand the answer over.
    void Answer(int frames = 3) {
        sdk::PurchaseStandIn::Drain();
        for (int i = 0; i < frames; ++i) Runtime().Step(0.02f);
    }

    metatest::ScreenLog screens;
    std::vector<std::string> prompts;
    std::vector<int> completed;
    int messages = 0;
};

// --- content ---

TEST_F(ShopManagerTest, TheShippedTablesHoldWhatTheShopSells) {
    ASSERT_TRUE(shop()->GetConfig(ShopType::TimeCoin));
    EXPECT_GT(shop()->GetConfig(ShopType::TimeCoin)->Time, 0);
    EXPECT_GT(shop()->GetConfig(ShopType::TimeCoin)->Coin, 0);
    ASSERT_TRUE(shop()->GetConfig(ShopType::AdCoin));
    EXPECT_TRUE(shop()->GetConfig(ShopType::BuyCoin));
    EXPECT_FALSE(TableTemplateShop::SpecialList.empty());

    // The special offer is rewards plus ad removal; the plain ad removal is only that.
    ASSERT_TRUE(TableTemplateShop::SpecialAD);
    const auto& special = TableTemplateShop::SpecialAD->rewardList;
    ASSERT_GE(special.size(), 2u);
    EXPECT_EQ(special.front().gameItem, GameItem::Coin);
    EXPECT_EQ(special.back().gameItem, GameItem::RevmoveAD);
    ASSERT_TRUE(shop()->GetConfig(ShopType::BuyRemoveAD));
    EXPECT_EQ(shop()->GetConfig(ShopType::BuyRemoveAD)->rewardList, (std::vector<ItemReward>{{GameItem::RevmoveAD, 0}}));
    ASSERT_TRUE(TableTemplateShop::PiggyData);
    EXPECT_TRUE(TableTemplateShop::PiggyData->rewardList.empty());

    // One product per row; every gift sells a shop row of its own, at its price.
    std::set<std::string> products;
    for (const auto& [id, row] : TableTemplateShop::ShopDatas) {
        // Rows without a product id are skipped, as their empty strings would count as duplicates
        // of each other.
        if (row->ShopID.empty()) continue;
        EXPECT_TRUE(products.insert(row->ShopID).second) << row->ShopID;
    }
    std::set<int> sold;
    std::vector<TableTemplateShopgift*> gifts;
    for (auto* list : {&TableTemplateShopgift::BuyToolList, &TableTemplateShopgift::BuyInfiniteHeartList,
                       &TableTemplateShopgift::FullToolList, &TableTemplateShopgift::ToolPackList,
                       &TableTemplateShopgift::GiftPackList})
        gifts.insert(gifts.end(), list->begin(), list->end());
    for (auto* one : {TableTemplateShopgift::ItemPackHintFreUndoShu, TableTemplateShopgift::ItemPackHeart}) {
        ASSERT_TRUE(one);
        gifts.push_back(one);
    }
    EXPECT_FALSE(TableTemplateShopgift::ItemPackMagnetClock);
    for (TableTemplateShopgift* gift : gifts) {
        SCOPED_TRACE(gift->TemplateId());
        // The two ShopID members differ: the gift's is the number of a shop row, the row's is the
        // product id text.
        TableTemplateShop* row = shop()->GetConfig(gift->ShopID);
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->ShopID.empty());
        EXPECT_FLOAT_EQ(row->Price, gift->Price);
        // Also fails if one gift sits in two of the lists gathered above.
        EXPECT_TRUE(sold.insert(gift->ShopID).second);
        EXPECT_FALSE(gift->rewardList.empty());
    }

    // No list holds an item the player record cannot keep.
    auto keepable = [](const std::vector<ItemReward>& list) {
        return std::none_of(list.begin(), list.end(), [](const ItemReward& r) {
            return r.gameItem == GameItem::Magnet || r.gameItem == GameItem::Clock || r.gameItem == GameItem::Star;
        });
    };
    for (const auto& [id, row] : TableTemplateShop::ShopDatas) EXPECT_TRUE(keepable(row->rewardList)) << id;
    for (TableTemplateShopgift* gift : gifts) EXPECT_TRUE(keepable(gift->rewardList)) << gift->TemplateId();
    for (TableTemplateWinstreak* row : TableTemplateWinstreak::DataList) EXPECT_TRUE(keepable(row->RewardList));

    // The special-offer packs and their five groups.
    std::set<int> packs, groups;
    for (TableTemplateShopgift* gift : TableTemplateShopgift::GiftPackList) {
        packs.insert(gift->TemplateId());
        groups.insert(gift->GiftGroupID);
    }
    // Other tests here name these ids directly, for instance 39 and 42 as the first packs offered.
    for (int id : {39, 42, 46, 47}) EXPECT_TRUE(packs.contains(id)) << id;
    EXPECT_EQ(groups, (std::set<int>{1, 2, 3, 4, 5}));
    std::vector<int> boxes;
    for (TableTemplateWinstreak* row : TableTemplateWinstreak::DataList) boxes.push_back(row->WinCount);
    // The order counts as well as the values: the win-streak tests take DataList[1] as the row for
    // 10 wins.
    EXPECT_EQ(boxes, (std::vector<int>{5, 10, 20, 30}));
}

// --- free coins ---

TEST_F(ShopManagerTest, ANewPlayersFirstStartSetsTheFreeCoinTimerAndTheStorePrices) {
    TableTemplateShop* free = shop()->GetConfig(ShopType::TimeCoin);
    EXPECT_EQ(shop()->GetTimeCoin(), 0);  // before the start
    shop()->Init();
    // timeCoin is an end time in milliseconds, hence minutes * 60000, whereas GetTimeCoin returns
    // the seconds left, hence minutes * 60.
    EXPECT_EQ(prefs()->timeCoin, Stamp(2026, 3, 5, 10) + free->Time * 60000LL);
    EXPECT_EQ(shop()->GetTimeCoin(), free->Time * 60);
    EXPECT_EQ(prefs()->ShopGiftTime, -1);  // no special offer below level 15
    EXPECT_EQ(shop()->GetSpecialTime(), 0);
    EXPECT_EQ(Row(4)->LocalPrice(), "$4.99");
    EXPECT_EQ(Row(4)->LocalPriceValue.ToString(), "4.99");
    EXPECT_EQ(Row(4)->IsoCurrencyCode, "USD");

    // The timer was saved, runs on, and a run-out timer waits for its claim.
    GameRecord stored;
    EXPECT_EQ(stored.Role()->shop->timeCoin, prefs()->timeCoin);
    PinLocal(2026, 3, 5, 10, 1, 30);
    EXPECT_EQ(shop()->GetTimeCoin(), free->Time * 60 - 90);
    PinLocal(2026, 3, 6, 10);
    EXPECT_EQ(shop()->GetTimeCoin(), 0);
    // The check leaves a run-out timer at zero; if it restarted the timer, the player would lose
    // the coins that are waiting.
    shop()->CheckTimeCoin();
    EXPECT_EQ(shop()->GetTimeCoin(), 0);

    // The claim grants the row's coins (no reward screen in this build) and restarts the timer.
    const int before = Coins();
    shop()->GetReward(free, true);
    EXPECT_EQ(Coins(), before + free->Coin);
    EXPECT_EQ(shop()->GetTimeCoin(), free->Time * 60);
    EXPECT_EQ(GameRecord().Role()->GoldCoin, before + free->Coin);
}

TEST_F(ShopManagerTest, WithoutAFreeCoinRowTheTimerStaysUnsetAndOneErrorIsLogged) {
    ResetWorld();
    // Replaces the shop table by a single row that is not a TimeCoin row.
    LoadTables(HubData(), {{"shop", {{"1", "7", "0.99", "100", "0", "0", "0", "0", "1", "p1", "0", "20001", "1", "shop"}}}});
    TableLoader::PostImportRows(TablesOf(HubData()));
    log.Clear();
    shop()->Init();
    // The value -1 means unset; GetTimeCoin turns it into 0, and the missing row does not keep
    // Init from finishing.
    EXPECT_EQ(prefs()->timeCoin, -1);
    EXPECT_EQ(shop()->GetTimeCoin(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error, "no TimeCoin row"), 1);
    EXPECT_TRUE(shop()->HaveInit());
}

// --- the special offer ---

TEST_F(ShopManagerTest, RechargeBandsChooseTheNextPacks) {
    // Each band is tested at its last total and the next band at its first, such as 298 and 299.
    // For 899 the groups are 3 and 4: 39 is not in group 3 and 42 not in group 4, so each slot
    // takes its group's last pack, 44 and 48. From 3999 both slots use group 5 and still get
    // different packs, 46 and 47.
    struct Case {
        int total;
        int group1, group2, id1, id2;
    };
    // After the first period the ids 39 and 42 step back through the chosen groups.
    const std::vector<Case> cases = {
        {0, 1, 2, 38, 41},     {298, 1, 2, 38, 41},   {299, 2, 3, 42, 44},   {898, 2, 3, 42, 44},
        {899, 3, 4, 44, 48},   {1998, 3, 4, 44, 48},  {1999, 4, 5, 48, 47},  {3998, 4, 5, 48, 47},
        {3999, 5, 5, 46, 47},  {250000, 5, 5, 46, 47},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        ResetWorld();
        SetUp();
        // Set before Init, which finds the ended period and picks the next packs from these ids.
        metatest::EarlierRun([&](RoleSetting& role) {
            role.Level = 30;
            role.RechargeTotal = c.total;
            role.shop->ShopGiftTime = Stamp(2026, 3, 5, 9);  // ended an hour ago
            role.shop->ShopGiftID1 = 39;
            role.shop->ShopGiftID2 = 42;
            role.shop->HaveBuyGift1 = role.shop->HaveBuyGift2 = true;
        });
        shop()->Init();
        EXPECT_EQ(shop()->Group1, c.group1);
        EXPECT_EQ(shop()->Group2, c.group2);
        EXPECT_EQ(shop()->ShopGiftID1(), c.id1);
        EXPECT_EQ(shop()->ShopGiftID2(), c.id2);
        // Both flags were true above; a new period clears them, so its packs count as not bought
        // yet.
        EXPECT_FALSE(shop()->HaveBuyGift1() || shop()->HaveBuyGift2());
        // Two hours from now, not from the old end: 10:00 gives 12:00, where 09:00 would have
        // given 11:00.
        EXPECT_EQ(prefs()->ShopGiftTime, Stamp(2026, 3, 5, 12));
        EXPECT_EQ(shop()->GetSpecialTime(), 7200);
        EXPECT_EQ(GameRecord().Role()->shop->ShopGiftID1, c.id1);
    }
}

TEST_F(ShopManagerTest, TheNextPackStepsBackwardsThroughItsGroup) {
    struct Case {
        int group, current, next;
        int errors;
    };
    // Group 1 holds 37, 38 and 39, so repeated calls go 39, 38, 37 and then 39 again.
    const std::vector<Case> cases = {
        {1, 39, 38, 0}, {1, 38, 37, 0}, {1, 37, 39, 0},  // the first wraps to the last
        {1, 42, 39, 0},                                   // not in the group: its last
        {5, 47, 46, 0}, {9, 39, 39, 1},                   // a group without packs keeps the id
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << "/" << c.current);
        log.Clear();
        EXPECT_EQ(shop()->GetNextShopGiftID(c.group, c.current), c.next);
        // A call logs one warning for each row of the whole gift-pack list, whatever the group, so
        // the log is cleared before every case.
        EXPECT_EQ(log.Count(engine::LogType::Warning, "GetNextShopGiftID, GiftGroupID = "),
                  static_cast<int>(TableTemplateShopgift::GiftPackList.size()));
        EXPECT_EQ(log.Count(engine::LogType::Error, "holds no gift pack"), c.errors);
    }
}

TEST_F(ShopManagerTest, TheOfferOpensAtLevelFifteenForTwoHoursAndARunningPeriodStays) {
    metatest::EarlierRun([](RoleSetting& role) { role.Level = 14; });
    int resets = 0;
    GameSignalManager::Instance()->CommandSignalManager.ResetHomeUI.AddListener(
        context::Signal<bool>::Listener::WithToken(this, [&](bool check) { resets += check ? 1 : 100; }));
    shop()->Init();
    EXPECT_EQ(prefs()->ShopGiftTime, -1);
    EXPECT_EQ(resets, 1);

    // The level change alone opens the offer, without a second Init. The first period takes 39 and
    // 42 as they are; stepping back starts with the next one.
    player()->SetLevel(15);
    EXPECT_EQ(shop()->ShopGiftID1(), 39);
    EXPECT_EQ(shop()->ShopGiftID2(), 42);
    EXPECT_EQ(shop()->GetSpecialTime(), 7200);
    EXPECT_TRUE(log.Contains("Today time special time = 03/05/2026 12:00:00"));

    PinLocal(2026, 3, 5, 11, 59, 59);
    const std::int64_t end = prefs()->ShopGiftTime;
    shop()->CheckSpecial();
    EXPECT_EQ(prefs()->ShopGiftTime, end);
    EXPECT_EQ(shop()->GetSpecialTime(), 1);
    EXPECT_EQ(resets, 2);

    PinLocal(2026, 3, 5, 12, 0, 0);
    // At the exact end nothing is left, and the next check starts a new period: 39 steps to 38 in
    // group 1 and 42 to 41 in group 2.
    EXPECT_EQ(shop()->GetSpecialTime(), 0);
    shop()->CheckSpecial();
    EXPECT_EQ(shop()->ShopGiftID1(), 38);
    EXPECT_EQ(shop()->ShopGiftID2(), 41);
    EXPECT_EQ(shop()->GetSpecialTime(), 7200);
}

// --- purchases ---

TEST_F(ShopManagerTest, ASuccessfulPurchaseGrantsAndSavesItsGoodsOnceWhenItsAnswerArrives) {
    TempFolder folder;
    // The folder is set before the store switches to files, so the saved record and the purchase
    // journal land inside it.
    folder.UseAsDataFolders();
    engine::KeyValueStore::SetMode(engine::StoreMode::File);
    shop()->Init();
    TableTemplateShop* pack = Row(4);
    const int before = Coins();

    shop()->Buy(pack, nullptr);
    EXPECT_TRUE(GameModel::Instance()->IsBuying);
    EXPECT_EQ(Coins(), before);  // nothing before the answer
    Answer();
    EXPECT_EQ(Coins(), before + pack->Coin);
    EXPECT_FALSE(GameModel::Instance()->IsBuying);
    EXPECT_EQ(completed, std::vector<int>{4});
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(player()->IsRecharge(), 1);
    EXPECT_FALSE(pack->TransactionID.empty());
    Answer(10);
    EXPECT_EQ(Coins(), before + pack->Coin);  // once

    // The process is killed right after: the store closes without a flush of its own.
    engine::KeyValueStore::SetMode(engine::StoreMode::File);
    // Built from what was stored, so it holds the coins only if the grant itself wrote them out.
    GameRecord restarted;
    EXPECT_EQ(restarted.Role()->GoldCoin, before + pack->Coin);
    EXPECT_EQ(restarted.Role()->IsRecharge, 1);

    std::ifstream journal(folder / "data/sdk/purchases.log");
    std::string text((std::istreambuf_iterator<char>(journal)), {});
    EXPECT_NE(text.find("purchase #1 com.tiles.coin1200 $4.99"), std::string::npos);
    EXPECT_NE(text.find("answer #1 purchased " + pack->TransactionID), std::string::npos);
}

TEST_F(ShopManagerTest, AFailedCancelledOrUnansweredPurchaseGrantsNothingAndTheShopStaysUsable) {
    struct Case {
        const char* name;
        sdk::PurchaseAnswer answer;
        // Used only for Never: one second past the service's limit, stepped a second at a time, so
        // the wait is sure to expire.
        float waitSeconds;
    };
    const std::vector<Case> cases = {
        {"fail", sdk::PurchaseAnswer::Fail, 0},
        {"cancel", sdk::PurchaseAnswer::Cancel, 0},
        {"never", sdk::PurchaseAnswer::Never, static_cast<float>(PurchaseService::AnswerTimeLimitSeconds) + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        SetUp();
        shop()->Init();
        const int before = Coins();
        Answers(c.answer);
        shop()->Buy(Gift(39));
        Answer();
        if (c.answer == sdk::PurchaseAnswer::Never) {
            EXPECT_TRUE(GameModel::Instance()->IsBuying);  // still waiting
            for (float t = 0; t < c.waitSeconds; t += 1) Runtime().Step(1);
        }
        EXPECT_FALSE(GameModel::Instance()->IsBuying);
        EXPECT_EQ(Coins(), before);
        // A failure reaches no listener at all, not even as a negated id; the single prompt below
        // is what the player gets.
        EXPECT_TRUE(completed.empty());
        EXPECT_EQ(messages, 0);
        EXPECT_FALSE(shop()->HaveBuyGift1());
        // No trace of the gift may remain: the purchase of row 3 below must add its own coins
        // alone.
        EXPECT_EQ(shop()->CurrentGiftConfig, nullptr);
        EXPECT_EQ(prompts.size(), 1u);
        EXPECT_EQ(player()->IsRecharge(), 0);

        // The next purchase goes through and grants its own goods.
        Answers(sdk::PurchaseAnswer::Ok);
        shop()->Buy(Row(3), nullptr);
        Answer();
        EXPECT_EQ(Coins(), before + Row(3)->Coin);
        EXPECT_EQ(completed, std::vector<int>{3});
    }
}

TEST_F(ShopManagerTest, EachPurchaseGrantsItsOwnGiftAndOnlyOneRunsAtATime) {
    shop()->Init();
    // Passing from 14 to 15 opens the offer, so that 39 and 42 fill its two slots and the
    // HaveBuyGift flags have something to match.
    player()->SetLevel(14);
    player()->SetLevel(15);  // packs 39 and 42 on offer
    TableTemplateShopgift* first = Gift(39);
    TableTemplateShopgift* second = Gift(42);
    const int coins = Coins(), hints = Count(GameItem::Hint);

    // A second purchase while the first is under way is refused: nothing handed on.
    EXPECT_EQ(shop()->Buy(first), shop()->GetConfig(first->ShopID));
    shop()->Buy(second);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "Buy refused"), 1);
    // The refusal happens before the store is asked: just the first request was sent.
    EXPECT_EQ(sdk::PurchaseStandIn::Requests(), 1);
    Answer();
    EXPECT_EQ(Coins(), coins + first->Coin);
    EXPECT_EQ(Count(GameItem::Hint), hints + first->Hint);
    // Pack 39 is in the first slot, so its flag alone changes; the refused pack 42 leaves no mark.
    EXPECT_TRUE(shop()->HaveBuyGift1());
    EXPECT_FALSE(shop()->HaveBuyGift2());
    EXPECT_EQ(std::count(screens.closed.begin(), screens.closed.end(), Name::BuyPack), 1);

    // Then the second, with its own lines.
    shop()->Buy(second);
    Answer();
    EXPECT_EQ(Coins(), coins + first->Coin + second->Coin);
    EXPECT_EQ(Count(GameItem::Hint), hints + first->Hint + second->Hint);
    EXPECT_TRUE(shop()->HaveBuyGift2());
    EXPECT_EQ(completed, (std::vector<int>{first->ShopID, second->ShopID}));
    EXPECT_EQ(GameRecord().Role()->GoldCoin, coins + first->Coin + second->Coin);

    // A coin video afterwards grants the coin row's own coins, not a pack again.
    screens.closed.clear();
    shop()->GetReward(shop()->GetConfig(ShopType::AdCoin), true);
    EXPECT_EQ(Coins(), coins + first->Coin + second->Coin + shop()->GetConfig(ShopType::AdCoin)->Coin);
    EXPECT_EQ(Count(GameItem::Hint), hints + first->Hint + second->Hint);
    EXPECT_TRUE(screens.closed.empty());
}

TEST_F(ShopManagerTest, WithTheRewardScreenAPurchaseIsGrantedFirstAndAFreeClaimWaitsForTheScreen) {
    // With this screen built, GetReward leaves free goods to it, whereas tests without this line
    // see them granted at once.
    Build(Name::GetReward);
    shop()->Init();
    const int before = Coins();
    shop()->Buy(Row(5), nullptr);
    Answer();
    EXPECT_EQ(Coins(), before + Row(5)->Coin);
    ASSERT_EQ(screens.OpenedNames(), std::vector<Name>{Name::GetReward});
    const auto& shown = screens.opened[0].ShowParams;
    // The first value is the reward list and the third tells the screen whether the goods are
    // granted already; a wrong flag would pay them twice or not at all.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(std::any_cast<std::vector<ItemReward>>(shown[0]), Row(5)->rewardList);
    EXPECT_TRUE(std::any_cast<bool>(shown[2]));  // granted already

    // Goods that are not bought are the screen's to grant at its claim.
    screens.opened.clear();
    shop()->GetReward(shop()->GetConfig(ShopType::AdCoin), true);
    EXPECT_EQ(Coins(), before + Row(5)->Coin);
    ASSERT_EQ(screens.opened.size(), 1u);
    EXPECT_FALSE(std::any_cast<bool>(screens.opened[0].ShowParams[2]));

    // Reported without a tap, a bought row skips the screen.
    screens.opened.clear();
    shop()->OnBuyCallback(Row(3), true, false);
    EXPECT_EQ(Coins(), before + Row(5)->Coin + Row(3)->Coin);
    EXPECT_TRUE(screens.opened.empty());
}

TEST_F(ShopManagerTest, AdRemovalIsOwnedOnceBoughtAndSaved) {
    shop()->Init();
    EXPECT_FALSE(shop()->IsBuyRemoveAD());
    // The row's only reward is RevmoveAD with amount 0, so ownership is kept as a flag and not as
    // a count.
    shop()->Buy(ShopType::BuyRemoveAD);
    Answer();
    EXPECT_TRUE(shop()->IsBuyRemoveAD());
    EXPECT_TRUE(GameRecord().Role()->shop->isBuyRemoveAD);
    EXPECT_EQ(std::count(screens.closed.begin(), screens.closed.end(), Name::RemoveAD), 1);

    // Owned: the offer does not open, and its callback is not called.
    bool called = false;
    // Built only now, so that the offer stays shut because of ownership and not for want of a
    // screen.
    Build(Name::RemoveAD);
    shop()->OpenBuyRemoveADS("noadsButton", [&] { called = true; });
    EXPECT_TRUE(screens.opened.empty());
    EXPECT_FALSE(called);
}

TEST_F(ShopManagerTest, ARewardListIsSavedOnceAfterItsLastLine) {
    struct Case {
        const char* name;
        std::vector<ItemReward> list;
        int ratio;
        int coins, hints, heartSeconds;
    };
    // In the ratio case each amount is tripled: 100 coins give 300 and 1 hint gives 3. Infinite
    // hearts ignore the ratio: 2 hours stay 2 * 3600 = 7200 seconds although it is 5. A clock is
    // an item the record cannot keep, and as the last line it must not stop the coins before it
    // from being saved.
    const std::vector<Case> cases = {
        {"ad removal last", {{GameItem::Coin, 300}, {GameItem::Hint, 2}, {GameItem::RevmoveAD, 0}}, 1, 300, 2, 0},
        {"clock last", {{GameItem::Coin, 100}, {GameItem::Clock, 1}}, 1, 100, 0, 0},
        {"ratio", {{GameItem::Coin, 100}, {GameItem::Hint, 1}}, 3, 300, 3, 0},
        {"infinite hearts by the hour", {{GameItem::InfiniteHeart, 2}}, 5, 0, 0, 7200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        SetUp();
        metatest::EarlierRun([](RoleSetting& role) { role.Level = 30; });
        const int coins = Coins(), hints = Count(GameItem::Hint);
        shop()->AddItems(c.list, "test", c.ratio);
        // Loaded after AddItems returns, with no save call in between, so the values come from the
        // save made by AddItems itself.
        GameRecord stored;
        EXPECT_EQ(stored.Role()->GoldCoin, coins + c.coins);
        EXPECT_EQ(stored.Role()->Hint, hints + c.hints);
        EXPECT_EQ(stored.Role()->InfiniteHeartTime, c.heartSeconds);
    }
}

}  // namespace
