/*
 * Shows the price of the ad-removal product and starts its purchase on a tap. The opener passes a
 * close action and a source name through ShowParams; the view keeps both until the hide and the
 * tap that use them.
 */
#include "game/meta/RemoveADUIView.h"

#include "engine/Text.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/ShopItem.h"
#include "game/meta/shop/ShopManager.h"
#include "game/services/analytics/SpriteManager.h"

void RemoveADUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetTexts(*this, {{"Panel/Ribbon/Title", LanguageId::REMOVE_ADS}, {"Panel/Info", LanguageId::RemoveAdsInfo}});
    // Slot 0 is used only if it holds exactly this function type; otherwise an action left from an
    // earlier show is cleared.
    closeAction = ShowParams.IsTargetType<std::function<void()>>(0) ? ShowParams.GetParam<std::function<void()>>(0, nullptr) : nullptr;
    AdSource = ShowParams.IsTargetType<std::string>(1) ? ShowParams.GetParam<std::string>(1, {}) : std::string();
    engine::Transform* price = GetTransform()->Find("Panel/OkBtn/Text");
    TableTemplateShop* row = ShopManager::Instance()->GetConfig(ShopType::BuyRemoveAD);
    // Without a shop row the label is blanked rather than left with its old text.
    if (auto* label = price ? price->GetComponent<engine::Text>() : nullptr) label->SetText(row ? ShopItem::PriceText(*row) : std::string());
}

void RemoveADUIView::OnHide() {
    MatchBaseUIView::OnHide();
    // The member is emptied before the call, so an action that shows or hides this view again
    // cannot run twice. The explicit nullptr is needed because a moved-from std::function has an
    // unspecified state.
    std::function<void()> action = std::move(closeAction);
    closeAction = nullptr;
    if (action) action();
}

void RemoveADUIMediator::OnRegister() {
    RemoveADUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->okBtn.Get()] = [this] {
        RemoveADUIView* v = View();
        SpriteManager::GetSingleton()->SendNormalEvent("NoAds_Show", v ? v->AdSource : std::string());
        ShopManager::Instance()->Buy(ShopType::BuyRemoveAD);
    };
    actions[view->Quit.Get()] = [] { MetaScreens::Close(UIDefine::Name::RemoveAD); };
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}
