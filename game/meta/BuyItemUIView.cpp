/*
 * Fills the popup from the gift row it is opened with and ties a level pause to its time on
 * screen. InitAfterShow dispatches the pause for a booster row and records it in HoldsLevel;
 * OnHide reads that flag to send the matching continue. The mediator maps the buttons to actions,
 * and the buy action reads the row from the view at click time.
 */
#include "game/meta/BuyItemUIView.h"

#include <string>
#include <vector>

#include "game/data/language/LanguageManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/level/models/GameItem.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/shop/ShopManager.h"
#include "game/meta/widgets/RewardItem.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

}  // namespace

void BuyItemUIView::InitAfterShow() {
    UIView::InitAfterShow();
    config = ShowParams.GetParam<TableTemplateShopgift*>(0, nullptr);
    MetaScreens::SetLabel(titleTxt, config ? LanguageManager::GetText(config->TitleLanguageID) : std::string());
    MetaScreens::SetLabel(buyBtnTxt, config ? config->LocalPrice() : std::string());
    if (itemPool) {
        itemPool->ClearAll();
        // Without a row the loop runs over an empty list, so the popup shows empty labels and no
        // rewards.
        for (const ItemReward& line : config ? config->rewardList : std::vector<ItemReward>{}) {
            engine::SceneObject* cell = itemPool->Create();
            if (auto* item = cell ? cell->GetComponent<RewardItem>() : nullptr) item->Init(line.gameItem, line.value);
        }
    }
    // A held level is held once and resumed once, however often the view is shown from the cache.
    const bool holds = config && IsBooster(config->ItemType);
    if (holds && !HoldsLevel) Signals().Pause3DGameSignal.Dispatch();
    HoldsLevel = holds;
}

void BuyItemUIView::OnHide() {
    UIView::OnHide();
    if (!HoldsLevel) return;
    // The flag falls before the signal, so a second hide sends no second continue.
    HoldsLevel = false;
    Signals().GameContinueSignal.Dispatch(3);
}

void BuyItemUIMediator::OnRegister() {
    BuyItemUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    for (const auto& close : {view->Quit, view->closeBtn}) actions[close.Get()] = [] { MetaScreens::Close(UIDefine::Name::BuyItem); };
    actions[view->buyBtn.Get()] = [this] {
        BuyItemUIView* v = View();
        if (!v || !v->config) return;
        // The popup goes first: the level runs again while the store answers.
        TableTemplateShopgift* gift = v->config;
        MetaScreens::Close(UIDefine::Name::BuyItem);
        ShopManager::Instance()->Buy(gift);
    };
    // Buttons that were not found share the null key; it goes before the base class registers the
    // table.
    actions.erase(nullptr);
    UIMediator::OnRegister();
}
