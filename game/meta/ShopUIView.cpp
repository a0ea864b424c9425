/*
 * Shows the shop as one scroll list, built from the gift and shop tables. InitAfterShow remembers
 * the original layout, adapts it to the screen, finds the ad-removal cell, creates the two cell
 * pools and then calls InitList. InitList takes cells from the pools, lets each fill itself, puts
 * them in order and hands over to LayoutList, which places them by sibling order. The mediator
 * repeats InitList after a purchase, with the same isShowAll as before.
 */
#include "game/meta/ShopUIView.h"

#include "engine/Log.h"
#include "engine/Screen.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/shop/ShopManager.h"
#include "game/services/analytics/SpriteManager.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

}  // namespace

engine::RectTransform* ShopUIView::Content() const { return scrollRect ? scrollRect->content.Get() : nullptr; }

void ShopUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Top/Title", LanguageId::ShopTitle}});
    // The original positions are read on the first show only. Later the bar may already be
    // shifted, and reading it again would move it further down with every show.
    if (!_placed) {
        _placed = true;
        if (TopObj) _topPosition = TopObj->AnchoredPosition();
        if (listRect) _listTop = listRect->OffsetMax();
    }
    // Tall screens: the top bar and the list start lower.
    const bool tall = engine::Screen::Width() > 0 && engine::Screen::Height() / engine::Screen::Width() >= 2;
    if (TopObj) TopObj->SetAnchoredPosition(tall ? engine::Vector2{_topPosition.x, _topPosition.y - TallTopShift} : _topPosition);
    if (listRect) listRect->SetOffsetMax(tall ? engine::Vector2{_listTop.x, TallListTop} : _listTop);
    engine::RectTransform* content = Content();
    // The ad-removal cell is the content's first child in the layout. It has to be fetched before
    // the pools add cells and InitList reorders the children, and it is kept from then on.
    if (!itemRemoveAd && content && content->ChildCount() > 0)
        itemRemoveAd = content->GetChild(0)->GetSceneObject()->GetComponent<ShopItem>();
    if (content) {
        // A pool without a parent has not been set up yet, so reopening the shop keeps the
        // existing pools.
        if (largeCell && Pool2.Parent() == nullptr) Pool2 = TemplateCells(largeCell.Get(), content);
        if (smallCell && Pool3.Parent() == nullptr) Pool3 = TemplateCells(smallCell.Get(), content);
    }
    // Must come before InitList, which asks ShopManager for the packs and what is already bought.
    ShopManager::Instance()->Init();
    InitList(true);
    SpriteManager::GetSingleton()->SendBuyShowEvent("shop");
    Signals().PopupWindow.Dispatch(true);
    GameModel::Instance()->HideBanner();
}

void ShopUIView::OnHide() {
    MatchBaseUIView::OnHide();
    // Pairs with the true sent in InitAfterShow.
    Signals().PopupWindow.Dispatch(false);
}

// Null when the pool gives no cell or the cell has no ShopItem; callers skip the entry then.
ShopItem* ShopUIView::NewCell(TemplateCells& pool) {
    engine::SceneObject* cell = pool.Create();
    return cell ? cell->GetComponent<ShopItem>() : nullptr;
}

