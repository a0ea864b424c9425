/*
 * Shows one fixed shop row as a popup with its price, rewards and sale badge. Each show reads the
 * row afresh into config, and the buy button later sends that same config to ShopManager. The
 * purchase result returns through onBuyCompleted, where the mediator closes the popup.
 */
#include "game/meta/SpecialOfferUIView.h"

#include "game/core/CompositeFormat.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/RewardLine.h"
#include "game/meta/ShopItem.h"
#include "game/meta/shop/ShopManager.h"
#include "game/services/analytics/SpriteManager.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

}  // namespace

void SpecialOfferUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::SPECIAL_OFFER}});
    // The pool is made once, on the first show, and puts its cells beside the template, which is
    // then hidden.
    if (rewardCell && !itemPool.Parent()) itemPool = TemplateCells(rewardCell.Get(), rewardCell->GetTransform()->Parent());
    if (rewardCell) rewardCell->SetActive(false);
    config = TableTemplateShop::SpecialAD;
    // Without a row the price is blank and the reward list empty, so the popup still opens.
    MetaScreens::SetLabel(buyBtnTxt, config ? ShopItem::PriceText(*config) : std::string());
    RewardLine::FillList(itemPool, config ? config->rewardList : std::vector<ItemReward>{}, 3);
    MetaScreens::SetLabel(saleTxt, CompositeFormat::Format(LanguageManager::ToContent(LanguageId::SALE), SaleOff));
    SpriteManager::GetSingleton()->SendBuyShowEvent("specialOffer");
    Signals().PopupWindow.Dispatch(true);
}

void SpecialOfferUIView::OnHide() {
    MatchBaseUIView::OnHide();
    Signals().PopupWindow.Dispatch(false);
}

void SpecialOfferUIMediator::OnBuyCompleted(TableTemplateShop*, bool ok) {
    SpecialOfferUIView* view = View();
    // The bought row is not compared, so a success from elsewhere closes the popup too. The
    // IsActive check keeps it from closing a popup that is not showing.
    if (ok && view && view->IsActive) MetaScreens::Close(UIDefine::Name::SpecialOffer);
}

void SpecialOfferUIMediator::OnRegister() {
    SpecialOfferUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->buyBtn.Get()] = [this] {
        // The view is fetched at click time, so the purchase uses the config of the latest show.
        SpecialOfferUIView* v = View();
        if (!v) return;
        SpriteManager::GetSingleton()->SendBuyClickEvent("specialOfferBtn");
        ShopManager::Instance()->Buy(v->config, nullptr);
    };
    actions[view->Quit.Get()] = [] {
        MetaScreens::Close(UIDefine::Name::SpecialOffer);
        SpriteManager::GetSingleton()->SendBuyCloseEvent("specialOffer");
    };
    // Drops the action of a button that was not found and so sits under the null key.
    actions.erase(nullptr);
    ShopManager::Instance()->onBuyCompleted.AddListener(
        context::Signal<TableTemplateShop*, bool>::Listener::Bind(this, &SpecialOfferUIMediator::OnBuyCompleted));
    MatchBaseUIMediator::OnRegister();
}

void SpecialOfferUIMediator::OnRemove() {
    MatchBaseUIMediator::OnRemove();
    ShopManager::Instance()->onBuyCompleted.RemoveListener(
        context::Signal<TableTemplateShop*, bool>::Listener::Bind(this, &SpecialOfferUIMediator::OnBuyCompleted));
}
