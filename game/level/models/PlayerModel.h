#pragma once
// The facade over the player's saved record: every part of the game reads and writes the
// level, the item counts, the heart times, the daily counters, the finished tutorial steps,
// the chests and the settings flags through it. It adds what the record does not hold: the
// first-read defaults, counts that never go below 0, the item-change message, the level row,
// the feature gates, the daily resets and the tutorial set. Most setters save at once.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "game/core/Singleton.h"
#include "game/data/save/GameRecord.h"
#include "game/data/save/RoleSetting.h"
#include "game/frame/context/IModelSingleton.h"
#include "game/frame/time/DateTime.h"
#include "game/level/models/ChestType.h"
#include "game/level/models/GameItem.h"
#include "game/level/models/GuideID.h"
#include "game/level/models/ItemReward.h"

class PlayerModel : public Singleton<PlayerModel>, public IModelSingleton {
public:
    // The local save the record lives in.
    static GameRecord* Record();
    std::shared_ptr<RoleSetting> GameRecordRole() const;
    void SaveRole();

    // Plain properties: the record's field; setters save unless noted.
    int PlayLevelTimes() const { return GameRecordRole()->PlayLevelTimes; }
    void SetPlayLevelTimes(int value) { GameRecordRole()->PlayLevelTimes = value; }  // not saved
    int IsRecharge() const { return GameRecordRole()->IsRecharge; }
    void SetIsRecharge(int value);
    std::int64_t InfiniteHeartTime() const { return GameRecordRole()->InfiniteHeartTime; }
    void SetInfiniteHeartTime(std::int64_t seconds);
    std::string CountryCode() const { return GameRecordRole()->CountryCode; }
    void SetCountryCode(const std::string& value);
    int LTVTotalCount() const { return GameRecordRole()->LTVTotalCount; }
    void SetLTVTotalCount(int value);
    bool HaveActivated() const { return GameRecordRole()->HaveActivated; }
    void SetHaveActivated(bool value);
    bool HadLogin() const { return GameRecordRole()->HadLogin; }
    void SetHadLogin(bool value);
    int PiggyCoin() const { return GameRecordRole()->PiggyCoin; }
    void SetPiggyCoin(int value);
    int HaveGotLevelChest() const { return GameRecordRole()->HaveGotLevelChest; }
    void SetHaveGotLevelChest(int value);
    int Star() const { return GameRecordRole()->Star; }
    void SetStar(int value);
    bool MuteSoundEffect() const { return GameRecordRole()->MuteSoundEffect; }
    void SetMuteSoundEffect(bool value);
    bool MuteMusic() const { return GameRecordRole()->MuteMuics; }
    void SetMuteMusic(bool value);
    int RemoteMessageID() const { return GameRecordRole()->RemoteMessageId; }
    void SetRemoteMessageID(int value);
    int RemoteMessageStatus() const { return GameRecordRole()->RemoteMessageStatus; }
    void SetRemoteMessageStatus(int value);
    int RechargeTotal() const { return GameRecordRole()->RechargeTotal; }
    void SetRechargeTotal(int value);
    int TodayAppLaunchCount() const { return GameRecordRole()->todayAppLaunchCount; }
    void SetTodayAppLaunchCount(int value);
    bool PiggyHaveOpened() const { return GameRecordRole()->PiggyHaveOpened; }
    void SetPiggyHaveOpened(bool value) { GameRecordRole()->PiggyHaveOpened = value; }  // not saved
    bool RemoveADHaveOpened() const { return GameRecordRole()->RemoveADHaveOpened; }
    void SetRemoveADHaveOpened(bool value) { GameRecordRole()->RemoveADHaveOpened = value; }  // not saved
    bool HaveShowInterstitialAD() const { return GameRecordRole()->HaveShowInterAD; }
    void SetHaveShowInterstitialAD(bool value) { GameRecordRole()->HaveShowInterAD = value; }  // not saved

