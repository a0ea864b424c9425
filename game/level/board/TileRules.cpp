#include "game/level/board/TileRules.h"

#include <algorithm>
#include <map>

namespace board {

int GridIndex(float mapCoordinate) { return static_cast<int>(mapCoordinate) / 10; }

bool CoversProbe(const TileRecord& upper, int px, int py) {
    return upper.IndexX - 4 < px && px < upper.IndexX + 4 && upper.IndexY - 4 < py && py < upper.IndexY + 4;
}

bool Blocks(const TileRecord& upper, const TileRecord& tile) {
    if (upper.Layer <= tile.Layer) return false;
    for (int dx : {-5, 0, 5})
        for (int dy : {-5, 0, 5})
            if (CoversProbe(upper, tile.IndexX + dx, tile.IndexY + dy)) return true;
    return false;
}

namespace {

// A blocker covers a probe within 3 grid steps and the probes lie 5 steps out, so only tiles
// within 8 steps on both axes can block; cells of 8 put all of them in the 3 x 3 cells around.
constexpr int CellSize = 8;
constexpr int Reach = 8;

int CellOf(int gridIndex) {
    return gridIndex >= 0 ? gridIndex / CellSize : -((-gridIndex + CellSize - 1) / CellSize);
}

}  // namespace

TileIndex::TileIndex(std::span<const TileRecord> tiles) {
    _cells.reserve(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i)
        _cells[Key(CellOf(tiles[i].IndexX), CellOf(tiles[i].IndexY))].push_back(static_cast<int>(i));
}

std::int64_t TileIndex::Key(int cellX, int cellY) {
    return (static_cast<std::int64_t>(cellX) << 32) ^ static_cast<std::uint32_t>(cellY);
}

std::vector<int> TileIndex::Near(const TileRecord& tile) const {
    std::vector<int> out;
    for (int cx = CellOf(tile.IndexX - Reach); cx <= CellOf(tile.IndexX + Reach); ++cx)
        for (int cy = CellOf(tile.IndexY - Reach); cy <= CellOf(tile.IndexY + Reach); ++cy)
            if (auto it = _cells.find(Key(cx, cy)); it != _cells.end())
                out.insert(out.end(), it->second.begin(), it->second.end());
    std::sort(out.begin(), out.end());
    return out;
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
        for (int j : index.Near(tiles[i]))
            if (static_cast<std::size_t>(j) != i && !tiles[j].IsPicked && Blocks(tiles[j], tiles[i])) {
                free = false;
                break;
            }
        tiles[i].CanPicked = free;
    }
}

std::vector<std::vector<int>> Blockers(std::span<const TileRecord> tiles) {
    const TileIndex index(tiles);
    std::vector<std::vector<int>> out(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i)
        for (int j : index.Near(tiles[i]))
            if (static_cast<std::size_t>(j) != i && Blocks(tiles[j], tiles[i])) out[i].push_back(j);
    return out;
}

std::size_t TrayInsertIndex(std::span<const int> trayFaces, int face) {
    for (std::size_t i = trayFaces.size(); i > 0; --i)
        if (trayFaces[i - 1] == face) return i;
    return trayFaces.size();
}

std::optional<std::size_t> FindTriple(std::span<const int> trayFaces) {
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
    if (tray.size() <= 4 && frequent.size() == 3) return {frequent, true};

    int face = 0;
    std::size_t needed = 0;
    if (tray.empty()) {
        if (frequent.empty()) return hint;
        hint.Tiles = frequent;
        face = tiles[static_cast<std::size_t>(frequent.front())].Face;
        needed = 3 - frequent.size();
    } else {
        std::optional<std::size_t> pair;
        for (std::size_t i = 0; i + 1 < tray.size() && !pair; ++i)
            if (faceAt(i) == faceAt(i + 1)) pair = i;
        if (pair) {
            face = faceAt(*pair);
            hint.Tiles = {tray[*pair], tray[*pair + 1]};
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
    std::stable_sort(blocked.begin(), blocked.end(), [&](int a, int b) {
        return tiles[static_cast<std::size_t>(a)].Layer > tiles[static_cast<std::size_t>(b)].Layer;
    });
    std::size_t take = std::min(needed, blocked.size());
    hint.Tiles.insert(hint.Tiles.end(), blocked.begin(), blocked.begin() + static_cast<std::ptrdiff_t>(take));
    hint.Complete = take == needed;
    return hint;
}

}  // namespace board
