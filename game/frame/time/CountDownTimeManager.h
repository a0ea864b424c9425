#pragma once
// Countdowns in whole seconds of real time, each under a text key. Starting one calls its
// delegate at once with the whole seconds of the duration; then, at passes a little more than
// a second apart, with the whole seconds left, down to a value of 0 or less at the pass that
// ends it. Real time is neither scaled nor stopped by a pause of the game.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/EnumRegistry.h"
#include "game/core/GuidGenerator.h"
#include "game/core/Singleton.h"

namespace CountDownTimeDefine {
enum class CountDownType {
    DrawCardZiTank = 0,
    DrawCardHotTankBatch = 1,
    DrawCardHotTankFreeTimes = 2,
    DrawCardRedTankBatch = 3,
    DrawCardRedTankFreeTimes = 4,
    HaoYouRecommendRefreshTimes = 5,
    HumanAutoRecoveryPropTiLi = 6,
    HumanAutoRecoveryPropNaiLi = 7,
    HumanAutoRecoveryPropTiaoZhanCiShu = 8,
    ZhanKuangInfo = 9,
    OtherZhanKuangInfo = 10,
    NoBattleEndTime = 11,
    YouTianBox = 12,
    HallTankMove = 13,
    CenterCityAutoBuildTime = 14,
    XianShiZhuanHuan = 15,
    XianShiShenZhuang = 16,
    WorldMapZhenYingZhanTime = 17,
    WorldMapJunTuanZhanTime = 18,
};
GAME_ENUM(CountDownType, DrawCardZiTank, DrawCardHotTankBatch, DrawCardHotTankFreeTimes, DrawCardRedTankBatch,
          DrawCardRedTankFreeTimes, HaoYouRecommendRefreshTimes, HumanAutoRecoveryPropTiLi, HumanAutoRecoveryPropNaiLi,
          HumanAutoRecoveryPropTiaoZhanCiShu, ZhanKuangInfo, OtherZhanKuangInfo, NoBattleEndTime, YouTianBox,
          HallTankMove, CenterCityAutoBuildTime, XianShiZhuanHuan, XianShiShenZhuang, WorldMapZhenYingZhanTime,
          WorldMapJunTuanZhanTime)
// The member's name; the decimal text for a value that is no member.
std::string ToString(CountDownType type);
}  // namespace CountDownTimeDefine

class CountDownTimeManager : public Singleton<CountDownTimeManager> {
public:
    using TimeCalcIntDelegate = std::function<void(int)>;
    using CountDownType = CountDownTimeDefine::CountDownType;

    class TimeCalc {
    public:
        std::string key;
        bool IsOverTime = true;
        float StartTime = -1;
        float OverTimeDuration = 0;
        int DelegateMode = 1;
        TimeCalcIntDelegate TimeCalcInt_Delegate;

        // Every countdown of the process, in order of creation.
        static std::vector<std::shared_ptr<TimeCalc>> TimeCalcList;
        static bool ContainsKey(const std::string& key) { return GetTimeCalc(key) != nullptr; }
        // The first with the key (exact, case-sensitive); null when none.
        static std::shared_ptr<TimeCalc> GetTimeCalc(const std::string& key);
        // Test-only: an empty list.
        static void ResetForTests() { TimeCalcList.clear(); }
    };

    // Keyless countdowns take their keys from this generator; it must outlive its use here.
    void SetGuidGenerator(GuidGenerator* guidGenerator) { _guidGenerator = guidGenerator; }

    // Replaces a countdown under the same key. The delegate is called at once, also for a
    // duration of 0 or less, which adds nothing and gives false.
    bool AddEveryDelegateToTimeCalc(const std::string& key, float duration, TimeCalcIntDelegate intDelegate = nullptr);
    bool AddEveryDelegateToTimeCalc(CountDownType key, float duration, TimeCalcIntDelegate intDelegate = nullptr);
    // Under a fresh key, which it gives back (empty without a generator).
    std::string AddEveryDelegateToTimeCalc(float duration, TimeCalcIntDelegate intDelegate = nullptr);
    bool RemoveFromTimeCalc(const std::string& key);
    bool RemoveFromTimeCalc(CountDownType key);
    bool IsTimeCalcKeyExist(const std::string& key) const { return TimeCalc::ContainsKey(key); }
    // Real seconds since the start; -1 when missing or stopped. Goes on growing once over.
    float GetCalcTime(const std::string& key) const;
    // Restarts from the full duration.
    void StartCalc(const std::string& key);
    // Keeps the countdown in the list, no longer stepped.
    void StopCalc(const std::string& key);
    // The per-frame step: a pass at most once a second; the delta is not used.
    void Tick(float deltaTimeInSecond);

private:
    float _timeCalcLastTime = 0;
    GuidGenerator* _guidGenerator = nullptr;
};
