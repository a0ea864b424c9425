// The shop, the special offer and the piggy bank in the window, kept as PNGs in the build folder
// and held against their scene: white cells and panels where they stand, prices on accent
// buttons, the bank's bar filled in the coins' gold.
#include <cstdio>
#include <functional>
#include <memory>

#include "engine/Application.h"
#include "engine/Find.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "game/data/save/GameRecord.h"
#include "game/data/tables/TableTemplates.h"
#include "game/debug/AutoPlayer.h"
#include "game/level/board/Game3DControl.h"
#include "game/level/models/ItemReward.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/BuyItemUIView.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/ShopUIView.h"
#include "game/meta/shop/ShopManager.h"
#include "game/ui/screens/UIModel.h"
#include "tests/engine/render/WindowGame.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color32;
using engine::Vector2;
using Name = UIDefine::Name;

// Starts the whole game from a saved record and leaves Home clear of popups, so each test opens
// one screen at a time. At reads the image kept by the last Shoot, so a test has to shoot after
// opening a screen and before it looks at pixels. CentreOf asks the live view instead, so it needs
// the screen still open.
class ShopLookTest : public WindowGameTest {
protected:
    ShopLookTest() : WindowGameTest("ShopLook") {}

    void SetUp() override {
        WindowGameTest::SetUp();
        // 360 points across is half the 720-unit layout, so Units halves its argument: Units({0,
        // 15}) is 7.5 points up. A fatal assertion inside a helper returns only from that helper,
        // so the wrapper is what ends the set-up here too.
        ASSERT_NO_FATAL_FAILURE(OpenWindow(360, 640));
        {
            // A returning player at level 16, so the period's packs stand at the top of the shop.
            GameRecord earlier;
            // The record has to be saved after OpenWindow, which points the data folders at the
            // temporary ones, and before StartGame, so that it is already on disk when the game
            // starts.
            earlier.Role()->shop->isBuyRemoveAD = true;
            earlier.Role()->Level = 16;
            earlier.Role()->PiggyCoin = 350;
            earlier.Role()->PiggyHaveOpened = true;
            earlier.SaveRole();
        }
        ASSERT_TRUE(StartGame());
        // The limit is counted in frames: 3600 steps of a sixtieth are one minute of game time,
        // whatever the real time taken.
        ASSERT_TRUE(RunUntil([] { return ShopManager::Instance()->HaveInit(); }, 60 * 60));
        ASSERT_NO_FATAL_FAILURE(ReachHome());
        // Any of these standing over Home would end up in the pictures, so those that are up are
        // closed. The Active check leaves the others alone.
        for (Name popup : {Name::PiggyBank, Name::SpecialOffer, Name::BuyPack, Name::TodayReward, Name::TodayWinStreak})
            if (Active(popup)) MetaScreens::Close(popup);
        Wait(0.5f);
    }

    // Gives the screen up to 120 frames, two seconds of game time, to become active, then one
    // second more before pixels are read. The parameters reach the view as std::any, so their
    // exact types matter to whoever unpacks them.
    void Open(Name name, std::vector<std::any> params = {}) {
        MetaScreens::Open(name, std::move(params));
        ASSERT_TRUE(RunUntil([name] { return Active(name); }, 120));
        Wait(1);
    }
    // A range and not one exact colour, so shading on the button still passes. For example (230,
    // 130, 40) is accepted, while white fails on green and blue, and a yellow such as (255, 200,
    // 40) fails on green.
    static bool IsAccent(Color32 c) { return c.r > 200 && c.g > 100 && c.g < 170 && c.b < 100; }
};

TEST_F(ShopLookTest, TheShopTheSpecialOfferAndThePiggyBankAreDrawnAfterTheLook) {
    Open(Name::Shop);
    Shoot("Shop");
    // The cast gives null both when no shop is active and when the active view is of another type;
    // the assertion below stops the test before it is used.
    auto* shop = dynamic_cast<ShopUIView*>(UIModel::Instance()->GetActiveUI(Name::Shop));
    ASSERT_NE(shop, nullptr);
    std::vector<ShopItem*> cells = shop->ShownCells();
    // Also guards the reads of cells[0] that follow.
    ASSERT_GE(cells.size(), 3u);
    // The first pack of the period: its cell in its warm look, its price on an accent button.
    const Vector2 buy = CentreOf(cells[0]->buyBtn->GetTransform());
    EXPECT_TRUE(IsAccent(At(buy + Units({0, 15})))) << "price button";
    const Vector2 cell = CentreOf(cells[0]->GetTransform());
    // Only y comes from the cell; x is 60 units from the screen's left edge. Brightness is the sum
    // of the three channels, 765 at most, so over 600 means an average above 200 per channel.
    EXPECT_GT(Brightness(At({Units({60, 0}).x, cell.y})), 600) << "the cell's light background";
    // The top bar in the backdrop's teal above the list.
    const Color32 top = At({engine::Screen::Width() * 0.5f, engine::Screen::Height() - Units({0, 30}).y});
    // Compares the channels with each other, so a change of the teal's shade passes as long as
    // green stays above red.
    EXPECT_GT(top.g, top.r);
    // One screen is closed and given half a second before the next opens, so the next picture
    // doesn't catch both.
    MetaScreens::Close(Name::Shop);
    Wait(0.5f);

    Open(Name::SpecialOffer);
    Shoot("SpecialOffer");
    EXPECT_TRUE(IsAccent(At(CentreOf(Name::SpecialOffer, "Panel/BuyBtn") + Units({0, 15}))));
    const Vector2 rewards = CentreOf(Name::SpecialOffer, "Panel/Rewards");
    EXPECT_GT(Brightness(At(rewards + Units({-290, 0}))), 600) << "the white panel";
    MetaScreens::Close(Name::SpecialOffer);
    Wait(0.5f);

    Open(Name::PiggyBank);
    Shoot("PiggyBank");
    EXPECT_TRUE(IsAccent(At(CentreOf(Name::PiggyBank, "Panel/BuyBtn") + Units({0, 15}))));
    // 350 of 600: the left of the bar in gold, its right end still empty.
    const Vector2 bar = CentreOf(Name::PiggyBank, "Panel/Slider");
    // With 350 of 600 the fill ends at 58% of the bar, a twelfth of its width right of the centre.
    // The two points stand 200 units left and 240 right, on either side of that edge. Blue tells
    // them apart: under 80 in the gold, over 180 where the bar is empty.
    const Color32 filled = At(bar + Units({-200, 16}));
    const Color32 empty = At(bar + Units({240, 16}));
    EXPECT_GT(filled.r, 200);
    EXPECT_LT(filled.b, 80);
    EXPECT_GT(empty.b, 180);
}

