/*
 * Two scoped enums with fixed 32-bit values, each handed to GAME_ENUM with its enumerators listed
 * again; an enumerator left out of the second list is not registered.
 */
#pragma once
// Tutorial steps and the kinds of their overlays.
#include <cstdint>

#include "game/core/EnumRegistry.h"

enum class GuideID : std::int32_t {
    Null = 0,
    ClickPlayButton = 1,
    PlayGame = 2,
    ClickLevelChest = 3,
    ClickStarChest = 4,
    // The numbers skip 5, so a step's place in the list is not its value.
    ClickHintTool = 6,
    ClickFreezeTool = 7,
    ClickModeButton = 8,
    ClickStartLevelPlayButton = 9,
};
GAME_ENUM(GuideID, Null, ClickPlayButton, PlayGame, ClickLevelChest, ClickStarChest, ClickHintTool, ClickFreezeTool,
          ClickModeButton, ClickStartLevelPlayButton)

enum class GuideType : std::int32_t {
    Null = 0,
    OnlyHand = 1,
    OnlyText = 2,
    LeftBottomTextHand = 3,
    RightBottomTextHand = 4,
    RightTopText = 5,
};
GAME_ENUM(GuideType, Null, OnlyHand, OnlyText, LeftBottomTextHand, RightBottomTextHand, RightTopText)
