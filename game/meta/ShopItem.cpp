/*
 * Fills one cell of the shop list from a shop row or a gift row and runs its buttons and clock.
 * Both filling Init overloads stop the old clock, set one of config and configGift and clear the
 * other, then draw the texts, rewards and colours and start a clock. The countdown only supplies
 * ticks: RefreshTime reads the time left from ShopManager. Clicks go to ShopManager or to a reward
 * video, and completed purchases come back through onBuyCompleted, which Awake joins and OnDestroy
 * leaves.
 */
#include "game/meta/ShopItem.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>

#include "engine/Log.h"
#include "engine/Shadow.h"
#include "game/core/CompositeFormat.h"
#include "game/core/EnumRegistry.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/CommonManager.h"
#include "game/frame/time/CountDownTimeManager.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/RewardLine.h"
#include "game/meta/shop/ShopManager.h"
#include "game/services/analytics/SpriteManager.h"

namespace {

// A countdown that never ends by itself: the cell stops it.
constexpr float kEndlessSeconds = 2147483648.0f;
constexpr int kSaleOff = 300;

CountDownTimeManager* Countdowns() { return CommonManager::Instance()->CountDownTimeManager(); }

template <class C>
void Show(const engine::Ref<C>& c, bool shown) {
    if (c) c->GetSceneObject()->SetActive(shown);
}

// Gives the enum name of a type, or its number as text when the enum has no such value, so
// StartTime gets a non-empty key for a row either way.
std::string ShopTypeName(int type) {
    const std::string* name = EnumTableOf<ShopType>().NameOf(static_cast<ShopType>(type));
    return name ? *name : std::to_string(type);
}

}  // namespace

std::string ShopItem::PriceText(const TableTemplateShop& row) {
    if (!row.LocalPrice().empty()) return row.LocalPrice();
    char text[32] = {'$'};
    // Up to 7 significant digits without trailing zeros: 4.99 gives "$4.99" and 5 gives "$5".
    // to_chars writes no terminator, so the string is cut at result.ptr.
    auto result = std::to_chars(text + 1, text + sizeof text, row.Price, std::chars_format::general, 7);
    return std::string(text, result.ptr);
}

void ShopItem::Awake() {
    BindChildren();
    engine::Ref<ShopItem> self(this);
    auto click = [](EventTriggerListener* button, std::function<void()> action) {
        if (!button) return;
        // Clearing first leaves one action on the button, so a click cannot run an older one as
        // well.
        button->OnClickDelegate.Clear();
        button->OnClickDelegate.Add([action](engine::SceneObject*, engine::PointerEventData&) { action(); });
    };
    click(buyBtn.Get(), [self] { if (self) self->OnBuyClick(); });
    click(adBtn.Get(), [self] { if (self) self->OnAdClick(); });
    ShopManager::Instance()->onBuyCompleted.AddListener(context::Signal<TableTemplateShop*, bool>::Listener::WithToken(
        this, [self](TableTemplateShop* row, bool ok) { if (self) self->OnBuyCompleted(row, ok); }));
}

void ShopItem::OnDisable() { StopTime(); }

void ShopItem::OnDestroy() {
    StopTime();
    // The empty lambda is a dummy: the cell's address, used as token in Awake too, is what ties
    // this listener to the one added there.
    ShopManager::Instance()->onBuyCompleted.RemoveListener(
        context::Signal<TableTemplateShop*, bool>::Listener::WithToken(this, [](TableTemplateShop*, bool) {}));
}

