/*
 * Gives rows and coded cells of the data tables fixed numbers that code can use by name. Two paths
 * lead from a cell to a member: a reader matches the member's name through the list given to
 * GAME_ENUM, or a row type reads an int and casts it. Both the spelling and the number of a member
 * are therefore part of the table format. An enum and its GAME_ENUM list are separate texts that
 * have to be changed together.
 */
#pragma once
// Enums whose members name table rows or type table columns: a cell holds the member's name.
#include <cstdint>

#include "game/core/EnumRegistry.h"

// Rows of "audio".
enum class AudioId : std::int32_t {
    // The numbers are row ids, not positions: Bgm stands alone at 100000, and the other members
    // run without a gap from 200000 to 200019. TableTemplateModelAudio reads its cells as plain
    // ints and casts them to AudioId, so renumbering a member here would make those cells point at
    // another sound.
    Bgm = 100000, Button = 200000, Close = 200001, Correct = 200002, ItemGet = 200003, GetGold = 200004,
    GetCoin = 200005, GameOver = 200006, PassLevel = 200007, PickUp = 200008, LevelUp = 200009, Success = 200010,
    Merge = 200011, PutDown = 200012, GetBoxOpen = 200013, HardLevel = 200014, Merge2 = 200015, FlyCard = 200016,
    TickTime = 200017, DealObject = 200018, Achievement = 200019,
};
// The macro receives just the names written in this list. A member added to the enum above but not
// here compiles, yet its name is unknown to whatever relies on the list, such as the scene table's
// two background music cells, which are read with an invalid AudioId as fallback.
GAME_ENUM(AudioId, Bgm, Button, Close, Correct, ItemGet, GetGold, GetCoin, GameOver, PassLevel, PickUp, LevelUp,
          Success, Merge, PutDown, GetBoxOpen, HardLevel, Merge2, FlyCard, TickTime, DealObject, Achievement)

// Rows of "scene".
enum class SceneId : std::int32_t { SceneLoader = 1, Login = 2, Hall = 3, PresentationDemo = 90 };
// TableTemplateScene::GetFirstCombatScene casts a row id straight to SceneId, so a variable of
// this type may hold a number that has no member, for example 4. The fixed underlying type makes
// such a value legal, but a switch over SceneId needs a default branch.
GAME_ENUM(SceneId, SceneLoader, Login, Hall, PresentationDemo)

enum class SceneType : std::int32_t { Game = 0, Login = 1, SceneLoader = 2, Hall = 3, Combat = 4 };
// These numbers are not those of SceneId, although names are shared: Login is 1 here and 2 there,
// SceneLoader is 2 here and 1 there. Hall is 3 in both, which can hide a mistaken cast between the
// two, so compare each value only with its own enum.
GAME_ENUM(SceneType, Game, Login, SceneLoader, Hall, Combat)

enum class DayType : std::int32_t { Morning = 0, Noon = 1, Dusk = 2, Night = 3 };
// Used by the scene table, whose reader passes the invalid value of this enum as the fallback.
GAME_ENUM(DayType, Morning, Noon, Dusk, Night)

enum class ItemType : std::int32_t { Coin = 0, RedPacket = 1, Refresh = 2, Tili = 3, Rotate = 4 };
// The kind of a row in the item table. The shop gift rows have a field that is also called
// ItemType, but it holds a GameItem, a different enum, so the numbers must not be carried from one
// to the other.
GAME_ENUM(ItemType, Coin, RedPacket, Refresh, Tili, Rotate)

enum class ShopGiftType : std::int32_t {
    // TableTemplateShopgift casts the number in the cell to this type, so the values must equal
    // the numbers used in the table. With 4 the row is filed in ToolPackList, with 8 in
    // GiftPackList; swapping two values here would file rows in the wrong list without any error.
    // An empty cell becomes -1, which is no member.
    NONE = 0, BuyTool = 1, BuyInfiniteHeart = 2, FullTool = 3, ToolPack = 4, PackHintFreUndoShu = 5,
    PackMagnetClock = 6, PackHeart = 7, GiftPack = 8,
};
// The shop gift reader takes the number and does not go through these names, so a wrong number in
// the table is not caught by this list.
GAME_ENUM(ShopGiftType, NONE, BuyTool, BuyInfiniteHeart, FullTool, ToolPack, PackHintFreUndoShu, PackMagnetClock,
          PackHeart, GiftPack)

