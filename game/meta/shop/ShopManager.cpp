/*
 * Holds the player's shop state and grants what the shop gives out. A purchase runs from Buy
 * through the purchase service and the store signal to OnBuyCallback, then GrantReward and
 * AddItems; free rows enter at GetReward and share the last two steps. GameModel's IsBuying flag
 * and CurrentGiftConfig tie the two halves of a purchase together. Timer ends are kept as stamps
 * in the player record, with DateTime copies in this object that the countdowns read, so a change
 * to one must reach the other. Init comes first: before it the countdowns report 0 and no purchase
 * result is heard.
 */
#include "game/meta/MetaScreens.h"
#include "game/meta/shop/ShopManager.h"

#include <algorithm>
#include <any>
#include <cstdio>

#include "engine/Log.h"
#include "game/data/language/LanguageManager.h"
#include "game/data/save/RoleSetting.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/time/SystemTimeManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/MatchModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/meta/shop/PurchaseService.h"
#include "game/services/analytics/SpriteManager.h"
#include "game/ui/UIDefine.h"
#include "game/ui/screens/UISignalManager.h"
#include "toolkit/Message.h"
#include "toolkit/MsgType.h"

namespace {

// The one listener of the store's results, whichever instance is current.
const int kStoreListenerToken = 0;

void CloseUI(UIDefine::Name name) { UISignalManager::Instance()->CloseUISignal.Dispatch(name); }

GameSignalManager::CommandManager& Signals() { return GameSignalManager::Instance()->CommandSignalManager; }

// Whole seconds from `now` to `end`, truncated toward zero and never below 0.
std::int64_t SecondsLeft(DateTime end, DateTime now) { return std::max<std::int64_t>(0, (end - now).Ticks() / TimeSpan::TicksPerSecond); }

// The default text form of a date-time: month/day/year and the 24-hour time.
std::string DateTimeText(DateTime t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.Month(), t.Day(), t.Year(), t.Hour(), t.Minute(),
                  t.Second());
    return text;
}

// The item's member name in lower case, as the analytics events name tools.
std::string ToolName(GameItem item) {
    switch (item) {
        case GameItem::Coin: return "coin";
        case GameItem::Star: return "star";
        case GameItem::Hint: return "hint";
        case GameItem::Freeze: return "freeze";
        case GameItem::Magnet: return "magnet";
        case GameItem::Clock: return "clock";
        case GameItem::Undo: return "undo";
        case GameItem::Shuffle: return "shuffle";
        case GameItem::Heart: return "heart";
        case GameItem::InfiniteHeart: return "infiniteheart";
        case GameItem::RevmoveAD: return "revmovead";
        default: return "none";
    }
}

}  // namespace

// --- the record ---

ShopPrefs* ShopManager::Prefs() {
    // The pointer is borrowed from the role record and is null when there is no role or no shop
    // part. Callers fetch it again for each use instead of keeping it.
    auto role = PlayerModel::Instance()->GameRecordRole();
    return role ? role->shop.get() : nullptr;
}

// Without a record the answer is true, which keeps OpenBuyRemoveADS from offering something that
// could not be recorded.
bool ShopManager::IsBuyRemoveAD() {
    ShopPrefs* prefs = Prefs();
    return !prefs || prefs->isBuyRemoveAD;
}

void ShopManager::SetIsBuyRemoveAD(bool value) {
    if (ShopPrefs* prefs = Prefs()) prefs->isBuyRemoveAD = value;
    SavePrefs();
}

std::int64_t ShopManager::GetNowUtcTimestamp() { return SystemTimeManager::GetTimeStampBeforeGetServerTimeUtc(); }

void ShopManager::SavePrefs() { PlayerModel::Instance()->SaveRole(); }

// --- start ---

void ShopManager::Init() {
    if (isInit) return;
    // The flag must be set before the checks below. GetSpecialTime returns 0 while it is false, so
    // CheckSpecial would take a running offer for an expired one and replace its packs.
    isInit = true;
    Signals().StoreCallBackSignal.AddListener(context::Signal<TableTemplateShop*, bool, bool>::Listener::WithToken(
        &kStoreListenerToken,
        [](TableTemplateShop* row, bool ok, bool isclicked) { ShopManager::Instance()->OnBuyCallback(row, ok, isclicked); }));
    PurchaseService::LoadCatalogue();
    CheckTimeCoin();
    CheckSpecial();
    Signals().ResetHomeUI.Dispatch(true);
}

