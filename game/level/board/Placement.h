#pragma once
// Where the dealt tiles of a level go: the normal placement spreads them at random over the
// layout's places in layer order; the hard placement of big maps on high levels keeps each
// triple within a few layers. Both consume the places of the layout they are given, which is
// built afresh for every level. Draws use the engine's seedable Random.
#include <array>
#include <cstddef>
#include <vector>

#include "game/level/board/TileRules.h"
#include "game/level/leveldata/LevelRecords.h"

namespace board {

// A dealt tile (its position in the deal) on its place.
struct PlacedTile {
    int Tile = 0;
    int Layer = 0;
    std::array<int, 3> Place{};
};

// Whether the hard placement applies: player level above 100, more than 5 layers, and fewer than
// 3 triples per face or per layer.
bool UsesHardPlacement(int playerLevel, int pairCount, int difficulty, std::size_t layerCount);

// Each place, in layer order, takes one of the remaining tiles at random until they run out.
std::vector<PlacedTile> NormalPlacement(const MapDataVO& map, std::size_t tileCount);
// The hard placement over triples of consecutive tiles; raises a difficulty step of 1 to 2.
// Takes the places it uses out of `map`.
std::vector<PlacedTile> HardPlacement(MapDataVO& map, std::size_t tileCount, int& difficultyStep);

// The rule records of a placed deal: ids are deal positions, board order is deal order (the
// order the board takes its tiles from the pool). Tiles without a place are left out.
std::vector<TileRecord> LayTiles(const std::vector<int>& tileFaces, const std::vector<PlacedTile>& placed);

}  // namespace board
