#pragma once
// How much of a layout the board can show. The board is scaled so that the screen's width holds
// TileWidthsAcross tile widths at the tray (one tile is one grid step of 100 map units on the board
// plane); above the tray, the screen then holds TileRowsDown rows of the board as it is centred.
// The board camera looks straight down, so a tile of a higher layer, nearer the camera, looks larger
// and further from the middle. A layout that needs more stands partly off the screen or under the
// tray, where no tap reaches.
#include <optional>
#include <string>

#include "game/level/leveldata/LevelRecords.h"

namespace board {

inline constexpr float TileWidthsAcross = 8.4f;
inline constexpr float TileRowsDown = 8.0f;
inline constexpr int MapUnitsPerTile = 100;

// The board camera of the level scene (its vertical field of view, in degrees) over the 9 : 16
// game area the window keeps.
inline constexpr double BoardCameraFieldOfView = 30;
inline constexpr double GameAreaAspect = 9.0 / 16.0;
// A layer's height step and a tile's top above its layer, in tile widths (the board's placing:
// 0.27 up and 0.51 across per 100 map units).
inline constexpr double LayerRise = 0.27 / 0.51;
inline constexpr double TileTop = 0.3;

// A layout's outer size in tiles, from the outer edge of its outermost tiles: flat, and as the
// camera sees it, each tile enlarged about the middle by its nearness.
struct LayoutSize {
    float Across = 0;
    float Down = 0;
    float SeenAcross = 0;
    float SeenDown = 0;
};
LayoutSize SizeOf(const MapDataVO& map);

// How much larger a tile at the given height (in tile widths above the tray) looks than one at the tray.
double Nearness(double height);

// Why the layout does not fit the board; nothing when it does.
std::optional<std::string> WhyLayoutDoesNotFit(const MapDataVO& map);

}  // namespace board
