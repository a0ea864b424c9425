#pragma once
// The rules of play that need no scene: which tile covers which, where a picked tile goes in
// the tray, when three equal tiles leave it, when a full tray loses, and the hint search.
// The board component and the level tool's solver both call these, so what the data build
// proves winnable is what the game plays.
#include <optional>
#include <span>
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
// found in the few cells around it instead of by a walk over the whole board.
class TileIndex {
public:
    explicit TileIndex(std::span<const TileRecord> tiles);
    // Calls visit(j) for every tile j whose place is within reach of `tile`'s probes (a
    // superset of its blockers, `tile` itself included when it is on the board).
    template <class Visit>
    void ForEachNear(const TileRecord& tile, Visit&& visit) const {
        if (_order.empty()) return;
        const int x0 = Lower(tile.IndexX, _minX), x1 = Upper(tile.IndexX, _minX, _width);
        const int y0 = Lower(tile.IndexY, _minY), y1 = Upper(tile.IndexY, _minY, _height);
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) {
                const std::size_t cell = static_cast<std::size_t>(cy) * static_cast<std::size_t>(_width) +
                                         static_cast<std::size_t>(cx);
                for (int k = _start[cell]; k < _start[cell + 1]; ++k) visit(_order[static_cast<std::size_t>(k)]);
            }
    }

private:
    // A blocker covers a probe within 3 grid steps and the probes lie 5 steps out.
    static constexpr int Reach = 8;
    int Lower(int at, int min) const;
    int Upper(int at, int min, int cells) const;

    int _minX = 0, _minY = 0, _width = 0, _height = 0, _cellSize = Reach;
    std::vector<int> _start;  // per cell, where its tiles begin in _order (one more at the end)
    std::vector<int> _order;  // tile indexes by cell, in board order within a cell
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
