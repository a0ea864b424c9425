/*
 * Hearts are worked out from stored times, not counted live: InitHeart turns the time since the
 * period start into hearts and adds a countdown under HeartKey, OnHeartTick reports each tick, and
 * at zero it calls InitHeart again. The infinite window uses the same key and callback, with
 * IsInfinityHeart choosing the count reported. HomeGotoNextLevel spends through UseHeart before it
 * changes screens. StartAutoOpen arms the popup chain, and CheckOpenUI moves it on, call by call,
 * until it reaches the end; it needs the shop that SeverInit starts.
 */
#include "game/level/models/MatchModel.h"

#include "engine/Log.h"
#include "game/data/tables/TableTemplates.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/frame/time/CountDownTimeManager.h"
#include "game/frame/time/DateTime.h"
#include "game/level/leveldata/GameDataManager.h"
#include "game/level/models/GameModel.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/events/TodayRewardManager.h"
#include "game/meta/events/WinStreakManager.h"
#include "game/meta/shop/ShopManager.h"
#include "game/services/userreport/BlockManager.h"
#include "game/services/userreport/ZorrelDefine.h"
#include "game/services/analytics/SpriteManager.h"
#include "game/ui/screens/UIModel.h"
#include "game/services/ads/GameFeaturesManager.h"
#include "game/level/models/PlayerModel.h"
#include "game/ui/screens/UISignalManager.h"

namespace {

// InitHeart, OnHeartTick and ResetInfiniteHeart all report through here; the seconds are what is
// left of the regeneration period or of the infinite window.
void HeartTick(int hearts, std::int64_t seconds) {
    GameSignalManager::Instance()->CommandSignalManager.HeartTickEvent.Dispatch(hearts, seconds);
}

}  // namespace

// The division drops the fraction, so for a past start the time left is rounded up: 299.7 s gone
// counts as 299 and leaves 301 of 600, and a countdown set from it does not end before the period
// does.
std::int64_t MatchModel::WholeSecondsSince(DateTime start) {
    return (DateTime::Now() - start).Ticks() / TimeSpan::TicksPerSecond;
}

// The level is raised to at least 1 first, so the heart and game data set-up below do not meet a
// level of 0 or less.
void MatchModel::Init() {
    PlayerModel* player = PlayerModel::Instance();
    if (player->Level() <= 0) player->SetLevel(1);
    InitHeart();
    GameDataManager::Instance()->Init();
}

// --- hearts ---

void MatchModel::InitHeart() {
    // A running infinite window takes over the countdown, so no hearts are earned below until it
    // ends and OnHeartTick comes back here.
    if (CheckInfiniteHeart()) {
        IsInfinityHeart = true;
        ResetInfiniteHeart();
        return;
    }
    IsInfinityHeart = false;
    PlayerModel* player = PlayerModel::Instance();
    DateTime start = player->HeartRecoverStartTime();
    int hearts = player->GetItemCnt(GameItem::Heart);
    if (hearts <= MaxRegenHearts - 1) {
        const TimeSpan period(0, 0, HeartDeltaSeconds);
        // Example with 600 s periods: 2 hearts and a start 1500 s ago earn 2 hearts, move the
        // start on by 1200 s and leave 300 s on the countdown. Moving the start by whole periods,
        // not to the present, keeps the part already waited. The loop stops at 5 hearts however
        // long the absence was.
        TimeSpan elapsed = DateTime::Now() - start;
        int earned = 0;
        // A period that ran out exactly is over: a 0 s countdown would come straight back here.
        while (hearts + earned <= MaxRegenHearts - 1 && elapsed >= period) {
            elapsed = TimeSpan(elapsed.Ticks() - period.Ticks());
            start = start + period;
            player->SetHeartRecoverStartTime(start);
            ++earned;
        }
        if (earned >= 1) player->ChangeItemCnt(GameItem::Heart, earned, true);
        hearts = player->GetItemCnt(GameItem::Heart);
    }
    // Read again from the record, since the loop may have moved the start. With full hearts the
    // start can be long past and this value below zero; no countdown is added then.
    const std::int64_t left = HeartDeltaSeconds - WholeSecondsSince(player->HeartRecoverStartTime());
    engine::Log::Warning("InitHeart left time = " + std::to_string(left));
    if (hearts <= MaxRegenHearts - 1) {
        CountDownTimeManager::Instance()->AddEveryDelegateToTimeCalc(HeartKey, static_cast<float>(left),
                                                                     [this](int s) { OnHeartTick(s); });
    }
    HeartTick(hearts, left);
}

void MatchModel::OnHeartTick(int secondsLeft) {
    if (secondsLeft > 0) {
        HeartTick(IsInfinityHeart ? InfiniteHeartCount : PlayerModel::Instance()->GetItemCnt(GameItem::Heart),
                  secondsLeft);
        return;
    }
    // Removal has to come before InitHeart, which may add a new countdown under the same key;
    // removing afterwards would take that one away.
    CountDownTimeManager::Instance()->RemoveFromTimeCalc(HeartKey);
    IsInfinityHeart = false;
    InitHeart();
}

