// The offers around the boosters, reached by taps during a level as a player would: the full
// pack offered after the last of a booster, and the packs the booster popup lists, bought through
// the purchase stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/tables/TableTemplates.h"
#include "game/level/models/MatchModel.h"
#include "game/meta/BuyItemUIView.h"
#include "game/meta/BuyPackUIView.h"
#include "game/meta/BuyPropsUIView.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/shop/ShopManager.h"
#include "game/services/analytics/ThinkSDK.h"
#include "platform/sdk/PurchaseStandIn.h"
#include "tests/game/meta/StartedGame.h"

namespace {

using Name = UIDefine::Name;

class BoosterOffersTest : public StartedGameTest {
protected:
    void SetUp() override {
        StartedGameTest::SetUp();
        if (HasFatalFailure()) return;
        Answers(sdk::PurchaseAnswer::Ok);
        // The shop starts with the user report; its catalogue gives the packs their prices.
        ThinkSDK::Instance()->Init();
        ASSERT_TRUE(RunUntil([] { return ShopManager::Instance()->HaveInit(); }, 900));
        PlayerModel::Instance()->GuideFinish(GuideID::ClickHintTool);
        PlayerModel::Instance()->GuideFinish(GuideID::ClickFreezeTool);
    }

    static void Answers(sdk::PurchaseAnswer answer) {
        sdk::PurchaseSettings s;
        s.answer = answer;
        s.delayMs = 0;
        sdk::PurchaseStandIn::SetSettings(s);
    }
    // The store answers; the reward popup that shows what was bought is claimed as a player would.
    // Whether it showed.
    bool Answer() {
        sdk::PurchaseStandIn::Drain();
        Wait(0.3f);
        if (!Active(Name::GetReward)) return false;
        EXPECT_TRUE(RunUntil([this] { return Shown(Name::GetReward, "Panel/claimBtn"); }, 600));
        Press(Name::GetReward, "Panel/claimBtn");
        return true;
    }
    // A level from Home, once its booster buttons show (after a hard level's banner).
    void Play(int level) {
        ASSERT_NO_FATAL_FAILURE(PlayFromHome(level));
        ASSERT_TRUE(RunUntil([this] { return Shown(Name::MainGame, "Tools/HintButton"); }, 600));
    }
    // The hint button with `hints` left, and long enough for the full-pack check after it.
    void UseHint(int hints) {
        PlayerModel::Instance()->SetItemCnt(GameItem::Hint, hints, true);
        Press(Name::MainGame, "Tools/HintButton", 3.0f);
    }
    // The level's clock stands while held, and runs once it is not.
    void ExpectClockHeld(bool held) {
        GameModel* game = GameModel::Instance();
        EXPECT_EQ(game->IsPaused, held);
        const int left = game->LeftSeconds;
        Wait(3);
        if (held) {
            EXPECT_EQ(game->LeftSeconds, left);
        } else {
            EXPECT_LT(game->LeftSeconds, left);
        }
    }
    static int Count(GameItem item) { return PlayerModel::Instance()->GetItemCnt(item); }
    static TableTemplateShopgift* FullHintPack() {
        for (TableTemplateShopgift* row : TableTemplateShopgift::FullToolList)
            if (row->ItemType == GameItem::Hint) return row;
        return nullptr;
    }
    // The shown reward texts of the item popup, in order.
    std::vector<std::string> OfferedLines() {
        std::vector<std::string> lines;
        auto* view = dynamic_cast<BuyItemUIView*>(ViewOf(Name::BuyItem));
        if (!view || !view->itemPool) return lines;
        for (const auto& cell : view->itemPool->InUse())
            if (cell && cell->ActiveInHierarchy()) lines.push_back(cell->GetTransform()->Find("valueTxt")->GetComponent<engine::Text>()->text());
        return lines;
    }
};

TEST_F(BoosterOffersTest, BelowLevelElevenTheLastHintOffersNothing) {
    ASSERT_NO_FATAL_FAILURE(Play(10));
    UseHint(1);
    EXPECT_EQ(Count(GameItem::Hint), 0);
    EXPECT_FALSE(Active(Name::BuyItem));
    EXPECT_FALSE(GameModel::Instance()->IsPaused);
}

TEST_F(BoosterOffersTest, TheLastBoosterOffersItsFullPackWithNoWindowOpenWhichHoldsTheLevelUntilClosed) {
    // Shuffle is in play from level 13.
    ASSERT_NO_FATAL_FAILURE(Play(13));
    UseHint(2);
    EXPECT_FALSE(Active(Name::BuyItem)) << "one hint is left";
    // A window opened in the moment before the check: no offer over it, nor after it.
    PlayerModel::Instance()->SetItemCnt(GameItem::Hint, 1, true);
    Press(Name::MainGame, "Tools/HintButton", 0.5f);
    MetaScreens::Open(Name::Setting);
    Wait(3);
    EXPECT_FALSE(Active(Name::BuyItem)) << "a window is open";
    MetaScreens::Close(Name::Setting);
    Wait(3);
    EXPECT_FALSE(Active(Name::BuyItem));

    // The last one, with nothing over the level: that booster's full pack, and the level held;
    // closed by its close button, or by a tap on the dim around the panel.
    struct Case {
        GameItem item;
        const char* button;
        const char* title;
        const char* close;
        engine::Vector2 offset;
    };
    for (Case c : {Case{GameItem::Hint, "Tools/HintButton", "Hint", "Panel/closeBtn", {0, 0}},
                   Case{GameItem::Shuffle, "Tools/ShuffleButton", "Shuffle", "Quit", {0, -520}}}) {
        SCOPED_TRACE(c.title);
        PlayerModel::Instance()->SetItemCnt(c.item, 1, true);
        Press(Name::MainGame, c.button, 3.0f);
        EXPECT_EQ(Count(c.item), 0);
        ASSERT_TRUE(Active(Name::BuyItem));
        auto* view = dynamic_cast<BuyItemUIView*>(ViewOf(Name::BuyItem));
        ASSERT_NE(view->config, nullptr);
        EXPECT_EQ(view->config->Type, ShopGiftType::FullTool);
        EXPECT_EQ(view->config->ItemType, c.item);
        EXPECT_EQ(TextOf(Name::BuyItem, "Panel/Ribbon/Title"), c.title);
        EXPECT_EQ(TextOf(Name::BuyItem, "Panel/buyBtn/Text"), "$1.99");
        EXPECT_EQ(OfferedLines(), (std::vector<std::string>{"x100", "x5"}));
        ExpectClockHeld(true);
        TapAt(*AutoPlayer::ScreenCentreOf(ViewOf(Name::BuyItem)->GetTransform()->Find(c.close)) + c.offset);
        Wait(0.5f);
        EXPECT_FALSE(Active(Name::BuyItem));
        ExpectClockHeld(false);
    }
    EXPECT_EQ(sdk::PurchaseStandIn::Requests(), 0);
}

TEST_F(BoosterOffersTest, TheFullPackIsGrantedOnceWhenBoughtAndAFailedOrCancelledPurchaseChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(Play(11));
    TableTemplateShopgift* pack = FullHintPack();
    ASSERT_NE(pack, nullptr);
    struct Case {
        sdk::PurchaseAnswer answer;
        bool grants;
    };
    for (Case c : {Case{sdk::PurchaseAnswer::Fail, false}, Case{sdk::PurchaseAnswer::Cancel, false}, Case{sdk::PurchaseAnswer::Ok, true}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        Answers(c.answer);
        UseHint(1);
        ASSERT_TRUE(Active(Name::BuyItem));
        const int coins = Count(GameItem::Coin);
        const int requests = sdk::PurchaseStandIn::Requests();
        // The popup goes as the purchase starts; the level runs while the store answers.
        Press(Name::BuyItem, "Panel/buyBtn");
        EXPECT_FALSE(Active(Name::BuyItem));
        EXPECT_FALSE(GameModel::Instance()->IsPaused);
        EXPECT_EQ(sdk::PurchaseStandIn::Requests(), requests + 1);
        EXPECT_EQ(Answer(), c.grants) << "the reward popup shows what was bought";
        EXPECT_FALSE(GameModel::Instance()->IsBuying);
        EXPECT_EQ(Count(GameItem::Coin), coins + (c.grants ? pack->Coin : 0));
        EXPECT_EQ(Count(GameItem::Hint), c.grants ? pack->Hint : 0);
        // What a restart would read.
        EXPECT_EQ(GameRecord().Role()->Hint, c.grants ? pack->Hint : 0);
        EXPECT_FALSE(Active(Name::GetReward));
        Wait(1);
        EXPECT_EQ(Count(GameItem::Hint), c.grants ? pack->Hint : 0) << "granted once";
    }
}

TEST_F(BoosterOffersTest, TheBoosterPopupListsTheBoostersPackOrTheHeartPacksAndSellsThem) {
    ASSERT_NO_FATAL_FAILURE(Play(20));
    ASSERT_EQ(TableTemplateShopgift::BuyInfiniteHeartList.size(), 2u);
    const char* slot1 = "Panel/Packs/BuyToolItem1";
    const char* slot2 = "Panel/Packs/BuyToolItem2";
    UseHint(0);
    ASSERT_TRUE(Active(Name::BuyProps));
    auto* offer = ViewOf(Name::BuyProps);
    EXPECT_TRUE(Shown(Name::BuyProps, slot1));
    EXPECT_EQ(TextOf(Name::BuyProps, "Panel/Packs/BuyToolItem1/CountText"), "x3");
    EXPECT_EQ(TextOf(Name::BuyProps, "Panel/Packs/BuyToolItem1/BuyBtn/Text"), "$0.99");
    EXPECT_FALSE(Shown(Name::BuyProps, slot2));
    Press(Name::BuyProps, "Panel/Quit");

    // Hearts on the cached view: both slots take the infinite-heart packs.
    MetaScreens::Open(Name::BuyProps, {GameItem::Heart});
    Wait(0.5f);
    ASSERT_EQ(ViewOf(Name::BuyProps), offer);
    EXPECT_EQ(TextOf(Name::BuyProps, "Panel/Packs/BuyToolItem1/CountText"), "1h");
    EXPECT_EQ(TextOf(Name::BuyProps, "Panel/Packs/BuyToolItem2/CountText"), "3h");
    EXPECT_EQ(TextOf(Name::BuyProps, "Panel/Packs/BuyToolItem2/BuyBtn/Text"), "$3.99");
    MetaScreens::Close(Name::BuyProps);
    Wait(0.5f);

    // The hint again: the second slot sells no heart pack. A failed purchase keeps the popup and
    // the level held; a bought one grants its hints once, closes the popup and resumes the level.
    UseHint(0);
    ASSERT_EQ(ViewOf(Name::BuyProps), offer);
    EXPECT_FALSE(Shown(Name::BuyProps, slot2));
    Answers(sdk::PurchaseAnswer::Fail);
    Press(Name::BuyProps, "Panel/Packs/BuyToolItem1/BuyBtn");
    EXPECT_FALSE(Answer());
    EXPECT_TRUE(Active(Name::BuyProps));
    EXPECT_EQ(Count(GameItem::Hint), 0);
    EXPECT_TRUE(GameModel::Instance()->IsPaused);
    Answers(sdk::PurchaseAnswer::Ok);
    Press(Name::BuyProps, "Panel/Packs/BuyToolItem1/BuyBtn");
    EXPECT_TRUE(Answer());
    EXPECT_FALSE(Active(Name::BuyProps));
    EXPECT_EQ(Count(GameItem::Hint), 3);
    ExpectClockHeld(false);
}

TEST_F(BoosterOffersTest, ClosingTheBoosterPopupOffersThePackOfItsBoosterTwiceThenTheFourBoosterPackOverTheHeldLevel) {
    ASSERT_NO_FATAL_FAILURE(Play(13));
    ShopManager::Instance()->BuyGameToolPackOpenTimes = 0;
    // The booster's own pack, where the tool packs hold one (the shipped ones sell all four).
    TableTemplateShopgift* own = nullptr;
    for (TableTemplateShopgift* row : TableTemplateShopgift::ToolPackList)
        if (row->ItemType == GameItem::Hint && !own) own = row;
    for (int close = 1; close <= 3; ++close) {
        SCOPED_TRACE(close);
        UseHint(0);
        ASSERT_TRUE(Active(Name::BuyProps));
        Press(Name::BuyProps, "Panel/Quit");
        EXPECT_FALSE(Active(Name::BuyProps));
        TableTemplateShopgift* expected = close <= 2 ? own : TableTemplateShopgift::ItemPackHintFreUndoShu;
        auto* pack = dynamic_cast<BuyPackUIView*>(ViewOf(Name::BuyPack));
        EXPECT_EQ(pack ? pack->config : nullptr, expected);
        if (!pack) {
            ExpectClockHeld(false);
            continue;
        }
        // The offer holds the level until it is declined.
        ExpectClockHeld(true);
        Press(Name::BuyPack, "Panel/Bg1/Close");
        EXPECT_FALSE(Active(Name::BuyPack));
        ExpectClockHeld(false);
    }
    EXPECT_EQ(ShopManager::Instance()->BuyGameToolPackOpenTimes, 3);
}

TEST_F(BoosterOffersTest, TooFewCoinsOpenTheShopAndClosingTheHeartOfferOffersTheHeartPack) {
    PlayerModel* player = PlayerModel::Instance();
    player->GuideFinish(GuideID::ClickPlayButton);
    player->SetItemCnt(GameItem::Coin, 59, true);
    MetaScreens::Open(Name::BuyProps, {GameItem::Heart});
    Wait(0.5f);
    Press(Name::BuyProps, "Panel/BuyButton");
    EXPECT_TRUE(Active(Name::Shop));
    EXPECT_TRUE(Active(Name::BuyProps)) << "the popup stays behind the shop";
    EXPECT_EQ(Count(GameItem::Coin), 59);
    Press(Name::Shop, "Top/Quit");
    Press(Name::BuyProps, "Panel/Quit");
    EXPECT_FALSE(Active(Name::BuyProps));
    auto* pack = dynamic_cast<BuyPackUIView*>(ViewOf(Name::BuyPack));
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->config, TableTemplateShopgift::ItemPackHeart);
    EXPECT_EQ(pack->page, 1);
}

}  // namespace
