#pragma once
// Proves levels winnable: deals a level as the game does at its first attempt (the game's face
// deal and placement on the engine's Random, seeded) and searches for an order of picks that
// empties the board through the 7-slot tray with the triple rule. The search has a node budget;
// a deal it cannot decide within the budget counts as lost.
#include <cstdint>
#include <span>
#include <vector>

#include "game/level/board/FaceDeal.h"
#include "game/level/board/TileRules.h"
#include "game/level/leveldata/LevelRecords.h"

namespace board {

struct SolveResult {
    bool Won = false;
    bool Decided = true;  // false: the budget ran out first
    std::int64_t Nodes = 0;
    std::vector<int> Picks;  // a winning order of tile indexes, when won
};

// Depth-first search over the picks of the free tiles; a triple is taken out of the tray as soon
// as it forms, and a seventh tile without a triple loses.
SolveResult SolvePicks(std::span<const TileRecord> tiles, std::int64_t nodeBudget);

// What the game reads to build a level.
struct LevelSetup {
    int PlayerLevel = 1;
    int LevelType = 0;    // the "level_integral" row's Type
    int Difficulty = 1;   // the catalogue row's face count
    const MapDataVO* Map = nullptr;
    std::span<const FaceRow> Faces;
};

// The tiles of one deal of the level: faces and places as the board gets them for this seed.
std::vector<TileRecord> DealLevel(const LevelSetup& setup, std::uint32_t seed);

struct LevelCheck {
    int Tiles = 0;
    int Layers = 0;
    int SeedsWon = 0;
    int Seeds = 0;
    std::int64_t Nodes = 0;
};

// Seeds 1 .. `seeds`, each searched within `nodeBudget`.
LevelCheck CheckLevel(const LevelSetup& setup, int seeds, std::int64_t nodeBudget);

}  // namespace board