// Not a pure query: an expired window is set to 0 in the record, so CanUseHeart and UseHeart can
// write through it. IsInfinityHeart is left alone here; InitHeart and OnHeartTick reset it.
bool MatchModel::CheckInfiniteHeart() {
    PlayerModel* player = PlayerModel::Instance();
    const std::int64_t window = player->InfiniteHeartTime();
    if (window <= 0 || !player->HasInfiniteHeartStartTime()) return false;
    const TimeSpan elapsed = DateTime::Now() - player->InfiniteHeartStartTime();
    // Compared in ticks, and the exact end counts as expired: a window of 1800 s is over once 1800
    // s have passed.
    if (elapsed.Ticks() >= window * TimeSpan::TicksPerSecond) {
        player->SetInfiniteHeartTime(0);
        return false;
    }
    return true;
}

// Expects a window that is running, as both callers ensure; otherwise the time left would be zero
// or less.
void MatchModel::ResetInfiniteHeart() {
    PlayerModel* player = PlayerModel::Instance();
    const std::int64_t left = player->InfiniteHeartTime() - WholeSecondsSince(player->InfiniteHeartStartTime());
    IsInfinityHeart = true;
    HeartTick(InfiniteHeartCount, left);
    // The regeneration start stays: the window's time counts for the hearts once it ends.
    CountDownTimeManager::Instance()->AddEveryDelegateToTimeCalc(HeartKey, static_cast<float>(left),
                                                                 [this](int s) { OnHeartTick(s); });
}

void MatchModel::AddInfiniteHeart(std::int64_t seconds, bool isReward) {
    PlayerModel* player = PlayerModel::Instance();
    if (CheckInfiniteHeart()) {
        // A daily reward during a window adds nothing; a bought window extends it.
        if (isReward) return;
        // Only the length grows and the start stays: 600 s into a window of 1800 s, adding 3600
        // gives a length of 5400 and 4800 s left.
        player->SetInfiniteHeartTime(player->InfiniteHeartTime() + seconds);
    } else {
        player->SetInfiniteHeartStartTime(DateTime::Now());
        player->SetInfiniteHeartTime(seconds);
    }
    ResetInfiniteHeart();
}

bool MatchModel::IsFreeStart() {
    return !PlayerModel::Instance()->IsHeartOpened() || CheckInfiniteHeart() ||
           (WinStreakManager::Instance() && WinStreakManager::Instance()->IsWinStreaking());
}

// A free start returns true with the count untouched, and false means nothing was spent. Going
// from 6 hearts to 5 starts no period, because 5 is still full; going from 5 to 4 does.
bool MatchModel::UseHeart() {
    if (IsFreeStart()) return true;
    PlayerModel* player = PlayerModel::Instance();
    if (player->GetItemCnt(GameItem::Heart) <= 0) return false;
    player->ChangeItemCnt(GameItem::Heart, -1, true);
    // Leaving the full state starts a fresh period; below that the running one goes on.
    if (player->GetItemCnt(GameItem::Heart) == MaxRegenHearts - 1) {
        // Has to be stored before InitHeart: with an old start, say an hour back, InitHeart would
        // return the spent heart at once.
        player->SetHeartRecoverStartTime(DateTime::Now());
        InitHeart();
    }
    return true;
}

bool MatchModel::CanUseHeart() { return IsFreeStart() || PlayerModel::Instance()->GetItemCnt(GameItem::Heart) > 0; }

// Checks without spending, but a refusal also opens the heart purchase screen, so it is not a
// silent query.
bool MatchModel::CanGotoNextLevel() {
    if (!PlayerModel::Instance()->IsHeartOpened() || CanUseHeart()) return true;
    MetaScreens::Open(UIDefine::Name::BuyProps, {GameItem::Heart});
    return false;
}

// --- level start ---

void MatchModel::HomeGotoNextLevel() {
    // The heart is spent before any screen changes, so a refusal leaves Home open and the game
    // state as it was.
    if (!UseHeart()) {
        MetaScreens::Open(UIDefine::Name::BuyProps, {GameItem::Heart});
        return;
    }
    PlayerModel* player = PlayerModel::Instance();
    GameModel* game = GameModel::Instance();
    SpriteManager::GetSingleton()->SendLevelSelectEvent();
    UISignalManager::Instance()->CloseUISignal.Dispatch(UIDefine::Name::Home);
    game->IsRestart = 0;
    if (!game->CurrentLevelData) player->SetLevel(player->Level());
    game->IsDesktop = false;
    MetaScreens::Open(UIDefine::Name::MainGame);
    GameSignalManager::Instance()->CommandSignalManager.Start3DGameSignal.Dispatch(player->Level());
    player->GuideFinish(GuideID::ClickPlayButton);
}

