/*
 * Drives the piggy bank from filling to payout, with the balance in PlayerModel as the link
 * between the screens. The fill stores the new balance first and then plays a chain for each coin:
 * LaunchCoin, CoinLanded, CoinDone. The last coin done leads on to the star claim. The offer only
 * reads the balance and hands the purchase to ShopManager, and the payout merely displays an
 * amount passed to it. Callbacks of the fill carry the serial of their show, so leftovers of an
 * earlier one are ignored.
 */
#include "game/meta/PiggyBankUIView.h"

#include "game/core/CompositeFormat.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/time/TaskQueueManager.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/ShopItem.h"
#include "game/meta/shop/ShopManager.h"
#include "game/services/analytics/SpriteManager.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tween.h"

namespace {

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

std::string CoinsText(int coins) { return CompositeFormat::Format("x{0}", coins); }

// The bank's name, from its shop row.
void SetTitle(const UIView& view) {
    engine::Transform* title = view.GetTransform()->Find("Panel/Ribbon/Title");
    auto* label = title ? title->GetComponent<engine::Text>() : nullptr;
    // Without the shop row the template's own title text stays.
    if (label && TableTemplateShop::PiggyData) label->SetText(LanguageManager::GetText(TableTemplateShop::PiggyData->TitleLanguageID));
}

}  // namespace

// --- the offer ---

void PiggyBankUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    SetTitle(*this);
    Refresh();
    SpriteManager::GetSingleton()->SendBuyShowEvent("vl_piggyBank");
    // Paired with the false sent in OnHide; both are needed for listeners to see the popup come
    // and go.
    Signals().PopupWindow.Dispatch(true);
}

// Derives everything from the stored balance, so it can be called again at any time. With 250
// coins the slider stands at 250 of 600, the tip names the 300 needed and noBuyBtn shows; from 300
// on, buyBtn takes its place.
void PiggyBankUIView::Refresh() {
    const int bank = PlayerModel::Instance()->PiggyCoin();
    if (slider) {
        // The maximum is set before the value, so the value is not measured against an old range.
        slider->SetMaxValue(static_cast<float>(Capacity));
        slider->SetValue(static_cast<float>(bank));
    }
    const bool forSale = bank >= SellFrom;
    MetaScreens::SetLabel(tipTxt, forSale ? LanguageManager::GetText(LanguageId::PiggyBankTip600)
                                           : CompositeFormat::Format(LanguageManager::ToContent(LanguageId::PiggyBankTip300), SellFrom));
    MetaScreens::SetShown(buyBtn, forSale);
    MetaScreens::SetShown(noBuyBtn, !forSale);
    MetaScreens::SetLabel(coinTxt, CoinsText(bank));
    const TableTemplateShop* row = TableTemplateShop::PiggyData;
    // Without a shop row both buttons get an empty price.
    const std::string price = row ? ShopItem::PriceText(*row) : std::string();
    MetaScreens::SetLabel(buyBtnTxt, price);
    MetaScreens::SetLabel(noBuyBtnTxt, price);
}

void PiggyBankUIView::OnHide() {
    MatchBaseUIView::OnHide();
    Signals().PopupWindow.Dispatch(false);
}

void PiggyBankUIMediator::OnRegister() {
    PiggyBankUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    actions[view->buyBtn.Get()] = [] {
        SpriteManager::GetSingleton()->SendBuyClickEvent("piggyBankBtn");
        ShopManager::Instance()->Buy(ShopType::PiggyBank);
    };
    // Below 300 coins the bank is not for sale: its button only shows the price.
    actions[view->noBuyBtn.Get()] = [] {};
    // Closing does not touch the balance, so the coins stay in the bank for a later offer.
    actions[view->Quit.Get()] = [] {
        MetaScreens::Close(UIDefine::Name::PiggyBank);
        SpriteManager::GetSingleton()->SendBuyCloseEvent("vl_piggyBank");
    };
    actions.erase(nullptr);
    MatchBaseUIMediator::OnRegister();
}

// --- the fill ---

void AddPiggyBankUIView::InitAfterShow() {
    UIView::InitAfterShow();
    ++ShowSerial;
    // The pool is built once, on the first show, and kept for later ones. The template is only a
    // pattern to copy, so it is hidden below.
    if (coinTemplate && !pool.Parent()) pool = TemplateCells(coinTemplate.Get(), coinTemplate->GetTransform()->Parent());
    if (coinTemplate) coinTemplate->SetActive(false);
    // Removes coins still in flight from an earlier show that was left early.
    pool.ClearAll();
    DoneCoins = 0;
    PlayerModel* player = PlayerModel::Instance();
    CoinFrom = player->PiggyCoin();
    CoinTo = CoinFrom + FillCoins;
    // Strictly greater: 550 + 50 makes exactly 600 and still counts up normally, while 560 + 50 is
    // 610, so the label reads full and 600 is stored.
    IsFull = CoinTo > PiggyBankUIView::Capacity;
    MetaScreens::SetLabel(CoinText, IsFull ? LanguageManager::GetText(LanguageId::Full) : std::to_string(CoinFrom));
    // Stored before the coins fly: leaving during the animation keeps the new amount.
    player->SetPiggyCoin(IsFull ? PiggyBankUIView::Capacity : CoinTo);
    // An interrupted punch may have left the pig squashed.
    if (PigObj) PigObj->GetTransform()->SetLocalScale(VecOne);
    for (int i = 0; i < CoinCount; ++i) LaunchCoin(i);
}

