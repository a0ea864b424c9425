#pragma once
// The shop service: the shop part of the player record, the timed free coins, the special-offer
// periods with their two gift packs, the ad-removal flag, and the purchases. A purchase goes to
// the purchase service; its result comes back through StoreCallBackSignal, and a success has
// its goods granted and saved at once, before any reward screen shows them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/core/EnumRegistry.h"
#include "game/core/Singleton.h"
#include "game/data/save/ShopPrefs.h"
#include "game/frame/time/DateTime.h"
#include "game/level/models/ItemReward.h"
#include "platform/context/Signal.h"

class TableTemplateShop;
class TableTemplateShopgift;

// The Type column of a shop row.
enum class ShopType : std::int32_t {
    NONE = 0, BuySpecial = 1, BuySpecialAD = 2, BuyGift = 3, BuyRemoveAD = 4, AdCoin = 5, TimeCoin = 6,
    BuyCoin = 7, PiggyBank = 8, NormalGift = 9,
};
GAME_ENUM(ShopType, NONE, BuySpecial, BuySpecialAD, BuyGift, BuyRemoveAD, AdCoin, TimeCoin, BuyCoin, PiggyBank, NormalGift)

class ShopManager : public SimpleSingleton<ShopManager> {
public:
    static constexpr int SpecialOpenLevel = 15;
    static constexpr int SpecialPeriodHours = 2;
    static constexpr int FirstGiftID1 = 39, FirstGiftID2 = 42;
    static constexpr int TopGiftID1 = 46, TopGiftID2 = 47;

    static ShopManager* Instance() { return GetSingleton(); }

    // The shop record of the player record.
    ShopPrefs* Prefs();
    bool IsBuyRemoveAD();
    void SetIsBuyRemoveAD(bool value);
    bool HaveBuyGift1() { return Prefs()->HaveBuyGift1; }
    bool HaveBuyGift2() { return Prefs()->HaveBuyGift2; }
    int ShopGiftID1() { return Prefs()->ShopGiftID1; }
    int ShopGiftID2() { return Prefs()->ShopGiftID2; }
    bool HaveInit() const { return isInit; }
    static std::int64_t GetNowUtcTimestamp();

    // Once: listens for purchase results, starts the free-coin timer and the special offer.
    void Init();

    void CheckTimeCoin();
    // Restarts the free-coin timer with the row's minutes (the TimeCoin row when none).
    void ResetTimeCoin(TableTemplateShop* row = nullptr);
    // Whole seconds until the free coins; 0 when they wait or no timer runs.
    std::int64_t GetTimeCoin();

    void CheckSpecial();
    int GetNextShopGiftID(int groupid, int currentid);
    // Whole seconds left of the special-offer period; 0 when none runs.
    std::int64_t GetSpecialTime();

    TableTemplateShop* GetConfig(ShopType type);
    TableTemplateShop* GetConfig(int id);
    TableTemplateShop* GetSpecialConfig();
    static std::int64_t GetNowUtcAddTimeTimestamp(float addTime);

    // Purchases: one at a time; a second one while the first is under way is refused.
    TableTemplateShop* Buy(TableTemplateShopgift* gift);
    void Buy(TableTemplateShop* row, TableTemplateShopgift* gift);
    void Buy(ShopType buyType);
    void OnBuyCallback(TableTemplateShop* row, bool ok, bool isclicked);

    // The rewards of a row that was not bought (free coins, a coin video): the row's own list.
    void GetReward(TableTemplateShop* row, bool isclicked);
    // Grants a reward list and saves the player record once after it.
    void AddItems(const std::vector<ItemReward>& rewardList, const std::string& SourceName, int ratio);
    // The bank's coins to the player and the bank emptied, saved at once; the coins paid.
    int PayOutPiggyBank();
    void SendToolReport(GameItem itemtype, int changecount, const std::string& source);
    void OpenBuyRemoveADS(const std::string& source, std::function<void()> callback = nullptr);
    void SavePrefs();

    int BuyGameToolPackOpenTimes = 0;
    int Group1 = 0;
    int Group2 = 0;
    // The gift row of the purchase under way; none for a plain shop row or between purchases.
    TableTemplateShopgift* CurrentGiftConfig = nullptr;
    std::function<void()> RemoveADUICallback;
    // Raised after a successful purchase has been handled.
    context::Signal<TableTemplateShop*, bool> onBuyCompleted;

private:
    friend class SimpleSingleton<ShopManager>;
    ShopManager() = default;

    // A bought row grants at once; `bought` with its gift row.
    void GrantReward(TableTemplateShop* row, bool isclicked, TableTemplateShopgift* gift, bool bought);

    bool isInit = false;
    DateTime timeCoin;
    DateTime specialTime;
};