// --- free coins ---

void ShopManager::CheckTimeCoin() {
    ShopPrefs* prefs = Prefs();
    if (!prefs) return;
    // A positive stamp is an end time from an earlier session and is restored, while -1 means no
    // timer was ever started and begins the first one.
    if (prefs->timeCoin > 0) timeCoin = SystemTimeManager::ConvertUTCDateTime(prefs->timeCoin);
    // A timer that has run out stays: its coins wait to be claimed.
    if (prefs->timeCoin == -1) ResetTimeCoin(nullptr);
}

void ShopManager::ResetTimeCoin(TableTemplateShop* row) {
    if (!row) row = GetConfig(ShopType::TimeCoin);
    ShopPrefs* prefs = Prefs();
    if (!row) {
        engine::Log::Error("ResetTimeCoin: the shop table has no TimeCoin row; the free-coin timer stays unset");
        return;
    }
    if (!prefs) return;
    prefs->timeCoin = GetNowUtcAddTimeTimestamp(static_cast<float>(row->Time));
    // The end time is read back from the stamp, so this session counts down to the same moment
    // that CheckTimeCoin will restore after a restart.
    timeCoin = SystemTimeManager::ConvertUTCDateTime(prefs->timeCoin);
    SavePrefs();
}

std::int64_t ShopManager::GetTimeCoin() {
    ShopPrefs* prefs = Prefs();
    if (!isInit || !prefs || prefs->timeCoin <= 0) return 0;
    // The end was built from UtcNow, so it is measured against UtcNow. The special offer uses Now
    // at both ends; mixing the two clocks would shift a countdown by the time zone offset.
    return SecondsLeft(timeCoin, DateTime::UtcNow());
}

std::int64_t ShopManager::GetNowUtcAddTimeTimestamp(float addTime) {
    // addTime counts minutes, so 30 becomes 1,800,000 ms. The product is formed in double because
    // a float stops holding every whole number above 16,777,216.
    const auto ms = static_cast<std::int64_t>(static_cast<double>(addTime) * SystemTimeManager::MilliSecondsPerMinute);
    return SystemTimeManager::ConvertDateTimeToUTC(DateTime::UtcNow().AddMilliseconds(ms));
}

// --- the special offer ---

void ShopManager::CheckSpecial() {
    // Keeps a period that is still running, otherwise picks two new packs and starts a fresh one.
    // Below the opening level the record is left untouched.
    PlayerModel* player = PlayerModel::Instance();
    ShopPrefs* prefs = Prefs();
    if (!prefs || player->Level() < SpecialOpenLevel) return;
    // The end time has to be restored before the next test, because GetSpecialTime reads the
    // member and not the record.
    if (prefs->ShopGiftTime > 0) specialTime = SystemTimeManager::ConvertUTCDateTime(prefs->ShopGiftTime);
    if (prefs->ShopGiftTime > 0 && GetSpecialTime() > 0) {
        Signals().ResetHomeUI.Dispatch(true);
        return;
    }
    // A negative time marks a player who has had no offer yet and gets the fixed first pair. A
    // time of 0 or an expired one goes on to the choice by recharge total.
    if (prefs->ShopGiftTime < 0) {
        prefs->ShopGiftID1 = FirstGiftID1;
        prefs->ShopGiftID2 = FirstGiftID2;
    } else {
        const int total = player->RechargeTotal();
        if (total >= 3999) {
            // The top tier has no higher group to pair with, so both slots name group 5 and the
            // packs are fixed instead of rotated.
            Group1 = Group2 = 5;
            prefs->ShopGiftID1 = TopGiftID1;
            prefs->ShopGiftID2 = TopGiftID2;
        } else {
            // Each tier pairs its own group with the next one up: totals to 298 give groups 1 and
            // 2, to 898 groups 2 and 3, to 1998 groups 3 and 4, and to 3998 groups 4 and 5. A
            // total of 1200 therefore takes the first pack from group 3 and the second from group
            // 4.
            const int low = total <= 298 ? 1 : total <= 898 ? 2 : total <= 1998 ? 3 : 4;
            Group1 = low;
            Group2 = low + 1;
            prefs->ShopGiftID1 = GetNextShopGiftID(Group1, prefs->ShopGiftID1);
            prefs->ShopGiftID2 = GetNextShopGiftID(Group2, prefs->ShopGiftID2);
        }
    }
    // The bought marks belong to a period, not to a pack, so they are cleared even when the
    // rotation brings the same pack back.
    prefs->HaveBuyGift1 = false;
    prefs->HaveBuyGift2 = false;
    specialTime = DateTime::Now() + TimeSpan(SpecialPeriodHours * TimeSpan::TicksPerHour);
    prefs->ShopGiftTime = SystemTimeManager::ConvertDateTimeToUTC(specialTime);
    engine::Log::Warning("Today time special utc long = " + std::to_string(prefs->ShopGiftTime));
    engine::Log::Warning("Today time special time = " + DateTimeText(specialTime));
    SavePrefs();
}