void ShopUIView::InitList(bool showAll) {
    isShowAll = showAll;
    Pool2.ClearAll();
    Pool3.ClearAll();
    ShopManager* shop = ShopManager::Instance();
    PlayerModel* player = PlayerModel::Instance();
    // The list's order: the packs of the period, the shop rows by id, booster and heart packs.
    std::vector<ShopItem*> order;
    if (player->IsSpecialOfferOpened()) {
        // Pack 1 ends up before pack 2.
        const std::pair<bool, int> packs[] = {{shop->HaveBuyGift2(), shop->ShopGiftID2()}, {shop->HaveBuyGift1(), shop->ShopGiftID1()}};
        int packIndex = 0;
        for (const auto& [bought, id] : packs) {
            // The look number advances for a bought pack too, so each pack keeps its look: pack 2
            // has 0 and pack 1 has 1. Were it counted after the check, pack 1 would change its
            // look once pack 2 is bought.
            const int look = packIndex++;
            if (bought) continue;
            ShopItem* cell = NewCell(Pool2);
            if (!cell) continue;
            if (!cell->Init(id, look)) {
                // A period pack without a row sells nothing: its cell goes back.
                engine::Log::Error("ShopUIView: no gift pack with id " + std::to_string(id));
                Pool2.Destroy(cell->GetSceneObject());
                continue;
            }
            // Inserting at the front turns the loop order round: first [pack 2], then [pack 1,
            // pack 2].
            order.insert(order.begin(), cell);
        }
    }
    // Hidden first, because this cell belongs to no pool and ClearAll does not reach it. It comes
    // back only if an ad-removal row passes the filter below.
    if (itemRemoveAd) itemRemoveAd->GetSceneObject()->SetActive(false);
    for (const auto& [id, row] : TableTemplateShop::ShopDatas) {
        // With showAll false, only rows marked as shown by default stay in.
        if (!row->IsDefaultShow() && !isShowAll) continue;
        ShopItem* cell = nullptr;
        switch (static_cast<ShopType>(row->Type)) {
            case ShopType::AdCoin:
            case ShopType::TimeCoin:
            case ShopType::BuyCoin: cell = NewCell(Pool3); break;
            case ShopType::BuyGift: cell = NewCell(Pool2); break;
            case ShopType::BuyRemoveAD:
                cell = itemRemoveAd.Get();
                if (cell) cell->GetSceneObject()->SetActive(true);
                break;
            default: break;
        }
        if (!cell) continue;
        cell->Init(row);
        order.push_back(cell);
    }
    auto packCells = [&](const std::vector<TableTemplateShopgift*>& gifts) {
        for (TableTemplateShopgift* gift : gifts)
            if (ShopItem* cell = NewCell(Pool3)) {
                cell->Init(gift);
                order.push_back(cell);
            }
    };
    packCells(TableTemplateShopgift::BuyToolList);
    if (player->IsHeartOpened()) packCells(TableTemplateShopgift::BuyInfiniteHeartList);
    // Going upwards from 0 puts the cells at the front of the content in list order. LayoutList
    // reads the children in that order, so this has to come first.
    for (std::size_t i = 0; i < order.size(); ++i) order[i]->GetTransform()->SetSiblingIndex(static_cast<int>(i));
    LayoutList();
    if (engine::RectTransform* content = Content()) {
        const engine::Vector2 at = content->AnchoredPosition();
        // Each rebuild returns to the top, and StopMovement below ends a scroll still in motion
        // that would carry the list away again.
        content->SetAnchoredPosition({at.x, 0});
    }
    if (scrollRect) scrollRect->StopMovement();
}

std::vector<ShopItem*> ShopUIView::ShownCells() const {
    std::vector<ShopItem*> cells;
    engine::RectTransform* content = Content();
    if (!content) return cells;
    for (int i = 0; i < content->ChildCount(); ++i) {
        engine::Transform* child = content->GetChild(i);
        // Hidden children, such as an unused ad-removal cell, take up no space in the layout.
        if (!child->GetSceneObject()->ActiveSelf()) continue;
        if (auto* cell = child->GetSceneObject()->GetComponent<ShopItem>()) cells.push_back(cell);
    }
    return cells;
}

void ShopUIView::LayoutList() {
    engine::RectTransform* content = Content();
    if (!content) return;
    // y runs downwards as negative numbers. Two cells 200 high with spacing 16 land at -16 and
    // -232; y ends at -448, so the content becomes 448 high, with a gap above, between and below
    // the cells.
    float y = -CellSpacing;
    for (ShopItem* cell : ShownCells()) {
        auto* rect = dynamic_cast<engine::RectTransform*>(cell->GetTransform());
        if (!rect) continue;
        rect->SetAnchoredPosition({0, y});
        y -= rect->SizeDelta().y + CellSpacing;
    }
    const engine::Vector2 size = content->SizeDelta();
    content->SetSizeDelta({size.x, -y});
}

void ShopUIMediator::OnBuyCompleted(TableTemplateShop*, bool) {
    // Rebuilds whatever row was bought and whatever the result, so bought packs drop out and the
    // ad-removal cell is filled afresh.
    if (ShopUIView* view = View()) view->InitList(view->isShowAll);
}

void ShopUIMediator::OnRegister() {
    ShopUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->Quit.Get()] = [] {
        MetaScreens::Close(UIDefine::Name::Shop);
        SpriteManager::GetSingleton()->SendBuyCloseEvent("shop");
    };
    // A button that was not found leaves its action under the null key, which is dropped here.
    actions.erase(nullptr);
    ShopManager::Instance()->onBuyCompleted.AddListener(
        context::Signal<TableTemplateShop*, bool>::Listener::Bind(this, &ShopUIMediator::OnBuyCompleted));
    MatchBaseUIMediator::OnRegister();
}

void ShopUIMediator::OnRemove() {
    MatchBaseUIMediator::OnRemove();
    // Binds the same object and method as OnRegister, so that the listener added there is the one
    // removed.
    ShopManager::Instance()->onBuyCompleted.RemoveListener(
        context::Signal<TableTemplateShop*, bool>::Listener::Bind(this, &ShopUIMediator::OnBuyCompleted));
}