void ShopItem::BindChildren() {
    // Awake and both filling Inits call this, so whichever runs first does the lookups and the
    // later calls cost nothing.
    if (_bound) return;
    _bound = true;
    engine::Transform* root = GetTransform();
    bgImg = GetSceneObject()->GetComponent<engine::Image>();
    iconImg = MetaScreens::ChildComponent<engine::Image>(root, "Icon");
    titleTxt = MetaScreens::ChildComponent<engine::Text>(root, "Title");
    timeTxt = MetaScreens::ChildComponent<engine::Text>(root, "TimeBox/TimeText");
    timeBgImg = MetaScreens::ChildComponent<engine::Image>(root, "TimeBox");
    saleTxt = MetaScreens::ChildComponent<engine::Text>(root, "SaleBox/SaleText");
    buyBtn = EventTriggerListener::Get(root->Find("BuyBtn"));
    buyBtnTxt = MetaScreens::ChildComponent<engine::Text>(root, "BuyBtn/Text");
    buyBtnGray = EventTriggerListener::Get(root->Find("BuyBtnGray"));
    buyBtnTxtGray = MetaScreens::ChildComponent<engine::Text>(root, "BuyBtnGray/Text");
    adBtn = EventTriggerListener::Get(root->Find("AdBtn"));
    if (engine::Transform* t = root->Find("TimeBox")) timeBox = t->GetSceneObject();
    if (engine::Transform* t = root->Find("SaleBox")) saleBox = t->GetSceneObject();
    if (engine::Transform* t = root->Find("Coin")) coinItem = t->GetSceneObject();
    engine::Transform* rewards = root->Find("Rewards");
    engine::Transform* cell = rewards ? rewards->Find("RewardCell") : nullptr;
    if (cell) {
        // The reward cell in the layout is just the template for the pool, so it is hidden itself.
        cell->GetSceneObject()->SetActive(false);
        itemPool = TemplateCells(cell->GetSceneObject(), rewards);
    }
}

void ShopItem::SetShown(const engine::Ref<engine::SceneObject>& box, bool shown) {
    if (box) box->SetActive(shown);
}

void ShopItem::Init(TableTemplateShop* row) {
    BindChildren();
    // The old clock goes before the cell changes its row; otherwise its ticks would write into the
    // new content.
    StopTime();
    config = row;
    configGift = nullptr;
    if (!row) return;
    float countdown = 0;
    bool showAd = false, showBuy = true;
    SetShown(saleBox, false);
    // A reused cell may still be grey from its last row, so the normal button comes back before
    // the type decides.
    SetGray(false);
    const auto type = static_cast<ShopType>(row->Type);
    if (type == ShopType::BuyRemoveAD) {
        MetaScreens::SetLabel(titleTxt, LanguageManager::GetText(LanguageId::REMOVE_ADS));
        BuildRewards({});
        SetShown(timeBox, false);
        if (ShopManager::Instance()->IsBuyRemoveAD()) {
            SetGray(true);
            showBuy = false;
        }
    } else {
        BuildRewards(row->rewardList);
        SetShown(timeBox, false);
        MetaScreens::SetLabel(titleTxt, LanguageManager::GetText(row->TitleLanguageID));
        if (type == ShopType::BuyGift) {
            const ShopRes* look = ShopRes::res.Get();
            const int count = look ? static_cast<int>(look->icons.size()) : 0;
            // Takes the icon at the shared index, which then steps on and wraps to 1, never to 0.
            // With 4 icons, successive bundle rows get 1, 2, 3, 1. The index is static, so the
            // rotation carries on across cells and list rebuilds. The colours also reach the
            // reward cells, so BuildRewards has to come first.
            if (look && look->itemDatas.size() > 2)
                SetSelfItem(look->itemDatas[2], index < count ? look->icons[static_cast<std::size_t>(index)] : std::string());
            if (++index >= count) index = 1;
        } else if (type == ShopType::AdCoin) {
            showAd = true;
            showBuy = false;
        } else if (type == ShopType::TimeCoin) {
            countdown = static_cast<float>(ShopManager::Instance()->GetTimeCoin());
        }
    }
    const std::string price = PriceText(*row);
    MetaScreens::SetLabel(buyBtnTxt, price);
    MetaScreens::SetLabel(buyBtnTxtGray, price);
    // Replaces the price just set. It must stay before StartTime, whose first refresh swaps this
    // text for the time left if the coins are not ready yet.
    if (type == ShopType::TimeCoin) MetaScreens::SetLabel(buyBtnTxt, LanguageManager::GetText(LanguageId::FREE_GET));
    Show(adBtn, showAd);
    if (!showBuy) Show(buyBtn, false);
    // Rows without a clock pass 0, which StartTime accepts; it turns away negative values only.
    StartTime(countdown);
}

bool ShopItem::Init(int shopgiftid, int packindex) {
    // The lookup comes before any change, so the caller can hand the cell back to its pool on
    // false.
    TableTemplateShopgift* gift = TableTemplateShopgift::GiftPack(shopgiftid);
    if (!gift) return false;
    // Set before Init(gift), which picks the look and icon of the pack by it.
    GiftPackUIIndex = packindex;
    Init(gift);
    return true;
}

