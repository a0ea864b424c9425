#pragma once
// The drawing layers of canvases, renderers and effects. Every UI canvas is named after a member
// and drawn on the platform sorting layer of the same name.
#include <cstdint>

#include "game/core/EnumRegistry.h"

enum class SortingLayerType : std::int32_t {
    Lowest = -100,
    Terrain = -5,
    UILowest = -4,
    UIBackground = -3,
    UIBackgroundPlus1 = -2,
    // Shares -1 with the framework's invalid value: a text that names no member parses to this.
    UIBackgroundPlus2 = -1,
    Default = 0,
    DefaultPlus1 = 1,
    DefaultPlus2 = 2,
    DefaultPlus3 = 3,
    DefaultPlus4 = 4,
    DefaultPlus5 = 5,
    DefaultPlus6 = 6,
    DefaultPlus7 = 7,
    DefaultPlus8 = 8,
    DefaultPlus9 = 9,
    DefaultPlus10 = 10,
    UIForeground = 20,
    UIForegroundPlus1 = 21,
    UIForegroundPlus2 = 22,
    UITop = 30,
    UITopPlus1 = 31,
    UIHighlight = 40,
    Highest = 100,
    Default3D = 101,
    DefaultPlus13D = 102,
};
GAME_ENUM(SortingLayerType, Lowest, Terrain, UILowest, UIBackground, UIBackgroundPlus1, UIBackgroundPlus2, Default,
          DefaultPlus1, DefaultPlus2, DefaultPlus3, DefaultPlus4, DefaultPlus5, DefaultPlus6, DefaultPlus7,
          DefaultPlus8, DefaultPlus9, DefaultPlus10, UIForeground, UIForegroundPlus1, UIForegroundPlus2, UITop,
          UITopPlus1, UIHighlight, Highest, Default3D, DefaultPlus13D)
