/*
 * Holds one player's saved progress as plain fields whose initializers describe a fresh save, and
 * ties each field to its stored name in JsonFields. The initializers matter beyond a new game,
 * since RecordRanges::ResetOutOfRange goes back to them when a stored number is out of range. The
 * shop state is a nested record with its own field table, reached through a shared pointer. No
 * method here checks or changes a value, so the code that loads and writes the save has to keep
 * the ranges.
 */
#pragma once
// The player save: progress, boosters, daily states and the shop. Points in time are
// milliseconds of SystemTimeManager::ConvertDateTimeToUTC, 0 for none.
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "engine/JsonRecord.h"
#include "game/data/JsonData.h"
#include "game/data/save/ShopPrefs.h"

class RoleSetting : public JsonData {
public:
    // Starts at 1 because a saved level runs from 1 to RecordRanges::MaxLevel (1000000). With 0
    // here a fresh save would itself be out of range, and a reset would put back a number that
    // needs a reset.
    int Level = 1;
    int PlayLevelTimes = 0;
    // The counts start at 0, the lowest count a save may hold, so code that spends from one must
    // check the stock before it subtracts.
    int PiggyCoin = 0;
    int GoldCoin = 0;
    int Star = 0;
    int Hint = 0;
    int Freeze = 0;
    int Undo = 0;
    int Shuffle = 0;
    int Heart = 0;
    bool HaveUseCoin = false;
    bool HaveUseHint = false;
    bool HaveUseFreeze = false;
    bool HaveUseUndo = false;
    bool HaveUseShuffle = false;
    bool HaveShowInterAD = false;
    // An int in spite of its name, so it can hold more than yes and no. Turning it into a bool
    // would make the number in an existing save a value of the wrong kind for this field.
    int HaveGotLevelChest = 0;
    // The spelling is repeated in the stored name below; correcting it there would cut the field
    // off from the value in existing saves.
    bool MuteMuics = false;
    bool MuteSoundEffect = false;
    bool IsShake = false;
    // Created with the record, so a fresh save can read its shop without a null check. Copying a
    // RoleSetting copies the pointer only: both copies then change the same ShopPrefs, and an
    // independent copy needs a new one.
    std::shared_ptr<ShopPrefs> shop = std::make_shared<ShopPrefs>();
    std::string DailyVideoReward;
    bool HadLogin = false;
    // One of two flags that start true, with HaveNoActionUser; a blanket reset of the flags to
    // false would not give a fresh save.
    bool isFirstInstall = true;
    // This and the other "today" times are text, unlike the millisecond stamps further down, so
    // they cannot be compared with those without a conversion.
    std::string todayAppLaunchTime;
    int todayAppLaunchCount = 0;
    int todayAddCoinFreeCount = 0;
    std::string todayAddCoinFreeTime;
    bool HaveNoActionUser = true;
    bool HaveActivated = false;
    std::string UserChanner;
    std::string UserToken;
    std::string UserGaid;
    std::string todayFreeGiftTime;
    bool todayFreeGift = false;
    std::string todayAdTime;
    // A total kept as text: it has to be parsed before something is added, since + on strings
    // joins them ("1" + "2" gives "12"). LTVTotalValue is kept the same way.
    std::string todayAdRevenueTotal;
    // Millisecond stamps need 64 bits: a 32-bit int ends at 2147483647 ms, less than 25 days after
    // the start of 1970.
    std::int64_t LunchTime = 0;
    std::int64_t NotificationTime = 0;
    std::int64_t NotificationShortTime = 0;
    std::string LTVTotalValue;
    int LTVTotalCount = 0;
    std::string CountryCode;
    std::string GuideInfo;
    int RemoteMessageId = 0;
    int RemoteMessageStatus = 0;
    // Stored as a number although it reads like a flag; compare it as an int and keep the type, as
    // with HaveGotLevelChest.
    int IsRecharge = 0;
    int RechargeTotal = 0;
    std::int64_t HeartRecoverStartTime = 0;
    std::int64_t InfiniteHeartStartTime = 0;
    std::int64_t InfiniteHeartTime = 0;
    std::string todayRewardTime;
    // Starts at -1, not 0, so a stored 0 stays distinct from the value of a fresh save.
    int todayRewardH = -1;
    std::string todayRewardIds;
    bool PiggyHaveOpened = false;
    bool RemoveADHaveOpened = false;
    bool AttributionActived = false;
    std::string Language;
    bool HaveSetLang = false;

