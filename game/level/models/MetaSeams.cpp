/*
 * The hooks are static, so one filled by a test would last into the next; this empties them all,
 * and a new hook needs its own line here.
 */
#include "game/level/models/MetaSeams.h"

void MetaSeams::ResetForTests() {
    IsBuyRemoveAD = {};
    OpenBuyRemoveADS = {};
    CheckSpecial = {};
    ShopIsInit = {};
    ShopGiftID1 = {};
    ShopGiftID2 = {};
    HaveBuyGift1 = {};
    HaveBuyGift2 = {};
    SpecialTime = {};
    UserReportPayTotal = {};
    IsWinStreaking = {};
    OpenTodayWinStreak = {};
    CheckWinStreakReset = {};
    AddWinStreak = {};
    ResetWinStreak = {};
    CheckTodayReward = {};
    GameReportInit = {};
    SetServerUrl = {};
    BlockManagerInit = {};
    DoUserReport = {};
}
