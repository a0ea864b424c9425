/*
 * Shows a gift row on page 1 or 2 and runs up to two side effects with it: a level pause and a
 * countdown. InitAfterShow starts them; OnHide undoes them, with HoldsLevel and countDownKey
 * telling whether there is something to undo. While a timed pack shows, the countdown calls
 * RefreshTime, which asks ShopManager for the time left and closes the popup when none remains.
 * The mediator sends the close buttons through CloseHandler and the buy button to ShopManager.
 */
#include "game/meta/BuyPackUIView.h"

#include <algorithm>

#include "engine/Log.h"
#include "game/core/CompositeFormat.h"
#include "game/core/EnumRegistry.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/CommonManager.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/time/CountDownTimeManager.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/RewardLine.h"
#include "game/meta/events/TodayRewardManager.h"
#include "game/meta/shop/ShopManager.h"
#include "game/ui/screens/UIModel.h"

namespace {

// About 68 years: the countdown serves only as a ticker, and RefreshTime decides when it ends.
constexpr float kEndlessSeconds = 2147483648.0f;

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }
CountDownTimeManager* Countdowns() { return CommonManager::Instance()->CountDownTimeManager(); }

template <class E>
std::string MemberName(E value) {
    const std::string* name = EnumTableOf<E>().NameOf(value);
    return name ? *name : std::to_string(static_cast<int>(value));
}

}  // namespace

// The current screen can change while the popup is up, so the answer is taken once per show and
// kept in HoldsLevel.
bool BuyPackUIView::IsLevelOffer() const {
    return config && (config->Type == ShopGiftType::ToolPack || config->Type == ShopGiftType::PackHintFreUndoShu) &&
           UIModel::Instance()->CurrentScreenName == UIDefine::Name::MainGame;
}

void BuyPackUIView::InitAfterShow() {
    UIView::InitAfterShow();
    // The countdown of an earlier show is removed while countDownKey still holds its name.
    StopTime();
    config = ShowParams.GetParam<TableTemplateShopgift*>(0, nullptr);
    page = ShowParams.GetParam<int>(1, 1);
    // The pool is built on the first show and kept; having a parent marks it as built.
    if (rewardCell && !itemPool.Parent()) itemPool = TemplateCells(rewardCell.Get(), rewardCell->GetTransform()->Parent());
    if (rewardCell) rewardCell->SetActive(false);
    MetaScreens::SetShown(bg1, page == 1);
    MetaScreens::SetShown(bg2, page == 2);
    const std::string title = config ? LanguageManager::GetText(config->TitleLanguageID) : std::string();
    MetaScreens::SetLabel(bg1TitleTxt, title);
    MetaScreens::SetLabel(bg2TitleTxt, title);
    MetaScreens::SetLabel(saleTxt, CompositeFormat::Format(LanguageManager::ToContent(LanguageId::SALE), SaleOff));
    MetaScreens::SetLabel(originalTxt, config ? config->OriginalPrice() : std::string());
    MetaScreens::SetLabel(buyBtnTxt, config ? config->LocalPrice() : std::string());
    RewardLine::FillList(itemPool, config ? config->rewardList : std::vector<ItemReward>{}, 3);
    // A level's clock does not run under an offer the game put over it.
    HoldsLevel = IsLevelOffer();
    if (HoldsLevel) Signals().Pause3DGameSignal.Dispatch();
    const bool timed = config && config->Type == ShopGiftType::GiftPack;
    for (const auto& text : {bg1TimeTxt, bg2TimeTxt})
        if (text) MetaScreens::SetShown(engine::Ref<engine::SceneObject>(text->GetTransform()->Parent()->GetSceneObject()), timed);
    if (!timed) return;
    // A period already over closes its pack at once, and starts no countdown.
    RefreshTime(0);
    if (_time <= 0) return;
    // A row with id 12 gives the key "12UI", under which StopTime later removes the countdown.
    countDownKey = CompositeFormat::Format("{0}UI", config->TemplateId());
    engine::Ref<BuyPackUIView> self(this);
    if (CountDownTimeManager* countdowns = Countdowns())
        countdowns->AddEveryDelegateToTimeCalc(countDownKey, kEndlessSeconds, [self](int seconds) {
            if (self) self->RefreshTime(seconds);
        });
}

// The argument is ignored: the shop is asked for the remaining time at each call. The result stays
// in _time, where InitAfterShow reads whether the period was already over.
void BuyPackUIView::RefreshTime(int) {
    if (!IsActive || !config || config->Type != ShopGiftType::GiftPack) return;
    _time = ShopManager::Instance()->GetSpecialTime();
    // The clamp keeps the cast to int in range: -5 becomes 0, and anything above INT32_MAX becomes
    // INT32_MAX.
    const std::string text = SystemTimeManager::GetTimeHHMMSSFormat(static_cast<int>(std::clamp<std::int64_t>(_time, 0, INT32_MAX)));
    MetaScreens::SetLabel(page == 2 ? bg2TimeTxt : bg1TimeTxt, text);
    if (_time > 0) return;
    // The period is over: so is its offer.
    StopTime();
    MetaScreens::Close(UIDefine::Name::BuyPack);
}

// An empty key means that no countdown runs, so show, tick, hide and destroy can call this in any
// order.
void BuyPackUIView::StopTime() {
    if (countDownKey.empty()) return;
    if (CountDownTimeManager* countdowns = Countdowns()) countdowns->RemoveFromTimeCalc(countDownKey);
    countDownKey.clear();
}

void BuyPackUIView::CloseHandler() {
    const UIDefine::Name current = UIModel::Instance()->CurrentScreenName;
    engine::Log::Warning("CloseHandler BuyPack config.Type = " + MemberName(config ? config->Type : ShopGiftType::NONE) +
                         ", UIModel.Instance.CurrentScreenName = " + MemberName(current));
    // When CheckTodayReward returns true, this step is skipped and only the pack closes.
    if (config && config->Type == ShopGiftType::PackHeart && current == UIDefine::Name::MainGame &&
        !TodayRewardManager::Instance()->CheckTodayReward()) {
        MetaScreens::Close(UIDefine::Name::MainGame);
        MetaScreens::Open(UIDefine::Name::Home, {false});
    }
    MetaScreens::Close(UIDefine::Name::BuyPack);
}

void BuyPackUIView::OnHide() {
    UIView::OnHide();
    StopTime();
    if (HoldsLevel) {
        HoldsLevel = false;
        Signals().GameContinueSignal.Dispatch(3);
    }
}

// Covers a destroy without a hide before it; after a hide the key is already empty.
void BuyPackUIView::OnDestroy() {
    StopTime();
    UIView::OnDestroy();
}

void BuyPackUIMediator::OnRegister() {
    BuyPackUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    for (const auto& close : {view->Quit, view->bg1CloseBtn, view->bg2CloseBtn})
        actions[close.Get()] = [this] {
            if (BuyPackUIView* v = View()) v->CloseHandler();
        };
    // The row is read at click time, so a view shown again sells its latest row. This action does
    // not close the popup.
    actions[view->buyBtn.Get()] = [this] {
        if (BuyPackUIView* v = View()) ShopManager::Instance()->Buy(v->config);
    };
    actions.erase(nullptr);
    UIMediator::OnRegister();
}
