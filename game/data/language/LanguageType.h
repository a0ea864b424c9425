/*
 * Fixes the numbers by which code addresses the language table. LanguageManager hands the current
 * LanguageType to a language row to get its text, and casts a LanguageId to int to find that row.
 * Both sets of numbers therefore have to agree with the table's data, and changing one here
 * without the table selects another text or none. Each enum is followed by a GAME_ENUM list that
 * repeats its members by name.
 */
#pragma once
// The UI languages, in the column order of the language table, and the text ids that code
// names (the language table's row ids).
#include <cstdint>

#include "game/core/EnumRegistry.h"

// The values run from 0 to 14 without a gap, which matches LanguageTypeCount = 15 in
// LanguageManager. A new language also needs that count raised, a name in LanguageTypeOf and an
// entry in the list below.
enum class LanguageType : std::int32_t {
    // Zero is SimplifiedChinese, while LanguageManager starts with and falls back to English, so a
    // zero-initialised value is not the default language.
    SimplifiedChinese = 0, TraditionalChinese = 1, English = 2, Japanese = 3, XiBanYa = 4, BaXi = 5, HanGuo = 6,
    YinNi = 7, Russian = 8, Thai = 9, Malay = 10, Yuenan = 11, Turkish = 12, France = 13, German = 14,
};
GAME_ENUM(LanguageType, SimplifiedChinese, TraditionalChinese, English, Japanese, XiBanYa, BaXi, HanGuo, YinNi,
          Russian, Thai, Malay, Yuenan, Turkish, France, German)

// HardLevel shares its row with AddCoinFreeNotCount.
enum class LanguageId : std::int32_t {
    // The ids have gaps and are not declared in ascending order throughout, so a loop over a
    // number range would meet ids without a member. No member is 0 or -1.
    LEVEL = 100, Open = 202, HaveClaimed = 207,
    HaveBought = 208, Claim = 300, SPECIAL_OFFER = 302,
    MASTER_BUNDLE = 303, REMOVE_ADS = 306, FREE_GET = 308,
    // The number in a PiggyBankTip name is not its row: PiggyBankTip300 is row 351, while row 300
    // is Claim.
    BuyFailed = 310, SALE = 318, PiggyBankTip300 = 351,
    PiggyBankTip600 = 352, Full = 354, StartGame = 500,
    OutOfBox = 507, TimeIsUp = 508, Add60Seconds = 509,
    CleanBoxex = 510, NotEnoughCoins = 517, ClaimAtLevel = 518,
    ClaimAtStar = 519, VideoNotReady = 520, NetworkFailTryAgain = 521,
    NetworkFailure = 522, AddCoinFreeNotCount = 523, Max = 528,
    LevelCompleteTitle = 540, NextLevel = 541, GoHome = 542, RewardAtHome = 543, UnlockProgressInfo = 544,
    LevelFailedTitle = 545, TryAgain = 546, TryAgainInfo = 547, PauseTitle = 548, PauseInfo = 549,
    Resume = 550, Restart = 551, ContinueForCoins = 552, ContinueForVideo = 553, GiveUp = 554, LoseStarsAlert = 555,
    FreeCoinsForVideo = 556,
    StarsEarnedTitle = 580, NewTilesTitle = 581, MagicWandTitle = 582, MagicWandInfo = 583,
    ShopTitle = 595, RemoveAdsInfo = 596,
    GuideInfoGame = 600, GuideInfoMode = 601, GuideInfoHint = 602,
    // From here to GetHeartInfo each text is followed by its Info text on the next id, such as
    // Undo 628 and UndoInfo 629.
    GuideInfoFreeze = 603, GuideInfoShop = 604, Hint = 620,
    HintInfo = 621, Frozen = 622, FrozenInfo = 623,
    Magnet = 624, MagnetInfo = 625, Clock = 626,
    ClockInfo = 627, Undo = 628, UndoInfo = 629,
    Shuffle = 630, ShuffleInfo = 631, GetHeartTitle = 632,
    // HardLevel and AddCoinFreeNotCount compare equal and give the same text, and a switch cannot
    // have a case for both.
    GetHeartInfo = 633, HardLevel = 523, NotificationTitle1 = 651,
    NotificationTitle2 = 652, NotificationTitle3 = 653, NotificationTitle4 = 654,
    // Each notification's info id is its title id plus 5: NotificationTitle3 is 653 and
    // NotificationInfo3 is 658. Renumbering one half alone would break that step.
    NotificationTitle5 = 655, NotificationInfo1 = 656, NotificationInfo2 = 657,
    NotificationInfo3 = 658, NotificationInfo4 = 659, NotificationInfo5 = 660,
    // These eight ids run from 40001 to 40008; the members after them go back to the 700s.
    SelectLanguageTitle = 40001, Confirm = 40002, Loading = 40003, RateTitle = 40004, RateInfo = 40005,
    RateNow = 40006, RateLater = 40007, RankListTitle = 40008,
    WinStreakTitle = 700, WinStreakInfo = 701, WinStreakTrailerInfo = 702, HowToPlay = 703, WinStreakHelpInfo = 704,
    ChestTitle = 705, RewardTitle = 706, SettingTitle = 707, Music = 708, SoundEffects = 709, Vibration = 710,
    Language = 711, Support = 712,
    TodayRewardTitle = 720,
};
// Names only, no numbers: a new row id is changed in the enum alone, while an added or renamed
// member has to be entered here too. HardLevel and AddCoinFreeNotCount are both listed although
// they share 523.
GAME_ENUM(LanguageId, LEVEL, Open, HaveClaimed, HaveBought, Claim, SPECIAL_OFFER, MASTER_BUNDLE, REMOVE_ADS, FREE_GET,
          BuyFailed, SALE, PiggyBankTip300, PiggyBankTip600, Full, StartGame, OutOfBox, TimeIsUp, Add60Seconds,
          CleanBoxex, NotEnoughCoins, ClaimAtLevel, ClaimAtStar, VideoNotReady, NetworkFailTryAgain, NetworkFailure,
          AddCoinFreeNotCount, Max, LevelCompleteTitle, NextLevel, GoHome, RewardAtHome, UnlockProgressInfo,
          LevelFailedTitle, TryAgain, TryAgainInfo, PauseTitle, PauseInfo, Resume, Restart, ContinueForCoins,
          ContinueForVideo, GiveUp, LoseStarsAlert, FreeCoinsForVideo, StarsEarnedTitle, NewTilesTitle, MagicWandTitle,
          MagicWandInfo, ShopTitle, RemoveAdsInfo, GuideInfoGame, GuideInfoMode, GuideInfoHint, GuideInfoFreeze, GuideInfoShop,
          Hint, HintInfo, Frozen, FrozenInfo, Magnet, MagnetInfo, Clock, ClockInfo, Undo, UndoInfo, Shuffle,
          ShuffleInfo, GetHeartTitle, GetHeartInfo, HardLevel, NotificationTitle1, NotificationTitle2,
          NotificationTitle3, NotificationTitle4, NotificationTitle5, NotificationInfo1, NotificationInfo2,
          NotificationInfo3, NotificationInfo4, NotificationInfo5,
          SelectLanguageTitle, Confirm, Loading, RateTitle, RateInfo, RateNow, RateLater, RankListTitle,
          WinStreakTitle, WinStreakInfo, WinStreakTrailerInfo, HowToPlay, WinStreakHelpInfo, ChestTitle, RewardTitle,
          SettingTitle, Music, SoundEffects, Vibration, Language, Support,
          TodayRewardTitle)
