// The shop, its offers and the piggy bank, in the game as the app starts it: opened from Home's
// entries and the level screen, bought through the purchase stand-in by taps on their buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Find.h"
#include "engine/Text.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/save/GameRecord.h"
#include "game/data/tables/TableTemplates.h"
#include "game/debug/AutoPlayer.h"
#include "game/level/board/Game3DControl.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/BuyGiftBar.h"
#include "game/meta/BuyPackUIView.h"
#include "game/meta/ClaimStarUIView.h"
#include "game/meta/HomeUIView.h"
#include "game/meta/LevelCompleteUIView.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/PiggyBankUIView.h"
#include "game/meta/ShopUIView.h"
#include "game/meta/shop/ShopManager.h"
#include "game/services/analytics/ThinkSDK.h"
#include "game/ui/screens/UIModel.h"
#include "platform/sdk/PurchaseStandIn.h"
#include "tests/game/meta/StartedGame.h"

namespace {

class ShopScreensTest : public StartedGameTest {
protected:
    // The start is left to StartAt, since each test chooses its level and ad state before the game
    // comes up. The constructor runs before SetUp, so the flag is already set when the base SetUp
    // runs.
    ShopScreensTest() { startsInSetUp = false; }
    void SetUp() override {
        StartedGameTest::SetUp();
        Answers(sdk::PurchaseAnswer::Ok);
    }

    // Home of a returning player at a level, with no popup of the chain over it.
    void StartAt(int level, bool adsRemoved = true) {
        // The callback fills the role, so the game starts on these values instead of having to
        // reach them by play. Tests that need an ad-removal offer pass false for adsRemoved. The
        // ASSERT macros in this helper return only from the helper, which is why callers wrap it
        // in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NO_FATAL_FAILURE(StartTheGame([&](RoleSetting& role) {
            role.shop->isBuyRemoveAD = adsRemoved;
            role.Level = level;
            role.GoldCoin = 500;
            role.HaveUseCoin = true;
            role.PiggyHaveOpened = true;
            role.RemoveADHaveOpened = true;
        }));
        ThinkSDK::Instance()->Init();
        // The tests read the period, its packs and the purchase flags from ShopManager, so nothing
        // goes on until it reports that it is ready.
        ASSERT_TRUE(RunUntil([] { return ShopManager::Instance()->HaveInit(); }, 900));
        // The board has to exist and settle before CloseChain runs. Popups that come up in the
        // meantime are then closed too, while an earlier call could miss a late one and leave it
        // over the buttons.
        ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<Game3DControl>() != nullptr; }, 900));
        Wait(AutoPlayer::BoardSettleSeconds);
        CloseChain();
    }
    // Whatever Home's chain put up goes away.
    void CloseChain() {
        // Only popups that are up get closed, so it does not matter which of them this start
        // brought. The pause afterwards lets the closing finish before a test taps.
        for (Name popup : {Name::PiggyBank, Name::SpecialOffer, Name::BuyPack, Name::TodayReward, Name::TodayWinStreak})
            if (Active(popup)) MetaScreens::Close(popup);
        Wait(0.5f);
    }

    // The settings object is built new on each call, so only the answer and the delay differ from
    // the defaults. With no delay, a request made by a tap can be answered by the next Drain.
    static void Answers(sdk::PurchaseAnswer answer) {
        sdk::PurchaseSettings s;
        s.answer = answer;
        s.delayMs = 0;
        sdk::PurchaseStandIn::SetSettings(s);
    }
    // The store answers; a few frames hand the answer over. The reward popup that shows what was
    // bought is claimed as a player would, once its button has popped in.
    void Answer() {
        // The order matters: Drain delivers the store's answer, and the wait gives the game frames
        // to act on it. With no GetReward popup, as after a failed or cancelled purchase, the
        // method ends there. It claims that popup only, so any other payout screen stays untouched
        // for the test to check.
        sdk::PurchaseStandIn::Drain();
        Wait(0.3f);
        if (!Active(Name::GetReward)) return;
        ASSERT_TRUE(RunUntil([this] { return Shown(Name::GetReward, "Panel/claimBtn"); }, 600));
        Press(Name::GetReward, "Panel/claimBtn");
    }

    // The result is null when the view is not a ShopUIView. CellOfRow uses it without a check, so
    // a test must have the shop open first.
    static ShopUIView* Shop() { return dynamic_cast<ShopUIView*>(ViewOf(Name::Shop)); }
    // The shown shop cell of a shop row.
    static ShopItem* CellOfRow(int id) {
        // A cell for a pack also carries a configGift. Those cells are skipped, so an id can match
        // only a plain shop row. The shown cells are searched on every call, so the result fits
        // the list as it is now, and null means the row is not shown.
        for (ShopItem* cell : Shop()->ShownCells())
            if (cell->config && !cell->configGift && cell->config->TemplateId() == id) return cell;
        return nullptr;
    }
    // This reads the live model, while Stored builds a new GameRecord on each call. Take values
    // out of Stored within the same expression, because the temporary record is gone once the
    // expression ends.
    static int Coins() { return PlayerModel::Instance()->GetItemCnt(GameItem::Coin); }
    // The player record as the store keeps it: what a restart after a kill would read.
    static GameRecord Stored() { return GameRecord(); }
};