void ShopItem::Init(TableTemplateShopgift* gift) {
    BindChildren();
    StopTime();
    configGift = gift;
    config = nullptr;
    if (!gift) return;
    SetShown(timeBox, true);
    SetShown(saleBox, false);
    MetaScreens::SetLabel(titleTxt, LanguageManager::GetText(gift->TitleLanguageID));
    BuildRewards(gift->rewardList);
    SetGray(false);
    MetaScreens::SetLabel(buyBtnTxt, gift->LocalPrice());
    MetaScreens::SetLabel(buyBtnTxtGray, gift->LocalPrice());
    Show(adBtn, false);
    StartTime(static_cast<float>(ShopManager::Instance()->GetSpecialTime()));
    const ShopRes* look = ShopRes::res.Get();
    if (gift->Type != ShopGiftType::GiftPack) {
        // Booster and heart packs run no clock.
        SetShown(timeBox, false);
        if (look && look->itemDatas.size() > 3 && !look->icons.empty()) SetSelfItem(look->itemDatas[3], look->icons[0]);
        return;
    }
    // Pack index 0 takes look 0 with icon 5; any other index takes look 1 with icon 4. Both lists
    // are checked for length, and a missing icon becomes an empty name.
    const std::size_t lookIndex = GiftPackUIIndex == 0 ? 0 : 1;
    const std::size_t iconIndex = GiftPackUIIndex == 0 ? 5 : 4;
    if (look && look->itemDatas.size() > lookIndex)
        SetSelfItem(look->itemDatas[lookIndex], iconIndex < look->icons.size() ? look->icons[iconIndex] : std::string());
    MetaScreens::SetLabel(saleTxt, CompositeFormat::Format(LanguageManager::ToContent(LanguageId::SALE), kSaleOff));
    SetShown(saleBox, true);
}

// Rebuilds the reward lines from nothing. Ad removal gets no line, and coins go to the fixed coin
// line if the cell has one, so 500 coins show there as "x500". What is left, including coins in a
// cell without that line, gets a pooled cell and is kept in items for SetSelfItem to colour.
void ShopItem::BuildRewards(const std::vector<ItemReward>& rewardList) {
    itemPool.ClearAll();
    items.clear();
    if (coinItem) coinItem->SetActive(false);
    for (const ItemReward& line : rewardList) {
        if (line.gameItem == GameItem::RevmoveAD) continue;
        if (line.gameItem == GameItem::Coin && coinItem) {
            coinItem->SetActive(true);
            if (auto* label = MetaScreens::ChildComponent<engine::Text>(coinItem->GetTransform(), "Count")) label->SetText("x" + std::to_string(line.value));
            continue;
        }
        engine::SceneObject* cell = itemPool.Create();
        if (!cell) continue;
        RewardLine::Fill(cell, line);
        items.emplace_back(cell);
    }
}

void ShopItem::SetSelfItem(const ShopItemData& look, const std::string& icon) {
    if (bgImg) bgImg->color = look.bg;
    if (iconImg) RewardLine::SetIcon(iconImg.Get(), icon);
    if (titleTxt)
        for (engine::Outline* outline : titleTxt->GetSceneObject()->GetComponents<engine::Outline>()) outline->SetEffectColor(look.color);
    // Colours only the pooled cells in items; the fixed coin line keeps its own look.
    for (const auto& cell : items)
        if (cell)
            if (auto* panel = cell->GetComponent<engine::Image>()) panel->color = look.panelBg;
}

// Swaps the two buy buttons, so one of them shows at a time. The grey one has no click action.
void ShopItem::SetGray(bool value) {
    Show(buyBtn, !value);
    Show(buyBtnGray, value);
}

void ShopItem::StartTime(float timeDuration) {
    if (timeDuration < 0) return;
    // The key is stored because StopTime needs it to remove the same countdown later. The gift row
    // is checked first, as OnBuyClick can leave config set beside it.
    if (configGift) countDownKey = std::to_string(configGift->TemplateId());
    else if (config) countDownKey = ShopTypeName(config->Type);
    else return;
    CountDownTimeManager* countdowns = Countdowns();
    if (!countdowns) return;
    engine::Ref<ShopItem> self(this);
    // The first refresh runs inside the add: a time already over stops the countdown after it.
    _starting = true;
    // Starts at 1 so that a row whose refresh returns early, leaving _time alone, is not taken for
    // one that has run out below.
    _time = 1;
    countdowns->AddEveryDelegateToTimeCalc(countDownKey, kEndlessSeconds, [self](int seconds) {
        if (self) self->RefreshTime(seconds);
    });
    _starting = false;
    if (_time <= 0) StopTime();
}