    // Time properties; a stored 0 is none.
    DateTime LunchTime();
    // The start of the running heart period; a record without one starts it now with 5 hearts.
    DateTime HeartRecoverStartTime();
    void SetHeartRecoverStartTime(DateTime value);
    // The minimum date-time when none is stored.
    DateTime InfiniteHeartStartTime();
    bool HasInfiniteHeartStartTime() const { return GameRecordRole()->InfiniteHeartStartTime != 0; }
    void SetInfiniteHeartStartTime(DateTime value);
    DateTime NotificationTime();
    void SetNotificationTime(DateTime value);
    DateTime NotificationShortTime();
    void SetNotificationShortTime(DateTime value);
    static DateTime MinDateTime();

    // Gates and derived values.
    bool IsPiggyBankOpened() const { return Level() > 5; }
    bool IsUnlockPiggyCoin() const { return Level() > 5; }
    bool IsSpecialOfferOpened() const { return Level() > 14; }
    bool IsHeartOpened() const { return Level() >= 20; }
    bool IsUnLockTodayFreeGift() const { return Level() > 4; }
    bool IsOpenStarChest() const;
    int BuyPiggyCoin() const { return PiggyCoin() < 600 ? 300 : 600; }
    bool IsGuiding() const { return _isGuiding; }

    // Daily values, keyed by the local date.
    bool HaveGetVideoReward() const;
    void SetHaveGetVideoReward(bool value);
    bool TodayFreeGift();
    void SetTodayFreeGift(bool value);
    int TodayAddCoinFreeCount();
    void SetTodayAddCoinFreeCount(int value);
    double TodayAdTotalRevenue();
    void SetTodayAdTotalRevenue(double value);
    double LTVTotalValue();
    void SetLTVTotalValue(double value);

    // The level; setting it announces it, resets the tries, stores it and selects its row.
    int Level() const { return GameRecordRole()->Level; }
    void SetLevel(int value);

    // Items: counts never below 0; every change is announced with the item as key.
    int GetItemCnt(GameItem type);
    void SetItemCnt(GameItem type, int value, bool isSave);
    void ChangeItemCnt(GameItem type, int value, bool isSave);
    bool HasEnoughItem(GameItem type, int needValue) { return GetItemCnt(type) >= needValue; }
    bool GetHaveUse(GameItem type) const;
    void SetItemHaveUse(GameItem type);

    // Tutorial steps.
    bool HaveGuide(GuideID theid);
    void ShowGuide(GuideID theid, GuideType thetype, const std::string& info, engine::SceneObject* aimobject);
    void GuideFinish(GuideID theid);

    // Chests and rewards.
    std::vector<ItemReward> RandomOpenChestRewards(ChestType chestType);
    void GetOpenChestRewards(const std::vector<ItemReward>& rewards, ChestType chestType);
    void GetRewardList(const std::vector<ItemReward>& rewards, const std::string& source);
    std::vector<ItemReward> RandomRewards(int count);

    // The model callbacks.
    void Init() override;
    void Clear() override {}
    void OnLoadData() override {}
    void OnHumanLoginBefore() override {}
    void OnHumanLogin() override {}
    void OnHumanLoginAfter() override {}
    void AfterEnterHallScene() override {}
    void Tick(float) override {}

    static constexpr std::array<GameItem, 7> randomRewards = {GameItem::Freeze, GameItem::Hint,    GameItem::Clock,
                                                              GameItem::Magnet, GameItem::Undo,    GameItem::Shuffle,
                                                              GameItem::Heart};

    // The local date as "yyyy-MM-dd".
    static std::string TodayKey();

private:
    friend class Singleton<PlayerModel>;
    PlayerModel() = default;

    void BuildGuideSet();

    std::unique_ptr<GameRecord> _ownRecord;
    static bool* BoosterUsedFlag(RoleSetting& role, GameItem type);
    static std::int64_t Stamp(DateTime value);
    static DateTime FromStamp(std::int64_t stamp);

    DateTime _lunchTime, _heartRecoverStartTime, _notificationTime, _notificationShortTime;
    // Finished steps, in the order they were finished; built on first use.
    bool _guideBuilt = false;
    std::vector<GuideID> _guideOrder;
    std::set<GuideID> _guideDic;
    bool _isGuiding = false;
    double _ltvTotalValue = 0;
    double _tempTotlaRevenue = 0;
};
