#pragma once
// The Match module's model: the hearts and their regeneration on the wall clock, the
// infinite-heart window, the heart gate of a level start, the popups that open by themselves
// on Home, the gift-pack and full-booster offers, and the start of the user-report client. The
// counts and times live in the player record (PlayerModel); this model adds the timing rules,
// the heart countdown and the popup decisions.
#include <cstdint>
#include <string>

#include "game/core/Singleton.h"
#include "game/frame/context/IModelSingleton.h"
#include "game/frame/time/DateTime.h"
#include "game/level/models/GameItem.h"

class MatchModel : public Singleton<MatchModel>, public IModelSingleton {
public:
    static constexpr int MaxRegenHearts = 5;
    static constexpr int InfiniteHeartCount = 10000;  // the heart count of the heart event while infinite
    static constexpr int FullToolMinLevel = 11;

    int HeartDeltaSeconds = 600;
    std::string HeartKey = "HeartKey";
    bool IsInfinityHeart = false;
    bool NeedPopUp = false;
    int OpenStep = 0;
    // Gift offers of the chain in this run; its parity picks the pack.
    static inline int ShowTimes = 0;
    std::string Language;
    // The user-report service root: the setting TILEGAME_USER_REPORT_URL, empty when unset.
    static std::string UserReportServerUrl;

    void Init() override;
    void Clear() override {}
    void OnLoadData() override {}
    void OnHumanLoginBefore() override {}
    void OnHumanLogin() override {}
    void OnHumanLoginAfter() override {}
    void AfterEnterHallScene() override {}
    void Tick(float) override {}

    // Adds the hearts earned since the period start and starts the countdown to the next.
    void InitHeart();
    void OnHeartTick(int secondsLeft);
    // Whether the level may start; spends a heart unless the start is free.
    bool UseHeart();
    bool CanUseHeart();
    bool CanGotoNextLevel();
    // An infinite window runs now; an expired one is cleared.
    bool CheckInfiniteHeart();
    void ResetInfiniteHeart();
    void AddInfiniteHeart(std::int64_t seconds, bool isReward);
    void HomeGotoNextLevel();
    void CheckOpenBuyFullTool(GameItem item);
    void StartAutoOpen(bool needPopup);
    void CheckOpenUI();
    void ShowGift(int giftId, int page);
    void SeverInit();

    static void ResetForTests() { ShowTimes = 0; }

private:
    friend class Singleton<MatchModel>;
    MatchModel() = default;

    // Free of hearts: below the heart level, in an infinite window or a win streak.
    bool IsFreeStart();
    // Whole seconds from a date-time to now.
    static std::int64_t WholeSecondsSince(DateTime start);
};