void ShopItem::StopTime() {
    // An empty key means no clock is running, so the repeated calls from Init, OnDisable and
    // OnDestroy do no harm.
    if (countDownKey.empty()) return;
    if (CountDownTimeManager* countdowns = Countdowns()) countdowns->RemoveFromTimeCalc(countDownKey);
    countDownKey.clear();
}

// Runs on each tick and ignores the tick's own number. Gift packs show the special-offer time in
// the time box, free coins show theirs on the buy button, and other rows return without touching
// _time.
void ShopItem::RefreshTime(int) {
    ShopManager* shop = ShopManager::Instance();
    if (configGift) {
        if (configGift->Type != ShopGiftType::GiftPack) return;
        _time = shop->GetSpecialTime();
        // _time has 64 bits and the formatter gets an int, so larger values are capped first:
        // 3000000000 is passed as 2147483647.
        MetaScreens::SetLabel(timeTxt, SystemTimeManager::GetTimeHHMMSSFormat(static_cast<int>(std::min<std::int64_t>(_time, INT32_MAX))));
    } else if (config) {
        if (static_cast<ShopType>(config->Type) != ShopType::TimeCoin) return;
        _time = shop->GetTimeCoin();
        MetaScreens::SetLabel(buyBtnTxt, _time > 0 ? SystemTimeManager::GetTimeHHMMSSFormat(static_cast<int>(std::min<std::int64_t>(_time, INT32_MAX)))
                                     : LanguageManager::GetText(LanguageId::FREE_GET));
    } else {
        return;
    }
    // On a later tick the clock ends itself here. During StartTime the flag holds this back, and
    // StartTime does the stop once the add has returned.
    if (_time <= 0 && !_starting) StopTime();
}

void ShopItem::OnBuyClick() {
    ShopManager* shop = ShopManager::Instance();
    if (configGift) {
        // Keeps the shop row that the purchase runs under, so OnBuyCompleted can compare its id.
        // configGift stays set, so further clicks still take this branch.
        if (TableTemplateShop* row = shop->Buy(configGift)) config = row;
        return;
    }
    if (!config) return;
    if (static_cast<ShopType>(config->Type) == ShopType::TimeCoin) {
        // The free coins wait for their clock.
        if (shop->GetTimeCoin() != 0) return;
        shop->GetReward(config, true);
        // The time is read again after the claim, so the clock runs on the value that holds then.
        StartTime(static_cast<float>(shop->GetTimeCoin()));
        return;
    }
    shop->Buy(config, nullptr);
}

void ShopItem::OnAdClick() {
    if (!config || _waitingVideo) return;
    // Blocks further clicks until one of the two callbacks clears it, so a double tap asks for one
    // video.
    _waitingVideo = true;
    engine::Ref<ShopItem> self(this);
    // The row is captured by itself: the reward goes to the row that was clicked even if the cell
    // is gone or shows another row when the video ends.
    TableTemplateShop* row = config;
    GameModel::Instance()->PlayRewardVideo(
        [self, row] {
            if (self) self->_waitingVideo = false;
            ShopManager::Instance()->GetReward(row, true);
            SpriteManager::GetSingleton()->SendGetCoinEvent(10, PlayerModel::Instance()->GetItemCnt(GameItem::Coin), "rewardADShop");
        },
        [self] {
            if (self) self->_waitingVideo = false;
        },
        "shopGetCoin");
}

void ShopItem::OnBuyCompleted(TableTemplateShop* row, bool) {
    // Every cell hears of every purchase, so those showing another row drop out here. The result
    // flag is ignored; ownership is asked of ShopManager instead.
    if (!row || !config || row->TemplateId() != config->TemplateId()) return;
    if (static_cast<ShopType>(config->Type) == ShopType::BuyRemoveAD && ShopManager::Instance()->IsBuyRemoveAD()) {
        SetGray(true);
        Show(buyBtn, false);
    }
}
