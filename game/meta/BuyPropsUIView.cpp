/*
 * Sells one item for coins, for a rewarded video, or through gift rows listed in its slots.
 * InitAfterShow resets the view and fills it for the item in parameter 0; for hearts it also
 * listens to HeartTickEvent until the view hides. BuyForCoins and BuyForVideo both check and set
 * HasBought, so one show grants at most one of the two, while WaitingVideo blocks a second video
 * request. The Quit button goes through CloseAndOffer, which may open a gift pack in place of the
 * popup.
 */
#include "game/meta/BuyPropsUIView.h"

#include <algorithm>
#include <string>

#include "game/assets/loaders/RSpriteLoader.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/MatchModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/shop/ShopManager.h"
#include "game/services/analytics/SpriteManager.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

constexpr int kFullHearts = 5;

struct ItemRow {
    GameItem item;
    const char* name;  // the item's member name, as the analytics sources carry it
    LanguageId title, info;
    SpriteId icon;
};
// InitAfterShow takes its texts and icons from here; an item without a row gets none set, and
// ItemName falls back to its number.
constexpr ItemRow kRows[] = {
    {GameItem::Hint, "Hint", LanguageId::Hint, LanguageId::HintInfo, SpriteId::Icon_140_Prompt},
    {GameItem::Freeze, "Freeze", LanguageId::Frozen, LanguageId::FrozenInfo, SpriteId::Icon_140_Freeze},
    {GameItem::Undo, "Undo", LanguageId::Undo, LanguageId::UndoInfo, SpriteId::Icon_140_Undo},
    {GameItem::Shuffle, "Shuffle", LanguageId::Shuffle, LanguageId::ShuffleInfo, SpriteId::Icon_140_Shuffle},
    {GameItem::Heart, "Heart", LanguageId::GetHeartTitle, LanguageId::GetHeartInfo, SpriteId::Icon_140_Heart},
};

std::string ItemName(GameItem item) {
    for (const ItemRow& row : kRows)
        if (row.item == item) return row.name;
    return std::to_string(static_cast<int>(item));
}

void SetIcon(const engine::Ref<engine::Image>& image, SpriteId id) {
    if (image) RSpriteLoader::SetSprite(image.Get(), id);
}

}  // namespace

bool BuyPropsUIView::IsBooster() const {
    // The :: picks the free function; inside the class the plain name would find this member,
    // which takes no argument.
    return ::IsBooster(Item);
}

void BuyPropsUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/AdFreeNutton/Text", LanguageId::FREE_GET}});
    Item = ShowParams.GetParam<GameItem>(0, GameItem::NONE);
    FlyEffectTrans = ShowParams.IsTargetType<engine::Transform*>(1) ? ShowParams.GetParam<engine::Transform*>(1, nullptr) : nullptr;
    BuyCount = BoosterCount;
    // Cleared for each show, since the same view object may sell again after an earlier purchase.
    HasBought = false;
    WaitingVideo = false;
    const bool heart = Item == GameItem::Heart;
    for (const ItemRow& row : kRows) {
        if (row.item != Item) continue;
        MetaScreens::SetLabel(TitleText, LanguageManager::GetText(row.title));
        if (heart) {
            MetaScreens::SetLabel(HeartInfoText, LanguageManager::GetText(row.info));
        } else {
            MetaScreens::SetLabel(InfoText, LanguageManager::GetText(row.info));
            SetIcon(IconImage, row.icon);
        }
        SetIcon(IconImageSmall, row.icon);
    }
    CostCount = heart ? HeartCost : BoosterCost;
    BuyCount = heart ? HeartBuyCount : BoosterCount;
    // The view is reused within its cache time: every show sets both blocks.
    MetaScreens::SetShown(HeartContent, heart);
    MetaScreens::SetShown(ImageContent, !heart);
    if (heart) {
        HeartCount = PlayerModel::Instance()->GetItemCnt(GameItem::Heart);
        MetaScreens::SetLabel(HeartCountText, std::to_string(HeartCount));
        // A direct first call fills the timer label without waiting for the next tick.
        HeartTick(MatchModel::Instance()->IsInfinityHeart ? MatchModel::InfiniteHeartCount : HeartCount, 0);
        ListenHeartTick(true);
    }
    if (engine::Transform* count = GetTransform()->Find("Panel/BuyButton/BuyCountText"))
        if (auto* label = count->GetComponent<engine::Text>()) label->SetText("x" + std::to_string(BuyCount));
    MetaScreens::SetLabel(CostCoinText, std::to_string(CostCount));
    MetaScreens::SetLabel(CostCoinTextGreen, std::to_string(CostCount));
    FillPacks();
}

