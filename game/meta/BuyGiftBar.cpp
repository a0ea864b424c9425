/*
 * Chooses one offer, fills the bar with it and sells it. Init is the centre: it drops the former
 * offer, hides the bar and hands over to InitGift or InitSpecialAD, which return early when there
 * is nothing to sell and show the bar only as their last step. A click subscribes to BuyCompleted
 * and passes the row to ShopManager; the matching answer unsubscribes and runs Init again.
 */
#include "game/meta/BuyGiftBar.h"

#include "engine/Log.h"
#include "game/core/MathUtils.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/RewardLine.h"
#include "game/meta/ShopItem.h"
#include "game/meta/shop/ShopManager.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

namespace {

// More lines than this and the coins take a pooled cell like the rest.
constexpr std::size_t kMaxLinesWithCoinCell = 5;

}  // namespace

void BuyGiftBar::Awake() {
    BindChildren();
    engine::Ref<BuyGiftBar> self(this);
    if (buyBtn) {
        // Handlers already on the button are dropped first, so one click starts one purchase from
        // here.
        buyBtn->OnClickDelegate.Clear();
        buyBtn->OnClickDelegate.Add([self](engine::SceneObject*, engine::PointerEventData&) {
            if (self) self->OnBuyClick();
        });
    }
}

void BuyGiftBar::OnEnable() { Init(); }

// A closed host hears nothing: its next show refreshes the bar anyway.
void BuyGiftBar::OnDisable() { Listen(false); }

void BuyGiftBar::OnDestroy() { Listen(false); }

// Does its lookups once, as a second pass would append the same cells to items again. _bound is
// set before the search, so a missing Root is logged a single time and leaves the references null,
// which the other methods test for.
void BuyGiftBar::BindChildren() {
    if (_bound) return;
    _bound = true;
    engine::Transform* self = GetTransform();
    engine::Transform* box = self->Find("Root");
    if (!box) {
        engine::Log::Error("BuyGiftBar " + GetSceneObject()->Name() + " has no Root");
        return;
    }
    root = box->GetSceneObject();
    titleTxt = MetaScreens::ChildComponent<engine::Text>(box, "Title");
    buyBtn = EventTriggerListener::Get(box->Find("BuyBtn"));
    buyBtnTxt = MetaScreens::ChildComponent<engine::Text>(box, "BuyBtn/Text");
    if (engine::Transform* coin = box->Find("Rewards/Coin")) coinItem = coin->GetSceneObject();
    if (engine::Transform* fixed = box->Find("Items"))
        for (int i = 0; i < fixed->ChildCount(); ++i) items.emplace_back(fixed->GetChild(i)->GetSceneObject());
    engine::Transform* rewards = box->Find("Rewards");
    engine::Transform* cell = rewards ? rewards->Find("RewardCell") : nullptr;
    if (cell) {
        cell->GetSceneObject()->SetActive(false);
        itemPool = TemplateCells(cell->GetSceneObject(), rewards);
    }
}

void BuyGiftBar::SetAcitve(bool active) {
    if (root) root->SetActive(active);
}

void BuyGiftBar::Init() {
    BindChildren();
    // With the old state cleared first, an early return below leaves a hidden bar whose click does
    // nothing.
    _isShowing = false;
    shopConfig = nullptr;
    shopGiftConfig = nullptr;
    SetAcitve(false);
    if (giftType == GiftType::Gift) InitGift();
    else InitSpecialAD();
}

