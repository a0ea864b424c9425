#pragma once
// The rules of play that need no scene: which tile covers which, where a picked tile goes in
// the tray, when three equal tiles leave it, when a full tray loses, and the hint search.
// The board component and the level tool's solver both call these, so what the data build
// proves winnable is what the game plays.
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace board {

// One tile as the rules see it. Board order is the order of a tile list.
struct TileRecord {
    int Id = 0;        // stable within a level
    int Face = 0;      // "Mahjong" table id
    int Layer = 0;     // layer index, 0 at the bottom
    int IndexX = 0;    // blocking grid position: map x / 10
    int IndexY = 0;    // blocking grid position: map z / 10
    bool IsPicked = false;   // in the tray or on its way out of it
    bool CanPicked = true;   // free
};

inline constexpr int TraySlots = 7;

// The blocking grid position of a map coordinate: truncated to a whole number, then / 10.
int GridIndex(float mapCoordinate);

// Whether `upper` covers the probe (px, py): within 4 grid steps on both axes, exclusive.
bool CoversProbe(const TileRecord& upper, int px, int py);
// Whether `upper` would block `tile` while not picked: a strictly higher layer that covers one
// of the nine probes at -5, 0, +5 around the tile.
bool Blocks(const TileRecord& upper, const TileRecord& tile);
// The tiles of a board bucketed by blocking-grid cell: the tiles that can block a tile are
// found by a few lookups around it instead of a walk over the whole board.
class TileIndex {
public:
    explicit TileIndex(std::span<const TileRecord> tiles);
    // The indexes of every tile whose place is within reach of `tile`'s probes (a superset of
    // its blockers, `tile` itself included when it is on the board), in board order.
    std::vector<int> Near(const TileRecord& tile) const;

private:
    static std::int64_t Key(int cellX, int cellY);
    std::unordered_map<std::int64_t, std::vector<int>> _cells;
};

// Whether tile `index` is free: no other tile that is not picked blocks it.
bool CheckOneCanPick(std::span<const TileRecord> tiles, std::size_t index);
// Sets CanPicked on every tile that is not picked; picked tiles keep their state.
void CheckCanPick(std::span<TileRecord> tiles);
// For each tile the indexes of the tiles that would block it (places do not move during play
// without a shuffle, so this is the blocking relation once and for all).
std::vector<std::vector<int>> Blockers(std::span<const TileRecord> tiles);

// Tray of faces, left to right.
// Where a tile of `face` goes: right after the rightmost tile of the same face, else the end.
std::size_t TrayInsertIndex(std::span<const int> trayFaces, int face);
// The smallest i where i, i + 1 and i + 2 hold one face.
std::optional<std::size_t> FindTriple(std::span<const int> trayFaces);
// Four tiles of one face side by side.
bool HasFourInARow(std::span<const int> trayFaces);
// Whether a tray with no triple loses: only a tray of 7 or more, not while a hint run holds
// the board, not with four of a face side by side.
bool IsOutOfBox(std::span<const int> trayFaces, bool hintHoldsBoard);

// The result of a hint search: tile indexes into the board list in the order found, and
// whether picking those not yet picked completes a triple.
struct HintResult {
    std::vector<int> Tiles;
    bool Complete = false;
};

// The free tiles of one face (not picked and CanPicked), in board order, at most `n`.
std::vector<int> OpenedTilesOfFace(std::span<const TileRecord> tiles, int face, std::size_t n);
// The first three free tiles of the most frequent free face; on equal counts the face that
// reached the count first.
std::vector<int> MostFrequentOpenedTiles(std::span<const TileRecord> tiles);
// The hint search over the tiles under the board (tray tiles included, as picked) and the tray
// as indexes into `tiles`, left to right.
HintResult FindHint(std::span<const TileRecord> tiles, std::span<const int> tray);

}  // namespace board