// Both loops share one slot counter. For hearts with three slots, one infinite row and one tool
// row take slots 0 and 1, and slot 2 is hidden; rows beyond the last slot are dropped.
void BuyPropsUIView::FillPacks() {
    std::size_t slot = 0;
    auto fill = [this, &slot](TableTemplateShopgift* row) {
        if (slot >= items.size()) return;
        if (const engine::Ref<BuyToolItem>& cell = items[slot++]) {
            cell->Init(row);
            MetaScreens::SetShown(cell, true);
        }
    };
    if (Item == GameItem::Heart)
        for (TableTemplateShopgift* row : TableTemplateShopgift::BuyInfiniteHeartList) fill(row);
    for (TableTemplateShopgift* row : TableTemplateShopgift::BuyToolList)
        if (row->ItemType == Item) fill(row);
    // The view is reused within its cache time: a slot this item does not fill sells nothing.
    for (; slot < items.size(); ++slot) MetaScreens::SetShown(items[slot], false);
}

// heartvalue only tells that the count changed: the label shows the number read back from
// PlayerModel. With HeartCount 3, a tick of 3 leaves that label alone and a tick of 4 reads the
// player's count again.
void BuyPropsUIView::HeartTick(int heartvalue, std::int64_t lefttime) {
    if (heartvalue != HeartCount) {
        HeartCount = PlayerModel::Instance()->GetItemCnt(GameItem::Heart);
        MetaScreens::SetLabel(HeartCountText, std::to_string(HeartCount));
    }
    // A value of 5 passes 5 > 4 and reads as full; 4 shows the time left.
    if (heartvalue > kFullHearts - 1) {
        MetaScreens::SetLabel(HeartTimeText, LanguageManager::GetText(LanguageId::Full));
    } else {
        const int left = static_cast<int>(std::clamp<std::int64_t>(lefttime, 0, INT32_MAX));
        MetaScreens::SetLabel(HeartTimeText, SystemTimeManager::GetTimeHourMinuteSecondFormat(left));
    }
}

void BuyPropsUIView::OnHide() {
    MatchBaseUIView::OnHide();
    ListenHeartTick(false);
    if (IsBooster()) Signals().GameContinueSignal.Dispatch(3);
}

// The listener is bound to this object, so it must be removed before the object goes; after a hide
// the flag makes this call do nothing.
void BuyPropsUIView::OnDestroy() {
    ListenHeartTick(false);
    MatchBaseUIView::OnDestroy();
}

void BuyPropsUIView::ListenHeartTick(bool listen) {
    if (listen == _listensHeartTick) return;
    _listensHeartTick = listen;
    auto& s = Signals();
    auto listener = decltype(s.HeartTickEvent)::Listener::Bind(this, &BuyPropsUIView::HeartTick);
    if (listen) s.HeartTickEvent.AddListener(listener);
    else s.HeartTickEvent.RemoveListener(listener);
}