void BuyGiftBar::InitGift() {
    ShopManager* shop = ShopManager::Instance();
    if (!shop->Prefs() || !PlayerModel::Instance()->IsSpecialOfferOpened()) return;
    const bool bought1 = shop->HaveBuyGift1(), bought2 = shop->HaveBuyGift2();
    if (bought1 && bought2) return;
    int id = 0;
    // With pack 1 bought, pack 2 is offered, and the other way round. With neither bought the draw
    // is repeated at every Init, so the pack can change from one show to the next.
    if (bought1) id = shop->ShopGiftID2();
    else if (bought2) id = shop->ShopGiftID1();
    else id = MathUtils::Random(0, 2) == 0 ? shop->ShopGiftID1() : shop->ShopGiftID2();
    TableTemplateShopgift* gift = TableTemplateShopgift::GiftPack(id);
    if (!gift) return;
    TableTemplateShop* row = shop->GetConfig(gift->ShopID);
    // A pack without its shop row could not be bought.
    if (!row) {
        engine::Log::Error("BuyGiftBar: gift pack " + std::to_string(id) + " sells no shop row " + std::to_string(gift->ShopID));
        return;
    }
    shopGiftConfig = gift;
    shopConfig = row;
    BuildGiftRewards();
    if (buyBtnTxt) buyBtnTxt->SetText(gift->LocalPrice());
    if (titleTxt) titleTxt->SetText(LanguageManager::GetText(gift->TitleLanguageID));
    SetAcitve(true);
    _isShowing = true;
}

// The limit counts the lines of the row, the skipped ad removal included. Coins, three boosters
// and ad removal make five lines, so the coins go to the fixed cell; one more line makes six, and
// they take a pooled cell.
void BuyGiftBar::BuildGiftRewards() {
    itemPool.ClearAll();
    const std::vector<ItemReward>& list = shopGiftConfig->rewardList;
    const bool coinCell = coinItem && list.size() <= kMaxLinesWithCoinCell;
    if (coinItem) coinItem->SetActive(false);
    for (const ItemReward& line : list) {
        if (line.gameItem == GameItem::RevmoveAD) continue;
        if (line.gameItem == GameItem::Coin && coinCell) {
            coinItem->SetActive(true);
            RewardLine::Fill(coinItem.Get(), line);
            continue;
        }
        RewardLine::Fill(itemPool.Create(), line);
    }
}

void BuyGiftBar::InitSpecialAD() {
    if (ShopManager::Instance()->IsBuyRemoveAD()) return;
    shopConfig = TableTemplateShop::SpecialAD;
    if (!shopConfig) return;
    const std::vector<ItemReward>& list = shopConfig->rewardList;
    // With three rewards and four cells the last cell is switched off; rewards beyond the last
    // cell are not drawn.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        // A cell without a line of its own shows nothing.
        items[i]->SetActive(i < list.size());
        if (i < list.size()) RewardLine::Fill(items[i].Get(), list[i]);
    }
    if (buyBtnTxt) buyBtnTxt->SetText(ShopItem::PriceText(*shopConfig));
    SetAcitve(true);
    _isShowing = true;
}

// _listening mirrors the subscription, so a repeated call with the same value, as when OnDestroy
// follows OnDisable, adds or removes nothing twice.
void BuyGiftBar::Listen(bool on) {
    if (on == _listening) return;
    _listening = on;
    const auto listener = Halvex::MessageListener::Bind(this, &BuyGiftBar::OnBuyCompleted);
    if (on) Message::AddListener(MsgType::BuyCompleted, listener);
    else Message::RemoveListener(MsgType::BuyCompleted, listener);
}

void BuyGiftBar::OnBuyClick() {
    engine::Log::Info("OnBuyClick " + GetSceneObject()->Name());
    if (!_isShowing || !shopConfig) return;
    // Subscribing before Buy also catches an answer that arrives during the call.
    Listen(true);
    ShopManager* shop = ShopManager::Instance();
    if (giftType == GiftType::Gift) shop->Buy(shopGiftConfig);
    else shop->Buy(shopConfig, nullptr);
}

void BuyGiftBar::OnBuyCompleted(const std::any& payload) {
    // This form of any_cast yields null for another payload type instead of throwing.
    TableTemplateShop* const* row = std::any_cast<TableTemplateShop*>(&payload);
    engine::Log::Info(std::string("OnBuyCompleted ") + (row && *row ? (*row)->ShopID : std::string()));
    if (!row || !*row) return;
    buyCompleted = *row;
    // Another row's purchase is logged, and the bar goes on listening for its own.
    if (!shopConfig || buyCompleted->TemplateId() != shopConfig->TemplateId()) {
        engine::Log::Error("购买完成 与当前配置不一致 " + buyCompleted->ShopID);
        return;
    }
    Listen(false);
    Init();
}