// --- offers ---

void MatchModel::CheckOpenBuyFullTool(GameItem item) {
    PlayerModel* player = PlayerModel::Instance();
    if (player->Level() < FullToolMinLevel) return;
    // A build without the offer's screen offers nothing.
    if (!UIDefine::IsBuilt(UIDefine::Name::BuyItem)) return;
    if (UIModel::Instance()->OpenedWindowCount > 0) return;
    if (player->GetItemCnt(item) > 0) return;
    // The first row for the item wins and ends the search, so at most one window opens; an item
    // without a row opens nothing.
    for (TableTemplateShopgift* row : TableTemplateShopgift::FullToolList) {
        if (row->ItemType != item) continue;
        MetaScreens::Open(UIDefine::Name::BuyItem, {row});
        return;
    }
}

// An id without a pack opens nothing. The page goes to the screen unchanged; the popup chain
// passes 1 or 2.
void MatchModel::ShowGift(int giftId, int page) {
    if (TableTemplateShopgift* row = TableTemplateShopgift::GiftPack(giftId)) MetaScreens::Open(UIDefine::Name::BuyPack, {row, page});
}

// --- the Home popup chain ---

void MatchModel::StartAutoOpen(bool needPopup) {
    if (!needPopup) return;
    // Both fields are set before the call, since CheckOpenUI returns at once while NeedPopUp is
    // false and asks for the win streak only when its step count becomes 1.
    NeedPopUp = true;
    OpenStep = 0;
    CheckOpenUI();
}

void MatchModel::CheckOpenUI() {
    // An open window only postpones the chain: NeedPopUp stays true, so a later call carries on.
    if (!NeedPopUp || UIModel::Instance()->OpenedWindowCount > 0) return;
    // The daily reward's popup calls back here when it closes.
    if (TodayRewardManager::Instance()->CheckTodayReward()) return;
    // Counted after the daily reward check, so that popup uses up no step. If the streak popup
    // opens, the step goes to 2 and the next pass makes it 3, so the streak is asked once per
    // chain.
    ++OpenStep;
    WinStreakManager* streak = WinStreakManager::Instance();
    if (OpenStep == 1 && streak && streak->OpenTodayWinStreak(true)) {
        ++OpenStep;
        return;
    }
    // The shop not started yet holds the chain armed for the next call.
    ShopManager* shop = ShopManager::Instance();
    if (!shop->HaveInit()) return;

    // Each offer opens only where its screen is part of the build.
    PlayerModel* player = PlayerModel::Instance();
    auto role = player->GameRecordRole();
    // The branches are in order of priority and at most one offer opens. The piggy bank and ad
    // removal flags sit in the player's record, so each of those opens by itself once per record;
    // the piggy bank also needs 300 coins.
    if (!role->PiggyHaveOpened && player->IsPiggyBankOpened() && player->PiggyCoin() >= 300 &&
        UIDefine::IsBuilt(UIDefine::Name::PiggyBank)) {
        MetaScreens::Open(UIDefine::Name::PiggyBank);
        role->PiggyHaveOpened = true;
    } else if (!role->RemoveADHaveOpened && com::velmora::ChannelSDK::GameFeaturesManager::Instance()->CanShowInterstitialAd() &&
               !shop->IsBuyRemoveAD() && UIDefine::IsBuilt(UIDefine::Name::SpecialOffer)) {
        MetaScreens::Open(UIDefine::Name::SpecialOffer);
        role->RemoveADHaveOpened = true;
    } else if (!UIDefine::IsBuilt(UIDefine::Name::BuyPack) || shop->GetSpecialTime() <= 0) {
        // No pack offer in this build, or no period running: its pack would close as it opens.
    } else if (ShowTimes % 2 == 0 && !shop->HaveBuyGift1()) {
        // From 0, the first chain to get here shows pack 1 and the next shows pack 2. On an even
        // count with pack 1 already bought, pack 2 is tried instead.
        ShowGift(shop->ShopGiftID1(), 1);
        ++ShowTimes;
    } else if (!shop->HaveBuyGift2()) {
        ShowGift(shop->ShopGiftID2(), 2);
        ++ShowTimes;
    }
    // Reached even when no offer opened, which ends the chain until it is armed again; the returns
    // above leave it armed.
    NeedPopUp = false;
}

// --- user report ---

std::string MatchModel::UserReportServerUrl = ThirdInnerSdk::ZorrelDefine::RootFromSettings();

// The service root is handed over before BlockManager starts. The shop start at the end matters to
// CheckOpenUI, which keeps its chain waiting until HaveInit is true.
void MatchModel::SeverInit() {
    engine::Log::Warning("Sever Init Called");
    ThirdInnerSdk::ZorrelDefine::SetServerUrl(UserReportServerUrl);
    ThirdInnerSdk::BlockManager::inst()->Init();
    // The user-report client's start starts the shop (once; later calls return at once).
    ShopManager::Instance()->Init();
}
