/*
 * Works out which tiles are free, how the tray behaves and which tiles to hint, as functions over
 * plain tile lists. Blocks is the base relation; TileIndex narrows the pairs it is tried on for
 * CheckCanPick and Blockers. The hint functions read the CanPicked flags instead of testing
 * blockers themselves, so CheckCanPick has to run after tiles are picked or moved and before a
 * hint is sought. Tiles are named by their index in the list, not by Id.
 */
#include "game/level/board/TileRules.h"

#include <algorithm>
#include <map>

namespace board {

// Both steps drop the fraction toward zero: 37.9 becomes 37, then 3, and -15.5 becomes -15, then
// -1.
int GridIndex(float mapCoordinate) { return static_cast<int>(mapCoordinate) / 10; }

bool CoversProbe(const TileRecord& upper, int px, int py) {
    return upper.IndexX - 4 < px && px < upper.IndexX + 4 && upper.IndexY - 4 < py && py < upper.IndexY + 4;
}

// Each probe is covered up to 3 steps away, and probes 5 steps apart overlap, so together they
// reach 8 steps on each axis without a gap. A higher tile at 8 blocks one at 0 through the probe
// at 5, since 8 - 4 < 5; at 9 it no longer does. Tiles of the same layer do not block each other.
bool Blocks(const TileRecord& upper, const TileRecord& tile) {
    if (upper.Layer <= tile.Layer) return false;
    for (int dx : {-5, 0, 5})
        for (int dy : {-5, 0, 5})
            if (CoversProbe(upper, tile.IndexX + dx, tile.IndexY + dy)) return true;
    return false;
}

TileIndex::TileIndex(std::span<const TileRecord> tiles) {
    if (tiles.empty()) return;
    int maxX = tiles[0].IndexX, maxY = tiles[0].IndexY;
    _minX = maxX;
    _minY = maxY;
    for (const TileRecord& t : tiles) {
        _minX = std::min(_minX, t.IndexX);
        _minY = std::min(_minY, t.IndexY);
        maxX = std::max(maxX, t.IndexX);
        maxY = std::max(maxY, t.IndexY);
    }
    // Cells of the reach, grown where a board spread far apart would need more cells than tiles.
    const long long spanX = static_cast<long long>(maxX) - _minX + 1, spanY = static_cast<long long>(maxY) - _minY + 1;
    const long long limit = 4 * static_cast<long long>(tiles.size()) + 16;
    // Doubling the cell size bounds the memory for the cells by the number of tiles. Two tiles
    // with spans of 100 by 100 have a limit of 24: size 8 needs 13 x 13 cells, 16 needs 7 x 7, and
    // 32 needs 4 x 4 = 16, which fits. A cell never gets smaller than Reach.
    long long size = Reach;
    while (((spanX + size - 1) / size) * ((spanY + size - 1) / size) > limit) size *= 2;
    _cellSize = static_cast<int>(size);
    _width = static_cast<int>((spanX + size - 1) / size);
    _height = static_cast<int>((spanY + size - 1) / size);
    auto cellOf = [this](const TileRecord& t) {
        return static_cast<std::size_t>((t.IndexY - _minY) / _cellSize) * static_cast<std::size_t>(_width) +
               static_cast<std::size_t>((t.IndexX - _minX) / _cellSize);
    };
    _start.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) + 1, 0);
    // A counting sort: counts go one slot to the right, so the running sum turns them into start
    // offsets. Counts of 2, 0 and 3 give starts 0, 2, 2 and an end of 5. `fill` is a copy that
    // moves forward as tiles are stored, which leaves _start intact.
    for (const TileRecord& t : tiles) ++_start[cellOf(t) + 1];
    for (std::size_t c = 1; c < _start.size(); ++c) _start[c] += _start[c - 1];
    std::vector<int> fill(_start.begin(), _start.end() - 1);
    _order.resize(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) _order[static_cast<std::size_t>(fill[cellOf(tiles[i])]++)] = static_cast<int>(i);
}

int TileIndex::Lower(int at, int min) const {
    const long long from = static_cast<long long>(at) - Reach - min;
    // Positions left of the board are held at the first cell. With a minimum of 0 and cells of 8,
    // a tile at 20 gets cells 1 (12 / 8) to 3 (28 / 8).
    return from <= 0 ? 0 : static_cast<int>(from / _cellSize);
}

int TileIndex::Upper(int at, int min, int cells) const {
    const long long to = (static_cast<long long>(at) + Reach - min) / _cellSize;
    return static_cast<int>(std::min<long long>(to, cells - 1));
}

bool CheckOneCanPick(std::span<const TileRecord> tiles, std::size_t index) {
    const TileRecord& tile = tiles[index];
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (i != index && !tiles[i].IsPicked && Blocks(tiles[i], tile)) return false;
    return true;
}

void CheckCanPick(std::span<TileRecord> tiles) {
    const TileIndex index(tiles);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i].IsPicked) continue;
        bool free = true;
        index.ForEachNear(tiles[i], [&](int j) {
            // The visit cannot be stopped early, so `free` being false skips the remaining tests.
            // Blockers are judged by IsPicked and place alone, so flags already set in this loop
            // do not affect later tiles.
            free = free && (static_cast<std::size_t>(j) == i || tiles[j].IsPicked || !Blocks(tiles[j], tiles[i]));
        });
        tiles[i].CanPicked = free;
    }
}

std::vector<std::vector<int>> Blockers(std::span<const TileRecord> tiles) {
    const TileIndex index(tiles);
    std::vector<std::vector<int>> out(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        index.ForEachNear(tiles[i], [&](int j) {
            if (static_cast<std::size_t>(j) != i && Blocks(tiles[j], tiles[i])) out[i].push_back(j);
        });
        // The index visits cell by cell, so the sort is needed to return the blockers in board
        // order.
        std::sort(out[i].begin(), out[i].end());
    }
    return out;
}

