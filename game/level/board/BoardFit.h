#pragma once
// How much of a layout the board can show. The board is scaled so that the screen's width holds
// TileWidthsAcross tile widths (one tile is one grid step of 100 map units on the board plane);
// above the tray, the screen then holds TileRowsDown rows of the board as it is centred. A layout
// that needs more stands partly off the screen or under the tray, where no tap reaches.
#include <optional>
#include <string>

#include "game/level/leveldata/LevelRecords.h"

namespace board {

inline constexpr float TileWidthsAcross = 8.4f;
inline constexpr float TileRowsDown = 8.0f;
inline constexpr int MapUnitsPerTile = 100;

// A layout's outer size in tiles, from the outer edge of its outermost tiles.
struct LayoutSize {
    float Across = 0;
    float Down = 0;
};
LayoutSize SizeOf(const MapDataVO& map);

// Why the layout does not fit the board; nothing when it does.
std::optional<std::string> WhyLayoutDoesNotFit(const MapDataVO& map);

}  // namespace board