// Steps backwards through the packs of one group, in table order, and wraps from the first to the
// last. With packs 10, 11, 12 a current 12 gives 11, 11 gives 10, and 10 gives 12.
int ShopManager::GetNextShopGiftID(int groupid, int currentid) {
    std::vector<TableTemplateShopgift*> group;
    int found = -1;
    for (TableTemplateShopgift* row : TableTemplateShopgift::GiftPackList) {
        engine::Log::Warning("GetNextShopGiftID, GiftGroupID = " + std::to_string(row->GiftGroupID) +
                             ", groupid = " + std::to_string(groupid));
        if (row->GiftGroupID != groupid) continue;
        if (row->TemplateId() == currentid) found = static_cast<int>(group.size());
        group.push_back(row);
    }
    const int count = static_cast<int>(group.size());
    // Both a current pack at position 0 and one that is not in the group (found is -1) fall back
    // to count, which selects the last pack. After a change of tier the rotation thus starts at
    // the end of the new group. Only an empty group makes next negative.
    const int next = (found > 0 ? found : count) - 1;
    engine::Log::Warning("GetNextShopGiftID, count = " + std::to_string(count) + ", next = " + std::to_string(next));
    if (next < 0) {
        // A group without packs: the period keeps the pack it had.
        engine::Log::Error("GetNextShopGiftID: gift group " + std::to_string(groupid) + " holds no gift pack");
        return currentid;
    }
    return group[static_cast<std::size_t>(next)]->TemplateId();
}

std::int64_t ShopManager::GetSpecialTime() {
    ShopPrefs* prefs = Prefs();
    if (!isInit || !prefs || prefs->ShopGiftTime <= 0) return 0;
    return SecondsLeft(specialTime, DateTime::Now());
}

// --- rows ---

TableTemplateShop* ShopManager::GetConfig(ShopType type) {
    // When several rows carry the type, the first one met in the table wins.
    for (const auto& [id, row] : TableTemplateShop::ShopDatas)
        if (row->Type == static_cast<int>(type)) return row;
    return nullptr;
}

TableTemplateShop* ShopManager::GetConfig(int id) {
    auto it = TableTemplateShop::ShopDatas.find(id);
    return it == TableTemplateShop::ShopDatas.end() ? nullptr : it->second;
}

TableTemplateShop* ShopManager::GetSpecialConfig() { return TableTemplateShop::SpecialAD; }

// --- purchases ---

TableTemplateShop* ShopManager::Buy(TableTemplateShopgift* gift) {
    // The returned row only says which shop row the gift sells through. It comes back even when
    // the purchase was refused, so null means no gift or no matching row, and a row is no proof
    // that a purchase started.
    if (!gift) return nullptr;
    TableTemplateShop* row = GetConfig(gift->ShopID);
    if (!row) return nullptr;
    Buy(row, gift);
    return row;
}

void ShopManager::Buy(TableTemplateShop* row, TableTemplateShopgift* gift) {
    if (!row) return;
    GameModel* game = GameModel::Instance();
    if (game->IsBuying) {
        // The goods of the purchase under way stay its own.
        engine::Log::Warning("Buy refused: a purchase is under way (" + row->ShopID + ")");
        return;
    }
    CurrentGiftConfig = gift;
    // Flag and gift row are set before the hand-over so that the result handler finds them. If
    // Purchase accepts, they stay until OnBuyCallback clears them, which a timeout reaches too. If
    // it refuses, no result signal follows, so they are undone here.
    game->IsBuying = true;
    SpriteManager::GetSingleton()->SendBuyClickEvent(row->SourceName);
    if (PurchaseService::Purchase(row)) return;
    CurrentGiftConfig = nullptr;
    game->IsBuying = false;
}