TEST_F(ShopLookTest, TheRewardPopupLaysItsGoodsOutInARow) {
    // The three rewards travel as a single parameter, one std::any holding the whole vector.
    Open(Name::GetReward, {std::vector<ItemReward>{{GameItem::Coin, 500}, {GameItem::Hint, 2}, {GameItem::Shuffle, 1}}});
    Wait(2);
    Shoot("GetReward");
    auto* view = UIModel::Instance()->GetActiveUI(Name::GetReward);
    ASSERT_NE(view, nullptr);
    engine::Transform* items = view->GetTransform()->Find("Panel/Items");
    ASSERT_NE(items, nullptr);
    // Collects the centres of the active children only, so a hidden child neither counts towards
    // the three nor shifts the row. Sibling order is taken as the order from left to right.
    std::vector<float> xs;
    for (int i = 0; i < items->ChildCount(); ++i)
        if (items->GetChild(i)->GetSceneObject()->ActiveSelf()) xs.push_back(CentreOf(items->GetChild(i)).x);
    ASSERT_EQ(xs.size(), 3u);
    // Centres must be more than 100 units apart, 50 points at this window's width; goods stacked
    // on one spot would have equal x.
    EXPECT_LT(xs[0] + Units({100, 0}).x, xs[1]) << "side by side, not stacked";
    EXPECT_LT(xs[1] + Units({100, 0}).x, xs[2]);
    // The midpoint of the outer two is the row's centre, whatever the spacing between them. Four
    // units, two points here, are left for rounding.
    EXPECT_NEAR((xs[0] + xs[2]) / 2, CentreOf(items).x, Units({4, 0}).x) << "the row is centred";
}

TEST_F(ShopLookTest, TheBoosterPopupsPackAndTheFullPackOfferStandOnTheirPanels) {
    Open(Name::BuyProps, {GameItem::Hint});
    Shoot("BuyProps");
    // The booster's one pack in its light cell, centred on the panel, its price on an accent button.
    const Vector2 pack = CentreOf(Name::BuyProps, "Panel/Packs/BuyToolItem1");
    EXPECT_NEAR(pack.x, CentreOf(Name::BuyProps, "Panel").x, Units({4, 0}).x) << "a lone pack stands in the middle";
    EXPECT_GT(Brightness(At(pack + Units({-110, 40}))), 600) << "the pack's cell";
    EXPECT_TRUE(IsAccent(At(CentreOf(Name::BuyProps, "Panel/Packs/BuyToolItem1/BuyBtn") + Units({-100, 0})))) << "its price button";
    EXPECT_TRUE(IsAccent(At(CentreOf(Name::BuyProps, "Panel/BuyButton") + Units({0, 40})))) << "the coin button above";
    MetaScreens::Close(Name::BuyProps);
    Wait(0.5f);

    // The loop runs to the end of the list, so the last row for the shuffle is the one used.
    TableTemplateShopgift* full = nullptr;
    for (TableTemplateShopgift* row : TableTemplateShopgift::FullToolList)
        if (row->ItemType == GameItem::Shuffle) full = row;
    ASSERT_NE(full, nullptr);
    // The std::any holds a TableTemplateShopgift*, a pointer to the table's own row and not a copy
    // of it.
    Open(Name::BuyItem, {full});
    Shoot("BuyItem");
    EXPECT_TRUE(IsAccent(At(CentreOf(Name::BuyItem, "Panel/buyBtn") + Units({0, 15})))) << "price button";
    auto* view = dynamic_cast<BuyItemUIView*>(UIModel::Instance()->GetActiveUI(Name::BuyItem));
    ASSERT_NE(view, nullptr);
    // The count is asserted before the two indexed reads. The first item in use is taken to be the
    // coins and the second the shuffles, so the order in which the pool hands out items matters
    // here.
    ASSERT_EQ(view->itemPool->InUse().size(), 2u);
    const float coins = CentreOf(view->itemPool->InUse()[0]->GetTransform()).x;
    const float shuffles = CentreOf(view->itemPool->InUse()[1]->GetTransform()).x;
    EXPECT_LT(coins + Units({150, 0}).x, shuffles) << "side by side";
    EXPECT_NEAR((coins + shuffles) / 2, CentreOf(Name::BuyItem, "Panel/Items").x, Units({4, 0}).x) << "the row is centred";
    MetaScreens::Close(Name::BuyItem);
    Wait(0.5f);
}

}  // namespace