std::size_t TrayInsertIndex(std::span<const int> trayFaces, int face) {
    // In a tray of 3, 5, 3, 7 a new 3 goes to index 3, right behind the second 3.
    for (std::size_t i = trayFaces.size(); i > 0; --i)
        if (trayFaces[i - 1] == face) return i;
    return trayFaces.size();
}

std::optional<std::size_t> FindTriple(std::span<const int> trayFaces) {
    // Adding to `i` instead of subtracting from the size keeps the unsigned arithmetic right for
    // trays shorter than three.
    for (std::size_t i = 0; i + 2 < trayFaces.size(); ++i)
        if (trayFaces[i] == trayFaces[i + 1] && trayFaces[i] == trayFaces[i + 2]) return i;
    return std::nullopt;
}

bool HasFourInARow(std::span<const int> trayFaces) {
    for (std::size_t i = 0; i + 3 < trayFaces.size(); ++i)
        if (trayFaces[i] == trayFaces[i + 1] && trayFaces[i] == trayFaces[i + 2] && trayFaces[i] == trayFaces[i + 3])
            return true;
    return false;
}

bool IsOutOfBox(std::span<const int> trayFaces, bool hintHoldsBoard) {
    if (trayFaces.size() < static_cast<std::size_t>(TraySlots) || hintHoldsBoard) return false;
    return !HasFourInARow(trayFaces);
}

namespace {

bool IsOpened(const TileRecord& t) { return !t.IsPicked && t.CanPicked; }
bool IsBlocked(const TileRecord& t) { return !t.IsPicked && !t.CanPicked; }

}  // namespace

std::vector<int> OpenedTilesOfFace(std::span<const TileRecord> tiles, int face, std::size_t n) {
    std::vector<int> out;
    for (std::size_t i = 0; i < tiles.size() && out.size() < n; ++i)
        if (IsOpened(tiles[i]) && tiles[i].Face == face) out.push_back(static_cast<int>(i));
    return out;
}

std::vector<int> MostFrequentOpenedTiles(std::span<const TileRecord> tiles) {
    std::map<int, int> counts;
    int best = 0;
    std::optional<int> chosen;
    for (const TileRecord& t : tiles) {
        if (!IsOpened(t)) continue;
        int c = ++counts[t.Face];
        // Only a strictly higher count takes over: for free faces 4, 9, 9, 4 the answer is 9,
        // which reached two first.
        if (c > best) {
            best = c;
            chosen = t.Face;
        }
    }
    if (!chosen) return {};
    return OpenedTilesOfFace(tiles, *chosen, 3);
}

HintResult FindHint(std::span<const TileRecord> tiles, std::span<const int> tray) {
    HintResult hint;
    if (tiles.empty()) return hint;
    auto faceAt = [&](std::size_t i) { return tiles[static_cast<std::size_t>(tray[i])].Face; };

    // First choice: a pair side by side in the tray that one free tile completes. The early
    // returns list only the board tiles to pick, without the tray tiles.
    for (std::size_t i = 0; i + 1 < tray.size(); ++i) {
        if (faceAt(i) != faceAt(i + 1)) continue;
        auto free = OpenedTilesOfFace(tiles, faceAt(i), 1);
        if (!free.empty()) return {free, true};
    }
    for (std::size_t i = 0; i < tray.size(); ++i) {
        auto free = OpenedTilesOfFace(tiles, faceAt(i), 2);
        if (free.size() == 2) return {free, true};
    }
    auto frequent = MostFrequentOpenedTiles(tiles);
    // Three new tiles need three empty slots, hence at most 4 of the 7 in use.
    if (tray.size() <= 4 && frequent.size() == 3) return {frequent, true};

    int face = 0;
    std::size_t needed = 0;
    if (tray.empty()) {
        if (frequent.empty()) return hint;
        hint.Tiles = frequent;
        face = tiles[static_cast<std::size_t>(frequent.front())].Face;
        // Three free tiles would have returned above, so `frequent` holds one or two here and
        // `needed` is 2 or 1.
        needed = 3 - frequent.size();
    } else {
        std::optional<std::size_t> pair;
        for (std::size_t i = 0; i + 1 < tray.size() && !pair; ++i)
            if (faceAt(i) == faceAt(i + 1)) pair = i;
        if (pair) {
            face = faceAt(*pair);
            hint.Tiles = {tray[*pair], tray[*pair + 1]};
            // The first loop found no free tile for any pair, so the third one has to come from
            // the blocked tiles.
            needed = 1;
        } else {
            face = faceAt(0);
            hint.Tiles = {tray[0]};
            auto free = OpenedTilesOfFace(tiles, face, 1);
            hint.Tiles.insert(hint.Tiles.end(), free.begin(), free.end());
            needed = free.empty() ? 2 : 1;
        }
    }

    std::vector<int> blocked;
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (IsBlocked(tiles[i]) && tiles[i].Face == face) blocked.push_back(static_cast<int>(i));
    // Tiles on higher layers come first; the stable sort keeps board order within a layer.
    std::stable_sort(blocked.begin(), blocked.end(), [&](int a, int b) {
        return tiles[static_cast<std::size_t>(a)].Layer > tiles[static_cast<std::size_t>(b)].Layer;
    });
    std::size_t take = std::min(needed, blocked.size());
    hint.Tiles.insert(hint.Tiles.end(), blocked.begin(), blocked.begin() + static_cast<std::ptrdiff_t>(take));
    hint.Complete = take == needed;
    return hint;
}

}  // namespace board