void BuyPropsUIMediator::BuyForCoins() {
    BuyPropsUIView* view = View();
    if (!view || view->HasBought) return;
    PlayerModel* player = PlayerModel::Instance();
    // A balance equal to the price is enough. Too few coins returns before HasBought is set, so
    // the buttons still work when the player comes back with more.
    if (player->GetItemCnt(GameItem::Coin) < view->CostCount) {
        // The coins are in the shop; the popup stays behind it.
        MetaScreens::Open(UIDefine::Name::Shop);
        GameModel::Instance()->ShowPopupTip(LanguageId::NotEnoughCoins);
        return;
    }
    // Set before the counts change, so a further click returns at the top and does not pay again.
    view->HasBought = true;
    player->ChangeItemCnt(GameItem::Coin, -view->CostCount, true);
    player->ChangeItemCnt(view->Item, view->BuyCount, true);
    ShopManager::Instance()->SendToolReport(view->Item, view->BuyCount, "buyProps");
    // The balance is read after the deduction: 500 coins at a price of 100 report 400 left. For
    // the Hint item the source is "buyPropHint".
    SpriteManager::GetSingleton()->SendSpendCoinEvent(view->CostCount, player->GetItemCnt(GameItem::Coin),
                                                      "buyProp" + ItemName(view->Item));
    if (view->IsBooster()) Signals().GameContinueSignal.Dispatch(3);
    MetaScreens::Close(UIDefine::Name::BuyProps);
}

// The item is captured with the request, because the view may be showing another one when the
// answer comes. A granted video gives one piece, not BuyCount.
void BuyPropsUIMediator::BuyForVideo() {
    BuyPropsUIView* view = View();
    if (!view || view->HasBought || view->WaitingVideo) return;
    view->WaitingVideo = true;
    engine::Ref<BuyPropsUIView> self(view);
    const GameItem item = view->Item;
    GameModel::Instance()->PlayRewardVideo(
        [self, item] {
            // The answer of a show that is over grants nothing.
            if (!self || !self->IsActive || self->HasBought || self->Item != item) return;
            self->WaitingVideo = false;
            self->HasBought = true;
            PlayerModel::Instance()->ChangeItemCnt(item, 1, true);
            ShopManager::Instance()->SendToolReport(item, 1, "adGetProps");
            if (self->IsBooster()) Signals().GameContinueSignal.Dispatch(3);
            MetaScreens::Close(UIDefine::Name::BuyProps);
        },
        [self] {
            // This answer grants nothing and lets the player ask for a video again.
            if (self) self->WaitingVideo = false;
        },
        "adGetOneTool");
}

// The item is read before the view closes. The counter lives in ShopManager, so it runs on across
// shows and is shared by the boosters; closing the heart popup does not raise it. Without a
// matching row pack stays null and nothing opens.
void BuyPropsUIMediator::CloseAndOffer() {
    BuyPropsUIView* view = View();
    const GameItem item = view ? view->Item : GameItem::NONE;
    MetaScreens::Close(UIDefine::Name::BuyProps);
    TableTemplateShopgift* pack = nullptr;
    if (item == GameItem::Heart) {
        pack = TableTemplateShopgift::ItemPackHeart;
    } else {
        // Twice the booster's own pack, from the third close on the pack of all four.
        ShopManager* shop = ShopManager::Instance();
        if (++shop->BuyGameToolPackOpenTimes <= ToolPackOffers) {
            for (TableTemplateShopgift* row : TableTemplateShopgift::ToolPackList)
                if (row->ItemType == item) {
                    pack = row;
                    break;
                }
        } else {
            pack = TableTemplateShopgift::ItemPackHintFreUndoShu;
        }
    }
    // BuyPackUIView reads these two parameters as its row and its page.
    if (pack) MetaScreens::Open(UIDefine::Name::BuyPack, {pack, 1});
}

void BuyPropsUIMediator::OnRegister() {
    BuyPropsUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->BuyButton.Get()] = [this] { BuyForCoins(); };
    actions[view->BuyButtonGreen.Get()] = [this] { BuyForCoins(); };
    actions[view->AdFreeNutton.Get()] = [this] { BuyForVideo(); };
    actions[view->Quit.Get()] = [this] { CloseAndOffer(); };
    // Unbound buttons all land on the null key, which is removed before the base class registers
    // the rest.
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}