void AddPiggyBankUIView::LaunchCoin(int i) {
    engine::SceneObject* coin = pool.Create();
    if (!coin || !point0 || !point1) {
        // A coin that cannot fly still counts as done; otherwise the total would never be reached
        // and the star claim would not open.
        CoinDone(nullptr);
        return;
    }
    engine::Transform* t = coin->GetTransform();
    t->SetPosition(point0->Position());
    // Hidden until its own delay is over, or all the waiting coins would be seen piled up at the
    // start point.
    coin->SetActive(false);
    engine::Ref<AddPiggyBankUIView> self(this);
    engine::Ref<engine::SceneObject> ref(coin);
    const int serial = ShowSerial;
    tween::DoJump(t, point1->Position(), JumpPower, 0, JumpSeconds)
        .SetEase(tween::Ease::Linear)
        .SetDelay(static_cast<float>(i) * CoinDelaySeconds)
        .SetTarget(t)
        .OnStart([ref] {
            if (ref) ref->SetActive(true);
        })
        .OnComplete([self, ref, serial] {
            // A coin of an older show must not raise the label or the count of the present one.
            if (self && ref && self->ShowSerial == serial) self->CoinLanded(ref.Get());
        });
}

// Squashes the pig, then either lets the coin bounce off a full bank or adds its value to the
// label. Both ways end in CoinDone, once per coin.
void AddPiggyBankUIView::CoinLanded(engine::SceneObject* coin) {
    if (PigObj) {
        engine::Transform* pig = PigObj->GetTransform();
        // Takes 0.2 s in all, shorter than the 0.25 s between two landings, so one punch ends
        // before the next begins.
        tween::Sequence punch = tween::Tweens::NewSequence();
        punch.Append(tween::DoScale(pig, PigScaleVec3, 0.1f));
        punch.Append(tween::DoScale(pig, VecOne, 0.1f));
        punch.SetTarget(pig);
    }
    if (IsFull) {
        MetaScreens::PlaySound(AudioId::FlyCard);
        engine::Ref<AddPiggyBankUIView> self(this);
        engine::Ref<engine::SceneObject> ref(coin);
        const int serial = ShowSerial;
        // With no place to bounce to, the coin is finished at once so that the count still
        // completes.
        if (!point2) {
            CoinDone(coin);
            return;
        }
        tween::DoJump(coin->GetTransform(), point2->Position(), JumpPower, 0, JumpSeconds)
            .SetEase(tween::Ease::Linear)
            .SetTarget(coin->GetTransform())
            .OnComplete([self, ref, serial] {
                // Unlike the landing, this does not require the coin to exist: CoinDone accepts
                // null and still counts it.
                if (self && self->ShowSerial == serial) self->CoinDone(ref.Get());
            });
        return;
    }
    MetaScreens::PlaySound(AudioId::PutDown);
    // Only the displayed number moves here: from 120 it climbs through 130, 140, 150 and 160 to
    // 170, the amount already stored.
    CoinFrom += CoinValue;
    MetaScreens::SetLabel(CoinText, std::to_string(CoinFrom));
    CoinDone(coin);
}

void AddPiggyBankUIView::CoinDone(engine::SceneObject* coin) {
    if (coin) pool.Destroy(coin);
    DoneCoins += CoinValue;
    // Five coins of 10 make 50; since each coin is counted once, the total is met by the last one
    // only.
    if (DoneCoins != CoinCount * CoinValue) return;
    engine::Ref<AddPiggyBankUIView> self(this);
    const int serial = ShowSerial;
    TaskQueueManager* tasks = ManagerMediator::TaskQueueManager();
    auto next = [self, serial] {
        // The delay leaves time for the screen to be closed or shown again; in both cases the star
        // claim must not open from here.
        if (!self || !self->IsActive || self->ShowSerial != serial) return;
        MetaScreens::Close(UIDefine::Name::AddPiggyBank);
        MetaScreens::Open(UIDefine::Name::ClaimStar);
    };
    // Without a task manager the next step follows immediately rather than being lost.
    if (tasks) tasks->DelayAction(next, NextStepDelaySeconds);
    else next();
}

// --- the payout ---

void GetPiggyBankUIView::InitAfterShow() {
    UIView::InitAfterShow();
    SetTitle(*this);
    MetaScreens::SetTexts(*this, {{"Panel/ClaimBtn/Text", LanguageId::Claim}});
    // The type is checked first, so a missing or differently typed parameter shows x0.
    PaidCoins = ShowParams.IsTargetType<int>(0) ? ShowParams.GetParam<int>(0, 0) : 0;
    MetaScreens::SetLabel(coinTxt, CoinsText(PaidCoins));
    if (!coinRoot) return;
    engine::Transform* root = coinRoot->GetTransform();
    // Stops a pop still running from an earlier show, which would fight over the same scale.
    tween::Tweens::KillTarget(root);
    root->SetLocalScale(engine::Vector3::zero());
    // Waits 0.3 s, overshoots to 1.2, dips to 0.9 and settles at 1.0, 0.95 s in all. The root was
    // scaled to zero above, so nothing shows during the wait.
    tween::Sequence pop = tween::Tweens::NewSequence();
    pop.AppendInterval(0.3f);
    pop.Append(tween::DoScale(root, 1.2f, 0.2f));
    pop.Append(tween::DoScale(root, 0.9f, 0.25f));
    pop.Append(tween::DoScale(root, 1.0f, 0.2f));
    pop.SetTarget(root);
}

void GetPiggyBankUIMediator::OnRegister() {
    GetPiggyBankUIView* view = View();
    if (!view) return;
    ListenView();
    auto& actions = ViewEventTriggerActions.emplace();
    // The purchase paid the coins out already: both buttons only close.
    actions[view->claimBtn.Get()] = [] { MetaScreens::Close(UIDefine::Name::GetPiggyBank); };
    actions[view->Quit.Get()] = [] { MetaScreens::Close(UIDefine::Name::GetPiggyBank); };
    actions.erase(nullptr);
    UIMediator::OnRegister();
}
