#pragma once
// SEAM: types of the screens, sound and localisation code that the tables name but that have
// not landed yet. Each goes to its owner's header when that code is merged; the members and
// values here are the ones the tables rely on.
#include <cstdint>
#include <string>

#include "game/core/EnumRegistry.h"
#include "game/data/language/LanguageType.h"
#include "game/data/remote/BaseTableVO.h"
// The sound groups that the audio table names live with the sound manager.
#include "game/assets/audio/AudioManager.h"

// Screens and popups; the message-box table names one in its third column.
class UIDefine {
public:
    enum class Name : std::int32_t {
        Home = 0, GetBox = 1, Setting = 2, AppRaise = 3, Shop = 4, SpecialOffer = 5, BuyItem = 6, BuyPack = 7,
        RankList = 8, RemoveAD = 9, PiggyBank = 10, GetPiggyBank = 11, GetReward = 12, TodayReward = 13,
        MainGame = 14, OutOfBox = 15, LevelComplete = 16, LevelFailed = 17, Pause = 18, AddPiggyBank = 19,
        ClaimStar = 20, UnlockCard = 21, SelectLanguage = 22, Preload = 23, MatchMessageBox = 24, Guide = 25,
        BuyProps = 26, RemoteMessage = 27, HallMain = 30, LanguageSwitch = 31, SceneLoading = 40, StartLevel = 41, MagicWand = 42,
        TodayWinStreak = 43, TrailerTodayWinStreak = 44, TodayWinStreakHelp = 45,
    };
};
GAME_ENUM(UIDefine::Name, Home, GetBox, Setting, AppRaise, Shop, SpecialOffer, BuyItem, BuyPack, RankList, RemoveAD,
          PiggyBank, GetPiggyBank, GetReward, TodayReward, MainGame, OutOfBox, LevelComplete, LevelFailed, Pause,
          AddPiggyBank, ClaimStar, UnlockCard, SelectLanguage, Preload, MatchMessageBox, Guide, BuyProps,
          RemoteMessage, HallMain, LanguageSwitch, SceneLoading, StartLevel, MagicWand, TodayWinStreak, TrailerTodayWinStreak,
          TodayWinStreakHelp)