void ShopManager::Buy(ShopType buyType) {
    // This test has to come before the gift row is cleared, or a refused tap would strip the
    // running purchase of its gift and the plain row's rewards would be granted in its place.
    if (GameModel::Instance()->IsBuying) {
        engine::Log::Warning("Buy refused: a purchase is under way");
        return;
    }
    CurrentGiftConfig = nullptr;
    // Only these two types can be bought by type; others do nothing. A missing row arrives as null
    // and is dropped by the called overload.
    if (buyType == ShopType::PiggyBank) Buy(TableTemplateShop::PiggyData, nullptr);
    else if (buyType == ShopType::BuyRemoveAD) Buy(GetConfig(ShopType::BuyRemoveAD), nullptr);
}

void ShopManager::OnBuyCallback(TableTemplateShop* row, bool ok, bool isclicked) {
    // The gift row is this purchase's alone: taken here, cleared before anything else runs.
    TableTemplateShopgift* gift = CurrentGiftConfig;
    CurrentGiftConfig = nullptr;
    if (ok && row) {
        GrantReward(row, isclicked, gift, true);
        onBuyCompleted.Dispatch(row, true);
        PlayerModel::Instance()->SetIsRecharge(1);
    } else {
        const std::string text = LanguageManager::GetText(LanguageId::BuyFailed);
        GameModel::Instance()->ShowPopupTip(text);
        GameModel::Instance()->CheckNetAvailable(text);
    }
    // Released last, so a Buy made by a listener or screen while the goods are being granted is
    // still refused.
    GameModel::Instance()->IsBuying = false;
}

// Passing bought as false keeps the piggy bank shut and, where a reward screen will open, leaves
// the granting to that screen.
void ShopManager::GetReward(TableTemplateShop* row, bool isclicked) {
    if (row) GrantReward(row, isclicked, nullptr, false);
}

// Works in three steps: the effects of the row's type, then the goods, then the effects of the
// gift's type. The first step may also overrule isclicked: a piggy bank suppresses the general
// reward screen and a normal gift forces it.
void ShopManager::GrantReward(TableTemplateShop* row, bool isclicked, TableTemplateShopgift* gift, bool bought) {
    bool showReward = isclicked;
    switch (static_cast<ShopType>(row->Type)) {
        case ShopType::BuySpecialAD:
        case ShopType::BuyRemoveAD:
            SetIsBuyRemoveAD(true);
            GameModel::Instance()->HideBanner();
            CloseUI(UIDefine::Name::RemoveAD);
            break;
        case ShopType::TimeCoin:
            ResetTimeCoin(row);
            SpriteManager::GetSingleton()->SendGetCoinEvent(row->Coin, PlayerModel::Instance()->GetItemCnt(GameItem::Coin),
                                                            "free");
            break;
        case ShopType::PiggyBank: {
            CloseUI(UIDefine::Name::PiggyBank);
            // The bank is paid out and saved as the purchase succeeds; the payout screen shows it.
            const int bank = bought ? PayOutPiggyBank() : 0;
            if (UIDefine::IsBuilt(UIDefine::Name::GetPiggyBank)) MetaScreens::Open(UIDefine::Name::GetPiggyBank, {bank});
            showReward = false;
            break;
        }
        case ShopType::NormalGift: showReward = true; break;
        default: break;
    }

    // A gift replaces the row's list and source entirely; the two lists are not added together.
    const std::vector<ItemReward>& list = gift ? gift->rewardList : row->rewardList;
    const std::string& source = gift ? gift->Source : row->SourceName;
    // Three outcomes follow: a bought row is granted here with or without the screen, a free row
    // with the screen is only handed to it, and a free row without the screen is granted here.
    const bool screen = showReward && UIDefine::IsBuilt(UIDefine::Name::GetReward);
    // Paid goods are granted and saved now, so no kill before the reward screen's claim loses
    // them; the screen then only shows them (parameter 2). Without the screen everything is
    // granted now.
    if (bought || !screen) AddItems(list, source, 1);
    if (screen) MetaScreens::Open(UIDefine::Name::GetReward, {list, source, bought});

    if (gift) {
        switch (gift->Type) {
            case ShopGiftType::GiftPack: {
                CloseUI(UIDefine::Name::BuyPack);
                ShopPrefs* prefs = Prefs();
                // Only the two packs on offer now are marked. A pack whose id is no longer in the
                // record sets neither flag.
                if (prefs && gift->TemplateId() == prefs->ShopGiftID1) prefs->HaveBuyGift1 = true;
                else if (prefs && gift->TemplateId() == prefs->ShopGiftID2) prefs->HaveBuyGift2 = true;
                Signals().ResetHomeUI.Dispatch(false);
                break;
            }
            case ShopGiftType::ToolPack:
                CloseUI(UIDefine::Name::BuyPack);
                BuyGameToolPackOpenTimes = 0;
                break;
            case ShopGiftType::BuyTool: CloseUI(UIDefine::Name::BuyProps); break;
            default: break;
        }
    }
    // This message goes out for free rows as well, so a listener must not take it as proof of
    // payment; onBuyCompleted is raised for purchases alone.
    Message::Send(MsgType::BuyCompleted, row);
}