// Rows of "sprite", by position in the sprite table's order.
enum class SpriteId : std::int32_t {
    // Values run from 0 to 171 without a gap. Since they are positions, a row put in the middle of
    // the table shifts every later member: one inserted before Game_BG turns 27 into 28 and so on
    // up to the last. Adding at the end leaves the existing numbers alone.
    Event_image_WinningStreak = 0, Event_WSimage_BG = 1, Event_WSimage_Explain01 = 2,
    Event_WSimage_Explain02 = 3, Event_WSimage_Explain03 = 4, Shop_image_Bundle01 = 5,
    Shop_image_Bundle02 = 6, Shop_image_Bundle03 = 7, Shop_image_Bundle04 = 8, Shop_image_Bundle05 = 9,
    Shop_image_NoVideo = 10, Shop_image_POP01 = 11, Shop_image_POP02 = 12, Shop_image_POPsmall_Life01 = 13,
    Shop_image_POPsmall_Life02 = 14, Shop_image_POPsmall_Life03 = 15, Shop_image_POPsmall_NoVideo = 16,
    Shop_image_POPsmall_SpecialPack = 17, Shop_panel_01 = 18, Shop_panel_02 = 19, Shop_panel_03 = 20,
    Shop_panel_04 = 21, Shop_panel_POPsmallBack = 22, bgrepeat = 23, OpenChest_image_Star01 = 24,
    OpenChest_image_Star02 = 25, OpenChest_image_TitleBack = 26, Game_BG = 27, Game_image_Freeze = 28,
    // Position follows the table and not the suffix: Game_panel_04 is 33, directly after
    // Game_panel_02 at 32. Never compute a member by adding a suffix number to the first one of
    // its family.
    Game_image_ProgressBar = 29, Game_image_ProgressBarBack = 30, Game_panel_01 = 31, Game_panel_02 = 32,
    Game_panel_04 = 33, hand = 34, Normal_image_GuideBback01 = 35, Normal_image_GuideBback02 = 36,
    OpenChest_image_Box1 = 37, Home_event = 38, Home_gift_sale = 39, Home_image_ChestBack01 = 40,
    Home_image_ChestBack02 = 41, Home_image_LevelChest = 42, Home_image_ProgressBar01 = 43,
    // Families are also split up. Normal_bt_Big05 is 49 while Normal_bt_Big01 to Normal_bt_Big04
    // are 84 to 87, so a range check from Big01 to Big05 would not work.
    Home_image_ProgressBar02 = 44, Home_image_ProgressBarBack = 45, Home_image_StarChest = 46,
    Home_panel_01 = 47, Home_panel_02 = 48, Normal_bt_Big05 = 49, Normal_image_BGshadow = 50,
    OpenChest_image_ProgressBar = 51, Game_bt_NoVideo = 52, Home_image_Play = 53, Icon_80_Stopwatch = 54,
    Icon_140_Email01 = 55, Icon_140_Email02 = 56, Icon_140_FreeGift = 57, Icon_140_Freeze = 58,
    Icon_140_GiftChest = 59, Icon_140_Gold = 60, Icon_140_Heart = 61, Icon_140_Heart8 = 62,
    Icon_140_Lock = 63, Icon_140_NoVideo = 64, Icon_140_PiggyBank = 65, Icon_140_Prompt = 66,
    Icon_140_Prompt01 = 67, Icon_140_Prompt_dark = 68, Icon_140_Shuffle = 69, Icon_140_Stopwatch = 70,
    Icon_140_Undo = 71, Icon_140_Undo_Dark = 72, Normal_bt_Mid_NoVideo01 = 73, Normal_image_Dold = 74,
    Normal_image_Star = 75, Event_MWicon_MagicWand = 76, Event_MWicon_MagicWand01 = 77,
    Event_MWicon_WinningStreak = 78, Event_MWimage_MagicWand01 = 79, Event_MWimage_MagicWand02 = 80,
    Event_MWimage_MagicWand03 = 81, Event_MWimage_ProgressBarBack = 82, Normal_bt_Explain = 83,
    Normal_bt_Big01 = 84, Normal_bt_Big02 = 85, Normal_bt_Big03 = 86, Normal_bt_Big04 = 87,
    Normal_bt_buy = 88, Normal_bt_Close = 89, Normal_bt_Mid01 = 90, Normal_bt_Mid_Music = 91,
    Normal_bt_Mid_Music01 = 92, Normal_bt_Mid_NoVideo = 93, Normal_bt_Mid_RankingList = 94,
    Normal_bt_Mid_Shake = 95, Normal_bt_Mid_Shake01 = 96, Normal_bt_Mid_Supermarket = 97,
    Normal_bt_Setting = 98, Normal_bt_Suspended = 99, Normal_image_BackLight = 100, Normal_image_Home = 101,
    Normal_image_Label01 = 102, Normal_image_Next = 103, Normal_image_ProgressBar = 104,
    Normal_image_ProgressBarBack = 105, Normal_image_RedPointBack = 106, Normal_image_Refresh = 107,
    Normal_image_Video = 108, Normal_panel_01 = 109, OpenChest_image_Arrow = 110,
    // The spelling is data as well as code. A cell that names this sprite has to hold
    // OpenChest_image_PiggtBank01 letter for letter, so renaming a member means changing the table
    // in the same step.
    OpenChest_image_GiftChest = 111, OpenChest_image_LevelChest = 112, OpenChest_image_PiggtBank01 = 113,
    OpenChest_image_Piggy = 114, OpenChest_image_ProgressBar2 = 115, OpenChest_image_ProgressBarBack = 116,
    OpenChest_image_ProgressBarBack2 = 117, OpenChest_image_Sign = 118, OpenChest_image_Star = 119,
    OpenChest_image_StarChest = 120, OpenChest_panel_01 = 121, OpenChest_panel_01a = 122,
    OpenChest_panel_02 = 123, OpenChest_panel_02a = 124, OpenChest_image_Label01 = 125, Shop_bt_01 = 126,
    Shop_bt_02 = 127, Shop_image_GoldCion01 = 128, Shop_image_Label01 = 129, Shop_image_NumberBack = 130,
    // A suffix letter makes a different sprite far from its namesake: Shop_panel_01 is 18 and
    // Shop_panel_01a is 132.
    Shop_image_Video = 131, Shop_panel_01a = 132, Shop_panel_01b = 133, Shop_panel_02a = 134,
    Shop_panel_02b = 135, Shop_panel_03a = 136, Shop_panel_03b = 137, Shop_panel_04a = 138,
    Shop_panel_04b = 139, Shop_panel_05 = 140, Shop_panel_05a = 141, Shop_panel_IconBack = 142,
    Shop_panel_Normal = 143, Shop_panel_Normal_A01 = 144, Shop_panel_Normal_B = 145,
    Shop_panel_Normala = 146, Shop_panel_OldPriceBack = 147, Shop_panel_SP01_A01 = 148,
    Shop_panel_SP01_A03 = 149, Shop_panel_SP01_B01 = 150, Shop_panel_SP01_B03 = 151, Shop_panel_SP02 = 152,
    Event_image_Arrow01 = 153, Event_image_Arrow02 = 154, Event_WSimage_Box01A = 155,
    Event_WSimage_Box01B = 156, Event_WSimage_Box02A = 157, Event_WSimage_Box02B = 158,
    Event_WSimage_Box03A = 159, Event_WSimage_Box03B = 160, Event_WSimage_Box04A = 161,
    Event_WSimage_Box04B = 162, Event_WSimage_BoxBack = 163, Event_WSimage_BoxBack01a = 164,
    Event_WSimage_BoxBack01b = 165, Event_WSimage_BoxBack02a = 166, Event_WSimage_BoxBack02b = 167,
    Event_WSimage_MagicWandPB = 168, Event_WSimage_MagicWandPBBack = 169, Event_WSimage_Mask = 170,
    Event_WSimage_TXTback = 171,
};
// Holds the same names in the same order as the enum, which makes the two lists easy to compare.
// The seven-day table reads its Icon cell as a SpriteId with the invalid value as fallback, so a
// name left out here matters there.
GAME_ENUM(SpriteId,
         Event_image_WinningStreak, Event_WSimage_BG, Event_WSimage_Explain01, Event_WSimage_Explain02,
         Event_WSimage_Explain03, Shop_image_Bundle01, Shop_image_Bundle02, Shop_image_Bundle03,
         Shop_image_Bundle04, Shop_image_Bundle05, Shop_image_NoVideo, Shop_image_POP01, Shop_image_POP02,
         Shop_image_POPsmall_Life01, Shop_image_POPsmall_Life02, Shop_image_POPsmall_Life03,
         Shop_image_POPsmall_NoVideo, Shop_image_POPsmall_SpecialPack, Shop_panel_01, Shop_panel_02,
         Shop_panel_03, Shop_panel_04, Shop_panel_POPsmallBack, bgrepeat, OpenChest_image_Star01,
         OpenChest_image_Star02, OpenChest_image_TitleBack, Game_BG, Game_image_Freeze,
         Game_image_ProgressBar, Game_image_ProgressBarBack, Game_panel_01, Game_panel_02, Game_panel_04,
         hand, Normal_image_GuideBback01, Normal_image_GuideBback02, OpenChest_image_Box1, Home_event,
         Home_gift_sale, Home_image_ChestBack01, Home_image_ChestBack02, Home_image_LevelChest,
         Home_image_ProgressBar01, Home_image_ProgressBar02, Home_image_ProgressBarBack,
         Home_image_StarChest, Home_panel_01, Home_panel_02, Normal_bt_Big05, Normal_image_BGshadow,
         OpenChest_image_ProgressBar, Game_bt_NoVideo, Home_image_Play, Icon_80_Stopwatch, Icon_140_Email01,
         Icon_140_Email02, Icon_140_FreeGift, Icon_140_Freeze, Icon_140_GiftChest, Icon_140_Gold,
         Icon_140_Heart, Icon_140_Heart8, Icon_140_Lock, Icon_140_NoVideo, Icon_140_PiggyBank,
         Icon_140_Prompt, Icon_140_Prompt01, Icon_140_Prompt_dark, Icon_140_Shuffle, Icon_140_Stopwatch,
         Icon_140_Undo, Icon_140_Undo_Dark, Normal_bt_Mid_NoVideo01, Normal_image_Dold, Normal_image_Star,
         Event_MWicon_MagicWand, Event_MWicon_MagicWand01, Event_MWicon_WinningStreak,
         Event_MWimage_MagicWand01, Event_MWimage_MagicWand02, Event_MWimage_MagicWand03,
         Event_MWimage_ProgressBarBack, Normal_bt_Explain, Normal_bt_Big01, Normal_bt_Big02, Normal_bt_Big03,
         Normal_bt_Big04, Normal_bt_buy, Normal_bt_Close, Normal_bt_Mid01, Normal_bt_Mid_Music,
         Normal_bt_Mid_Music01, Normal_bt_Mid_NoVideo, Normal_bt_Mid_RankingList, Normal_bt_Mid_Shake,
         Normal_bt_Mid_Shake01, Normal_bt_Mid_Supermarket, Normal_bt_Setting, Normal_bt_Suspended,
         Normal_image_BackLight, Normal_image_Home, Normal_image_Label01, Normal_image_Next,
         Normal_image_ProgressBar, Normal_image_ProgressBarBack, Normal_image_RedPointBack,
         Normal_image_Refresh, Normal_image_Video, Normal_panel_01, OpenChest_image_Arrow,
         OpenChest_image_GiftChest, OpenChest_image_LevelChest, OpenChest_image_PiggtBank01,
         OpenChest_image_Piggy, OpenChest_image_ProgressBar2, OpenChest_image_ProgressBarBack,
         OpenChest_image_ProgressBarBack2, OpenChest_image_Sign, OpenChest_image_Star,
         OpenChest_image_StarChest, OpenChest_panel_01, OpenChest_panel_01a, OpenChest_panel_02,
         OpenChest_panel_02a, OpenChest_image_Label01, Shop_bt_01, Shop_bt_02, Shop_image_GoldCion01,
         Shop_image_Label01, Shop_image_NumberBack, Shop_image_Video, Shop_panel_01a, Shop_panel_01b,
         Shop_panel_02a, Shop_panel_02b, Shop_panel_03a, Shop_panel_03b, Shop_panel_04a, Shop_panel_04b,
         Shop_panel_05, Shop_panel_05a, Shop_panel_IconBack, Shop_panel_Normal, Shop_panel_Normal_A01,
         Shop_panel_Normal_B, Shop_panel_Normala, Shop_panel_OldPriceBack, Shop_panel_SP01_A01,
         Shop_panel_SP01_A03, Shop_panel_SP01_B01, Shop_panel_SP01_B03, Shop_panel_SP02, Event_image_Arrow01,
         Event_image_Arrow02, Event_WSimage_Box01A, Event_WSimage_Box01B, Event_WSimage_Box02A,
         Event_WSimage_Box02B, Event_WSimage_Box03A, Event_WSimage_Box03B, Event_WSimage_Box04A,
         Event_WSimage_Box04B, Event_WSimage_BoxBack, Event_WSimage_BoxBack01a, Event_WSimage_BoxBack01b,
         Event_WSimage_BoxBack02a, Event_WSimage_BoxBack02b, Event_WSimage_MagicWandPB,
         Event_WSimage_MagicWandPBBack, Event_WSimage_Mask, Event_WSimage_TXTback)