    // Pairs each stored name with a pointer to its member, which lets generic record code reach
    // the fields without knowing this class. A new member is not part of the record until it has
    // an entry here.
    static auto JsonFields() {
        using engine::JsonField;
        // The strings are the keys of existing saves and the member names can change without them:
        // rename a member freely, but leave its key. Each pair is matched by hand, and two swapped
        // members of the same type would still compile.
        return std::make_tuple(JsonField("Level", &RoleSetting::Level),
                               JsonField("PlayLevelTimes", &RoleSetting::PlayLevelTimes),
                               JsonField("PiggyCoin", &RoleSetting::PiggyCoin),
                               JsonField("GoldCoin", &RoleSetting::GoldCoin),
                               JsonField("Star", &RoleSetting::Star),
                               JsonField("Hint", &RoleSetting::Hint),
                               JsonField("Freeze", &RoleSetting::Freeze),
                               JsonField("Undo", &RoleSetting::Undo),
                               JsonField("Shuffle", &RoleSetting::Shuffle),
                               JsonField("Heart", &RoleSetting::Heart),
                               JsonField("HaveUseCoin", &RoleSetting::HaveUseCoin),
                               JsonField("HaveUseHint", &RoleSetting::HaveUseHint),
                               JsonField("HaveUseFreeze", &RoleSetting::HaveUseFreeze),
                               JsonField("HaveUseUndo", &RoleSetting::HaveUseUndo),
                               JsonField("HaveUseShuffle", &RoleSetting::HaveUseShuffle),
                               JsonField("HaveShowInterAD", &RoleSetting::HaveShowInterAD),
                               JsonField("HaveGotLevelChest", &RoleSetting::HaveGotLevelChest),
                               JsonField("MuteMuics", &RoleSetting::MuteMuics),
                               JsonField("MuteSoundEffect", &RoleSetting::MuteSoundEffect),
                               JsonField("IsShake", &RoleSetting::IsShake),
                               JsonField("shop", &RoleSetting::shop),
                               JsonField("DailyVideoReward", &RoleSetting::DailyVideoReward),
                               JsonField("HadLogin", &RoleSetting::HadLogin),
                               JsonField("isFirstInstall", &RoleSetting::isFirstInstall),
                               JsonField("todayAppLaunchTime", &RoleSetting::todayAppLaunchTime),
                               JsonField("todayAppLaunchCount", &RoleSetting::todayAppLaunchCount),
                               JsonField("todayAddCoinFreeCount", &RoleSetting::todayAddCoinFreeCount),
                               JsonField("todayAddCoinFreeTime", &RoleSetting::todayAddCoinFreeTime),
                               JsonField("HaveNoActionUser", &RoleSetting::HaveNoActionUser),
                               JsonField("HaveActivated", &RoleSetting::HaveActivated),
                               JsonField("UserChanner", &RoleSetting::UserChanner),
                               JsonField("UserToken", &RoleSetting::UserToken),
                               JsonField("UserGaid", &RoleSetting::UserGaid),
                               JsonField("todayFreeGiftTime", &RoleSetting::todayFreeGiftTime),
                               JsonField("todayFreeGift", &RoleSetting::todayFreeGift),
                               JsonField("todayAdTime", &RoleSetting::todayAdTime),
                               JsonField("todayAdRevenueTotal", &RoleSetting::todayAdRevenueTotal),
                               JsonField("LunchTime", &RoleSetting::LunchTime),
                               JsonField("NotificationTime", &RoleSetting::NotificationTime),
                               JsonField("NotificationShortTime", &RoleSetting::NotificationShortTime),
                               JsonField("LTVTotalValue", &RoleSetting::LTVTotalValue),
                               JsonField("LTVTotalCount", &RoleSetting::LTVTotalCount),
                               JsonField("CountryCode", &RoleSetting::CountryCode),
                               JsonField("GuideInfo", &RoleSetting::GuideInfo),
                               JsonField("RemoteMessageId", &RoleSetting::RemoteMessageId),
                               JsonField("RemoteMessageStatus", &RoleSetting::RemoteMessageStatus),
                               JsonField("IsRecharge", &RoleSetting::IsRecharge),
                               JsonField("RechargeTotal", &RoleSetting::RechargeTotal),
                               JsonField("HeartRecoverStartTime", &RoleSetting::HeartRecoverStartTime),
                               JsonField("InfiniteHeartStartTime", &RoleSetting::InfiniteHeartStartTime),
                               JsonField("InfiniteHeartTime", &RoleSetting::InfiniteHeartTime),
                               JsonField("todayRewardTime", &RoleSetting::todayRewardTime),
                               JsonField("todayRewardH", &RoleSetting::todayRewardH),
                               JsonField("todayRewardIds", &RoleSetting::todayRewardIds),
                               JsonField("PiggyHaveOpened", &RoleSetting::PiggyHaveOpened),
                               JsonField("RemoveADHaveOpened", &RoleSetting::RemoveADHaveOpened),
                               JsonField("AttributionActived", &RoleSetting::AttributionActived),
                               JsonField("Language", &RoleSetting::Language),
                               JsonField("HaveSetLang", &RoleSetting::HaveSetLang));
    }
};
