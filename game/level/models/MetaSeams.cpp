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
    UserReportPayTotal = {};
    IsWinStreaking = {};
    OpenTodayWinStreak = {};
    CheckTodayReward = {};
    SendEvent = {};
    SetUserLevelProperty = {};
    GameReportInit = {};
    SetServerUrl = {};
    BlockManagerInit = {};
    NotificationsInit = {};
    GameReportGetDeviceId = {};
}