int ShopManager::PayOutPiggyBank() {
    PlayerModel* player = PlayerModel::Instance();
    const int bank = player->PiggyCoin();
    // An empty bank ends here without an event or a save, which also makes a second call after a
    // payout harmless.
    if (bank <= 0) return 0;
    player->ChangeItemCnt(GameItem::Coin, bank, false);
    // Sent after the coins are added, so the balance it reports includes them.
    SpriteManager::GetSingleton()->SendGetCoinEvent(bank, player->GetItemCnt(GameItem::Coin), "pig");
    // One save holds both the coins and the empty bank.
    player->SetPiggyCoin(0);
    return bank;
}

void ShopManager::AddItems(const std::vector<ItemReward>& rewardList, const std::string& SourceName, int ratio) {
    PlayerModel* player = PlayerModel::Instance();
    bool changed = false;
    for (const ItemReward& line : rewardList) {
        // Ad removal is not a countable item; GrantReward sets its flag from the row's type
        // instead.
        if (line.gameItem == GameItem::RevmoveAD) continue;
        // A value of 2 becomes 7200 seconds, widened to 64 bits before the multiplication. The
        // ratio is not applied to this item.
        if (line.gameItem == GameItem::InfiniteHeart) {
            // The value counts hours; the window saves itself.
            MatchModel::Instance()->AddInfiniteHeart(static_cast<std::int64_t>(line.value) * 3600, false);
            continue;
        }
        // The ratio multiplies each countable line: a value of 50 with ratio 2 grants 100.
        const int count = ratio * line.value;
        player->ChangeItemCnt(line.gameItem, count, false);
        changed = true;
        // An empty source silences the analytics only; the items have already been added and
        // marked for saving.
        if (SourceName.empty()) continue;
        if (line.gameItem == GameItem::Coin)
            SpriteManager::GetSingleton()->SendGetCoinEvent(count, player->GetItemCnt(GameItem::Coin), SourceName);
        else
            SendToolReport(line.gameItem, count, SourceName);
    }
    // One save for the whole list, whatever its last line is.
    if (changed) player->SaveRole();
}

// Reads the balance itself, so it must be called after the item count has changed.
void ShopManager::SendToolReport(GameItem itemtype, int changecount, const std::string& source) {
    SpriteManager::GetSingleton()->SendGetToolEvent(changecount, PlayerModel::Instance()->GetItemCnt(itemtype),
                                                    ToolName(itemtype), source);
}

// --- the ad-removal offer ---

void ShopManager::OpenBuyRemoveADS(const std::string& source, std::function<void()> callback) {
    // When ads are already removed, or in the next line no screen exists, the callback is dropped
    // without being run. A caller must not make its next step depend on it in those cases.
    if (IsBuyRemoveAD()) return;
    if (!UIDefine::IsBuilt(UIDefine::Name::RemoveAD)) return;  // no offer screen in this build
    // Only one callback is held, so opening the offer again replaces one that has not run yet.
    RemoveADUICallback = std::move(callback);
    std::function<void()> closed = [] {
        ShopManager* shop = ShopManager::Instance();
        // The callback is taken out and the member cleared before it runs. It can then open the
        // offer again and store a new callback without losing it, and a second close runs nothing.
        std::function<void()> stored = std::move(shop->RemoveADUICallback);
        shop->RemoveADUICallback = nullptr;
        if (stored) stored();
    };
    MetaScreens::Open(UIDefine::Name::RemoveAD, {closed, source});
}