TEST_F(ShopScreensTest, ACoinPackIsBoughtFromHomesShopEntryAndAFailedOrCancelledOneChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartAt(8));
    ASSERT_TRUE(Shown(Name::Home, "Top/shopBtn"));
    Press(Name::Home, "Top/shopBtn");
    ASSERT_TRUE(Active(Name::Shop));
    // Below level 15 no packs of the period: the list starts with the coin video and the free coins.
    std::vector<ShopItem*> cells = Shop()->ShownCells();
    ASSERT_GE(cells.size(), 3u);
    EXPECT_EQ(cells[0]->config->TemplateId(), 1);
    // The row paid for with a video shows its ad button in place of the buy button, so exactly one
    // of the two is active.
    EXPECT_TRUE(cells[0]->adBtn->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(cells[0]->buyBtn->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(cells[1]->config->TemplateId(), 2);
    ShopItem* pack = CellOfRow(3);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->buyBtnTxt->text(), "$0.99");

    struct Case {
        sdk::PurchaseAnswer answer;
        int coins;
    };
    // The good purchase comes last, in the same open shop, which also shows that a failure or a
    // cancel does not block the next try. Starting from 500 coins, the three rounds end at 500,
    // 500 and 700.
    for (const Case& c : {Case{sdk::PurchaseAnswer::Fail, 0}, Case{sdk::PurchaseAnswer::Cancel, 0}, Case{sdk::PurchaseAnswer::Ok, 200}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        Answers(c.answer);
        // Both totals are taken again in each round, so the expected change is that of this one
        // purchase: 0, 0 or 200.
        const int before = Coins();
        const int stored = Stored().Role()->GoldCoin;
        // The cell is looked up again in each round instead of reusing pack, since a purchase may
        // rebuild the list and leave an old pointer behind.
        Press(CellOfRow(3)->buyBtn->GetTransform());
        Answer();
        EXPECT_EQ(Coins(), before + c.coins);
        EXPECT_EQ(Stored().Role()->GoldCoin, stored + c.coins);
        EXPECT_FALSE(GameModel::Instance()->IsBuying);
        EXPECT_TRUE(Active(Name::Shop)) << "the shop stays open";
    }
    Press(Name::Shop, "Top/Quit");
    EXPECT_FALSE(Active(Name::Shop));
}

TEST_F(ShopScreensTest, TheSpecialOfferGivesItsGoodsRemovesTheAdsAndTheShopMarksAdRemovalOwned) {
    ASSERT_NO_FATAL_FAILURE(StartAt(8, false));
    ASSERT_TRUE(Shown(Name::Home, "Side/giftRemoveAD"));
    Press(Name::Home, "Side/giftRemoveAD");
    ASSERT_TRUE(Active(Name::SpecialOffer));
    const TableTemplateShop* offer = TableTemplateShop::SpecialAD;
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(TextOf(Name::SpecialOffer, "Panel/BuyBtn/Text"), ShopItem::PriceText(*offer));
    PlayerModel* player = PlayerModel::Instance();
    // These totals are taken before the first try, so the later sums cover the failed and the good
    // purchase together. Goods granted on failure would show up as a surplus.
    const int coins = Coins(), hints = player->GetItemCnt(GameItem::Hint);

    // A failed purchase leaves the offer open and everything as it was.
    Answers(sdk::PurchaseAnswer::Fail);
    Press(Name::SpecialOffer, "Panel/BuyBtn");
    Answer();
    EXPECT_TRUE(Active(Name::SpecialOffer));
    EXPECT_FALSE(ShopManager::Instance()->IsBuyRemoveAD());
    EXPECT_EQ(Coins(), coins);

    Answers(sdk::PurchaseAnswer::Ok);
    Press(Name::SpecialOffer, "Panel/BuyBtn");
    Answer();
    EXPECT_FALSE(Active(Name::SpecialOffer));
    EXPECT_TRUE(ShopManager::Instance()->IsBuyRemoveAD());
    // The flag is checked in the stored record as well as in the manager, because ads that stop
    // only in memory would be back after a restart.
    EXPECT_TRUE(Stored().Role()->shop->isBuyRemoveAD);
    // The expected amounts come from the offer's table row, so a change of its coins or hints
    // needs no change here.
    EXPECT_EQ(Coins(), coins + offer->Coin);
    EXPECT_EQ(player->GetItemCnt(GameItem::Hint), hints + offer->Hint);
    EXPECT_FALSE(Shown(Name::Home, "Side/giftRemoveAD"));

    // The ads stop: no interstitial starts, at any level.
    player->SetLevel(30);
    GameModel::Instance()->ShowInterstitalAD("test");
    EXPECT_FALSE(GameModel::Instance()->IsWatchingAd);

    // In the shop the ad-removal cell is greyed with its check.
    Press(Name::Home, "Top/shopBtn");
    ASSERT_TRUE(Active(Name::Shop));
    ShopItem* removeAd = CellOfRow(11);
    ASSERT_NE(removeAd, nullptr);
    // The normal and the grey button are separate objects. An owned row has to swap them, so both
    // states are checked.
    EXPECT_FALSE(removeAd->buyBtn->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(removeAd->buyBtnGray->GetSceneObject()->ActiveSelf());

    // Shown again from the cache, the offer grants nothing by itself.
    Press(Name::Shop, "Top/Quit");
    // The offer is opened directly because its entry on Home is hidden once the ads are removed.
    // The total must still hold the offer's coins exactly once.
    MetaScreens::Open(Name::SpecialOffer);
    Wait(0.5f);
    EXPECT_EQ(Coins(), coins + offer->Coin);
}

TEST_F(ShopScreensTest, TheLevelScreensNoAdsButtonOpensTheOfferWhoseBuyEndsTheAdsAndRunsItsHideActionOnce) {
    ASSERT_NO_FATAL_FAILURE(StartAt(3, false));
    Press(Name::Home, "Bottom/playBtn");
    ASSERT_TRUE(RunUntil([] { return Active(Name::MainGame); }, 300));
    ASSERT_NO_FATAL_FAILURE(WaitPlayable());
    // The button is there only because this player starts with ads. Its absence after the purchase
    // then means something.
    ASSERT_TRUE(Shown(Name::MainGame, "Top/NoADButton"));
    Press(Name::MainGame, "Top/NoADButton");
    ASSERT_TRUE(Active(Name::RemoveAD));
    EXPECT_EQ(TextOf(Name::RemoveAD, "Panel/OkBtn/Text"), "$3.99");
    Press(Name::RemoveAD, "Panel/OkBtn");
    Answer();
    EXPECT_FALSE(Active(Name::RemoveAD));
    EXPECT_TRUE(ShopManager::Instance()->IsBuyRemoveAD());
    EXPECT_TRUE(Stored().Role()->shop->isBuyRemoveAD);
    EXPECT_FALSE(Shown(Name::MainGame, "Top/NoADButton"));
    // An empty callback shows that the hide action was dropped after use, so a later purchase
    // cannot run it a second time.
    EXPECT_EQ(ShopManager::Instance()->RemoveADUICallback, nullptr);
}

// The test goes through the bank's life in order: filling from empty, reaching its limit, crossing
// the sale threshold, and being sold and emptied. Each part sets or inherits the bank's amount, so
// the parts depend on their order.
TEST_F(ShopScreensTest, APiggyBankFillsOverWinsShowsItsTipsAndItsPurchasePaysOutOnceAtTheAnswer) {
    ASSERT_NO_FATAL_FAILURE(StartAt(9));
    PlayerModel* player = PlayerModel::Instance();
    // Two fills in a row on the cached screen: each counts up by 50 and leads on to the star claim.
    for (int fill = 1; fill <= 2; ++fill) {
        SCOPED_TRACE(fill);
        MetaScreens::Open(Name::AddPiggyBank);
        // The bank starts at 0, so the fills give 50 and then 100. The new amount must be in the
        // model and the stored record while the screen is still up, so leaving in the middle of
        // the animation loses nothing.
        ASSERT_TRUE(RunUntil([player, fill] { return player->PiggyCoin() == fill * 50; }, 60)) << "stored before the coins fly";
        EXPECT_TRUE(Active(Name::AddPiggyBank));
        EXPECT_EQ(Stored().Role()->PiggyCoin, fill * 50);
        ASSERT_TRUE(RunUntil([] { return Active(Name::ClaimStar); }, 60 * 5));
        EXPECT_FALSE(Active(Name::AddPiggyBank));
        // The star claim is closed in each round, or the next round's wait for it would succeed at
        // once on the popup left from this one.
        MetaScreens::Close(Name::ClaimStar);
        Wait(0.3f);
    }
    // Near and at the top: 550 counts up to 600; 560 becomes 600 at once and says so.
    struct Case {
        int bank;
        std::string shown;
    };
    // Each opening adds 50 and the bank holds at most 600. From 550 the sum is exactly 600 and the
    // number is shown; from 560 it would be 610, so it stops at 600 and the text reads Full.
    for (const Case& c : {Case{550, "600"}, Case{560, "Full"}}) {
        SCOPED_TRACE(c.bank);
        player->SetPiggyCoin(c.bank);
        MetaScreens::Open(Name::AddPiggyBank);
        ASSERT_TRUE(RunUntil([player] { return player->PiggyCoin() == 600; }, 60));
        // The model has its final amount before the text does, so the text is read only after the
        // count-up has had time to end.
        Wait(2.0f);
        EXPECT_EQ(TextOf(Name::AddPiggyBank, "Pig/CoinText"), c.shown);
        ASSERT_TRUE(RunUntil([] { return Active(Name::ClaimStar); }, 60 * 5));
        MetaScreens::Close(Name::ClaimStar);
        Wait(0.3f);
    }

    // The offer: not for sale below 300, for sale from 300.
    player->SetPiggyCoin(299);
    Press(Name::Home, "Side/piggyBank");
    ASSERT_TRUE(Active(Name::PiggyBank));
    EXPECT_TRUE(Shown(Name::PiggyBank, "Panel/NoBuyBtn"));
    EXPECT_FALSE(Shown(Name::PiggyBank, "Panel/BuyBtn"));
    EXPECT_EQ(TextOf(Name::PiggyBank, "Panel/Slider/CoinText"), "x299");
    // This is the tip shown at 299 coins. It is kept only to check that the tip at 300 differs, so
    // the test does not depend on the wording.
    const std::string tip300 = TextOf(Name::PiggyBank, "Panel/TipText");
    Press(Name::PiggyBank, "Panel/NoBuyBtn");
    // The button not for sale must not reach the store at all. The count is compared with zero, so
    // no earlier step of this test may make a purchase.
    EXPECT_EQ(sdk::PurchaseStandIn::Requests(), 0);
    Press(Name::PiggyBank, "Panel/Quit");
    player->SetPiggyCoin(300);
    Press(Name::Home, "Side/piggyBank");
    EXPECT_TRUE(Shown(Name::PiggyBank, "Panel/BuyBtn"));
    EXPECT_FALSE(Shown(Name::PiggyBank, "Panel/NoBuyBtn"));
    EXPECT_NE(TextOf(Name::PiggyBank, "Panel/TipText"), tip300);

    // Bought: paid out and saved at the answer, before any tap.
    const int coins = Coins();
    Press(Name::PiggyBank, "Panel/BuyBtn");
    Answer();
    EXPECT_FALSE(Active(Name::PiggyBank));
    ASSERT_TRUE(Active(Name::GetPiggyBank));
    EXPECT_EQ(TextOf(Name::GetPiggyBank, "Panel/CoinRoot/CoinText"), "x300");
    // The 300 coins move from the bank to the purse, and both sides are checked live and stored.
    // If only one side were saved, a restart would lose the coins or pay them twice.
    EXPECT_EQ(Coins(), coins + 300);
    EXPECT_EQ(player->PiggyCoin(), 0);
    EXPECT_EQ(Stored().Role()->GoldCoin, coins + 300);
    EXPECT_EQ(Stored().Role()->PiggyCoin, 0);
    // The claim, and the payout shown again from the cache, give nothing more.
    Press(Name::GetPiggyBank, "Panel/ClaimBtn");
    EXPECT_FALSE(Active(Name::GetPiggyBank));
    MetaScreens::Open(Name::GetPiggyBank);
    Wait(0.5f);
    Press(Name::GetPiggyBank, "Panel/Quit");
    EXPECT_EQ(Coins(), coins + 300);
}

TEST_F(ShopScreensTest, AToolPackOverALevelHoldsItsClockAndAPackOfAnEndedPeriodClosesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(StartAt(3));
    // No period runs below level 15: its pack closes as it opens.
    MetaScreens::Open(Name::BuyPack, {TableTemplateShopgift::GiftPackList.front(), 1});
    Wait(0.5f);
    EXPECT_FALSE(Active(Name::BuyPack));

    Press(Name::Home, "Bottom/playBtn");
    ASSERT_TRUE(RunUntil([] { return Active(Name::MainGame); }, 300));
    GameModel* game = GameModel::Instance();
    ASSERT_NO_FATAL_FAILURE(WaitPlayable());
    ASSERT_FALSE(TableTemplateShopgift::ToolPackList.empty());
    MetaScreens::Open(Name::BuyPack, {TableTemplateShopgift::ToolPackList.front(), 1});
    Wait(0.5f);
    ASSERT_TRUE(Active(Name::BuyPack));
    EXPECT_FALSE(Shown(Name::BuyPack, "Panel/Bg1/TimeBox"));
    // The time left is read once the popup is up, and it must be exactly the same ten seconds
    // later. The last check matters as much: the time must drop after the close, or a clock that
    // never ran would pass too.
    const int left = game->LeftSeconds;
    Wait(10);
    EXPECT_EQ(game->LeftSeconds, left);
    EXPECT_TRUE(Active(Name::BuyPack)) << "a tool pack never closes by itself";
    Press(Name::BuyPack, "Panel/Bg1/Close");
    EXPECT_FALSE(Active(Name::BuyPack));
    EXPECT_TRUE(Active(Name::MainGame));
    Wait(3);
    EXPECT_LT(game->LeftSeconds, left);
}

// Level 16 lies between the two limits, so booster packs are listed and heart packs are not. The
// move to 20 at the end brings the heart packs in.
TEST_F(ShopScreensTest, TheShopListsThePeriodsPacksFirstBoosterPacksFromFifteenHeartPacksFromTwentyAndABoughtPackGoes) {
    ASSERT_NO_FATAL_FAILURE(StartAt(16));
    ShopManager* shop = ShopManager::Instance();
    ASSERT_GT(shop->GetSpecialTime(), 0);
    Press(Name::Home, "Top/shopBtn");
    ASSERT_TRUE(Active(Name::Shop));
    // The count matches cells to packs by pointer, since both refer to the same table rows. It
    // reads the shown cells on each call, so the same lambda serves again after the shop is
    // reopened.
    auto count = [](const std::vector<TableTemplateShopgift*>& list) {
        int n = 0;
        for (ShopItem* cell : Shop()->ShownCells())
            for (TableTemplateShopgift* gift : list) n += cell->configGift == gift;
        return n;
    };
    std::vector<ShopItem*> cells = Shop()->ShownCells();
    ASSERT_GE(cells.size(), 2u);
    ASSERT_NE(cells[0]->configGift, nullptr);
    // The ids come from ShopManager because the two packs belong to the running period. Fixed ids
    // here would tie the test to one period.
    EXPECT_EQ(cells[0]->configGift->TemplateId(), shop->ShopGiftID1());
    EXPECT_EQ(cells[1]->configGift->TemplateId(), shop->ShopGiftID2());
    EXPECT_FALSE(cells[0]->timeTxt->text().empty());
    EXPECT_EQ(count(TableTemplateShopgift::BuyToolList), static_cast<int>(TableTemplateShopgift::BuyToolList.size()));
    EXPECT_EQ(count(TableTemplateShopgift::BuyInfiniteHeartList), 0);

    // Pack 1 bought: the list is rebuilt without it.
    const int coins = Coins();
    Press(cells[0]->buyBtn->GetTransform());
    Answer();
    EXPECT_TRUE(shop->HaveBuyGift1());
    EXPECT_GT(Coins(), coins);
    // The list is fetched again because the old vector still holds the cells from before the
    // purchase. What was the second pack must now come first.
    cells = Shop()->ShownCells();
    EXPECT_EQ(cells[0]->configGift->TemplateId(), shop->ShopGiftID2());

    // The free coins wait for their clock: a tap while it runs gives nothing.
    ShopItem* free = CellOfRow(2);
    ASSERT_NE(free, nullptr);
    // The clock has to be running for the tap to mean anything; with the wait over, the tap could
    // rightly give coins.
    ASSERT_GT(shop->GetTimeCoin(), 0);
    const int before = Coins();
    Press(free->buyBtn->GetTransform());
    EXPECT_EQ(Coins(), before);

    Press(Name::Shop, "Top/Quit");
    // The level changes while the shop is closed, so the new packs must come from the list built
    // at the next opening.
    PlayerModel::Instance()->SetLevel(20);
    Press(Name::Home, "Top/shopBtn");
    EXPECT_EQ(count(TableTemplateShopgift::BuyInfiniteHeartList), static_cast<int>(TableTemplateShopgift::BuyInfiniteHeartList.size()));
}

// The offer bars of the two popups after a won level, opened over Home.
class OfferBarTest : public ShopScreensTest {
protected:
    // The two hosts hold their bar differently: LevelCompleteUIView refers to the component
    // itself, ClaimStarUIView to an object that the component is fetched from. The result is null
    // for another view or when no bar is set.
    static BuyGiftBar* BarOf(Name host) {
        UIView* view = ViewOf(host);
        if (auto* complete = dynamic_cast<LevelCompleteUIView*>(view)) return complete->BuyGiftBar.Get();
        auto* claim = dynamic_cast<ClaimStarUIView*>(view);
        return claim && claim->giftBar ? claim->giftBar->GetComponent<BuyGiftBar>() : nullptr;
    }
    static const char* BuyPath(Name host) {
        return host == Name::LevelComplete ? "Panel/BuyGiftBar/Root/BuyBtn" : "Panel/giftBar/Root/BuyBtn";
    }
    // A host already open is closed first, so that Open really shows it anew and its bar chooses
    // from the state just set. The UnlockCard popup, if it came up as well, is closed so that it
    // does not cover the host.
    void Reopen(Name host) {
        if (Active(host)) MetaScreens::Close(host);
        Wait(0.5f);
        MetaScreens::Open(host);
        Wait(0.5f);
        if (Active(Name::UnlockCard)) MetaScreens::Close(Name::UnlockCard);
    }
    // The flags are written straight into the prefs, so a pack counts as bought without a purchase
    // and without its coins, which would upset the totals.
    static void SetBought(bool pack1, bool pack2) {
        ShopManager::Instance()->Prefs()->HaveBuyGift1 = pack1;
        ShopManager::Instance()->Prefs()->HaveBuyGift2 = pack2;
    }
    static TableTemplateShopgift* Pack(int id) {
        for (TableTemplateShopgift* gift : TableTemplateShopgift::GiftPackList)
            if (gift->TemplateId() == id) return gift;
        return nullptr;
    }
    // All coin lines are added up and other goods are skipped, so a list with no coins gives 0.
    static int CoinsOf(const std::vector<ItemReward>& list) {
        int coins = 0;
        for (const ItemReward& line : list)
            if (line.gameItem == GameItem::Coin) coins += line.value;
        return coins;
    }
};

TEST_F(OfferBarTest, TheBarShowsTheSpecialOfferOrThePackNotBoughtAndHidesWhenNothingIsLeftToSell) {
    ASSERT_NO_FATAL_FAILURE(StartAt(20, false));
    ShopManager* shop = ShopManager::Instance();
    const int pack1 = shop->ShopGiftID1(), pack2 = shop->ShopGiftID2();
    ASSERT_NE(Pack(pack1), nullptr);
    ASSERT_NE(Pack(pack2), nullptr);
    // With both packs unsold the bar may pick either one, so EitherPack accepts both ids. The
    // plain enum converts to a number for the trace text.
    enum Offer { None, Pack1, Pack2, EitherPack, SpecialAD };
    struct Case {
        Name host;
        int level;
        bool adsRemoved, bought1, bought2;
        Offer offer;
    };
    // The hosts differ in what they fall back on. At level 20 with both packs bought and the ads
    // not removed, LevelComplete offers nothing while ClaimStar offers SpecialAD. Once the ads are
    // removed too, ClaimStar has nothing to offer at level 8.
    const Case cases[] = {
        {Name::LevelComplete, 14, false, false, false, None},  // the special offer is not open yet
        {Name::LevelComplete, 20, false, false, false, EitherPack},
        {Name::LevelComplete, 20, true, true, false, Pack2},
        {Name::LevelComplete, 20, false, false, true, Pack1},
        {Name::LevelComplete, 20, false, true, true, None},
        {Name::ClaimStar, 20, false, true, true, SpecialAD},
        {Name::ClaimStar, 8, false, false, false, SpecialAD},
        {Name::ClaimStar, 8, true, false, false, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(UINameText(c.host)) + " level " + std::to_string(c.level) + " offer " + std::to_string(c.offer));
        // Level, ad state and bought flags are all set before Reopen, because the bar is judged by
        // what it chose at that opening. Each case sets all of them, so nothing carries over from
        // the one before.
        PlayerModel::Instance()->SetLevel(c.level);
        shop->SetIsBuyRemoveAD(c.adsRemoved);
        SetBought(c.bought1, c.bought2);
        ASSERT_NO_FATAL_FAILURE(Reopen(c.host));
        BuyGiftBar* bar = BarOf(c.host);
        ASSERT_NE(bar, nullptr);
        // The bar's own state and its button on the screen are checked separately, so a bar that
        // thinks it is hidden but still shows its button is caught.
        EXPECT_EQ(bar->IsShowing(), c.offer != None);
        EXPECT_EQ(Shown(c.host, BuyPath(c.host)), c.offer != None);
        if (c.host == Name::LevelComplete) {
            // A showing bar keeps the native ad away.
            auto* view = dynamic_cast<LevelCompleteUIView*>(ViewOf(c.host));
            // checkCanShowNative is a count of reasons to hold the native ad back. A level equal
            // to UnlockCardNextLevel adds one and a showing bar adds one, so the result is 0, 1 or
            // 2.
            const int unlock = c.level == GameModel::Instance()->UnlockCardNextLevel ? 1 : 0;
            EXPECT_EQ(view->checkCanShowNative, unlock + (c.offer != None ? 1 : 0));
        }
        if (c.offer == None) continue;
        const std::string price = TextOf(c.host, (std::string(BuyPath(c.host)) + "/Text").c_str());
        if (c.offer == SpecialAD) {
            const TableTemplateShop* offer = TableTemplateShop::SpecialAD;
            ASSERT_NE(offer, nullptr);
            EXPECT_EQ(bar->shopConfig, offer);
            EXPECT_EQ(price, ShopItem::PriceText(*offer));
            // The active cells must equal the offer's reward lines, so a cell left on from an
            // earlier offer fails the check.
            int cells = 0;
            for (const auto& item : bar->items) cells += item->ActiveSelf() ? 1 : 0;
            EXPECT_EQ(cells, static_cast<int>(offer->rewardList.size()));
            continue;
        }
        ASSERT_NE(bar->shopGiftConfig, nullptr);
        const int shown = bar->shopGiftConfig->TemplateId();
        if (c.offer == Pack1) {
            EXPECT_EQ(shown, pack1);
        } else if (c.offer == Pack2) {
            EXPECT_EQ(shown, pack2);
        } else if (c.offer == EitherPack) {
            EXPECT_TRUE(shown == pack1 || shown == pack2) << shown;
        }
        EXPECT_EQ(bar->shopConfig, shop->GetConfig(bar->shopGiftConfig->ShopID));
        EXPECT_EQ(price, bar->shopGiftConfig->LocalPrice());
        EXPECT_EQ(bar->titleTxt->text(), LanguageManager::GetText(bar->shopGiftConfig->TitleLanguageID));
        // Six reward lines: the coins take a pooled cell like the rest.
        ASSERT_EQ(bar->shopGiftConfig->rewardList.size(), 6u);
        // Three cases in a row show a pack on the same host. The count stays at 6 instead of
        // growing to 12 and 18 only if each showing gives its earlier cells back to the pool.
        EXPECT_EQ(bar->itemPool.UsedCount(), 6);
        EXPECT_FALSE(bar->coinItem->ActiveSelf());
    }
}

TEST_F(OfferBarTest, APackBoughtFromTheBarGrantsOnceAtItsAnswerAndAFailedOrCancelledOneChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartAt(20));
    ShopManager* shop = ShopManager::Instance();
    // With pack 1 marked as bought, pack 2 is the only one left, so the test knows which pack the
    // bar must sell.
    SetBought(true, false);
    ASSERT_NO_FATAL_FAILURE(Reopen(Name::LevelComplete));
    BuyGiftBar* bar = BarOf(Name::LevelComplete);
    ASSERT_TRUE(bar && bar->IsShowing());
    TableTemplateShopgift* pack = Pack(shop->ShopGiftID2());
    ASSERT_EQ(bar->shopGiftConfig, pack);
    const int packCoins = CoinsOf(pack->rewardList);
    // A pack without coins would let the coin checks below pass even if nothing were granted.
    ASSERT_GT(packCoins, 0);

    // The bar is not reopened between the tries. It has to keep offering the same pack after each
    // refusal, and the good purchase then uses that same bar.
    for (sdk::PurchaseAnswer answer : {sdk::PurchaseAnswer::Fail, sdk::PurchaseAnswer::Cancel}) {
        SCOPED_TRACE(static_cast<int>(answer));
        Answers(answer);
        const int before = Coins();
        Press(Name::LevelComplete, BuyPath(Name::LevelComplete));
        Answer();
        EXPECT_EQ(Coins(), before);
        EXPECT_FALSE(shop->HaveBuyGift2());
        EXPECT_FALSE(GameModel::Instance()->IsBuying);
        EXPECT_TRUE(bar->IsShowing());
        EXPECT_EQ(bar->shopGiftConfig, pack);
    }

    Answers(sdk::PurchaseAnswer::Ok);
    const int before = Coins();
    const int stored = Stored().Role()->GoldCoin;
    Press(Name::LevelComplete, BuyPath(Name::LevelComplete));
    Answer();
    // A second answer drain and more frames grant nothing more.
    sdk::PurchaseStandIn::Drain();
    Wait(0.5f);
    EXPECT_EQ(Coins(), before + packCoins);
    EXPECT_EQ(Stored().Role()->GoldCoin, stored + packCoins);
    EXPECT_TRUE(shop->HaveBuyGift2());
    // The bar remembers the shop row that was sold, found through the pack's ShopID, and not the
    // pack itself.
    EXPECT_EQ(bar->buyCompleted, shop->GetConfig(pack->ShopID));
    // Both packs of the period are bought: the bar has nothing left to offer.
    EXPECT_FALSE(bar->IsShowing());
    EXPECT_FALSE(Shown(Name::LevelComplete, BuyPath(Name::LevelComplete)));
    // Only the bar goes away after the sale; the popup that holds it must stay open for the
    // player.
    EXPECT_TRUE(Active(Name::LevelComplete));
}

}  // namespace
