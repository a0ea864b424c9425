/*
 * Rebuilds a level's deal from a seed and searches for an order of picks that empties it.
 * CheckLevel deals once per seed and hands the tiles to SolvePicks, whose Search lives for that
 * one call. Search keeps a single position (tray counts, cover counts, picked set) that Pick
 * advances and Unpick rolls back, so backtracking copies nothing. Dealing reseeds the engine's
 * Random, while the search has its own generators and repeats exactly for the same tiles and
 * budget.
 */
#include "game/level/board/LevelSolver.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "engine/Random.h"
#include "game/level/board/Placement.h"

namespace board {
namespace {

// One deal's position plus the memory of lost ones. The hash covers only the picked set, because
// the tray follows from it: each face holds its picked count modulo 3.
class Search {
public:
    Search(std::span<const TileRecord> tiles, std::int64_t budget) : _budget(budget) {
        const std::size_t n = tiles.size();
        std::map<int, int> faceIndex;
        _face.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Faces get dense indexes in order of first sight: 7, 3, 7 becomes 0, 1, 0, so the
            // tray can be a plain vector.
            auto [it, added] = faceIndex.emplace(tiles[i].Face, static_cast<int>(faceIndex.size()));
            _face[i] = it->second;
        }
        _inTray.assign(faceIndex.size(), 0);
        _covering.assign(n, 0);
        _covers.resize(n);
        auto blockers = Blockers(tiles);
        for (std::size_t i = 0; i < n; ++i) {
            _covering[i] = static_cast<int>(blockers[i].size());
            for (int b : blockers[i]) _covers[static_cast<std::size_t>(b)].push_back(static_cast<int>(i));
        }
        _picked.assign(n, false);
        // Zobrist keys from a fixed generator of our own, so the search leaves the engine's
        // Random alone.
        std::uint64_t x = 0x9E3779B97F4A7C15ull;
        _key.resize(n);
        for (auto& k : _key) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            k = x;
        }
        _left = static_cast<int>(n);
    }

    // Depth-first runs with growing budgets; after the first, ties are broken by noise, so a bad
    // early choice does not hold the whole budget. States proved lost stay proved.
    SolveResult Run() {
        SolveResult result;
        const std::int64_t total = _budget;
        std::int64_t slice = std::max<std::int64_t>(total / 16, 1);
        bool won = false;
        // With a total of 1600 the runs stop at 100, 300, 700, 1500 and 1600 nodes. A tile count
        // not divisible by 3 can never be emptied, so no run starts.
        for (int attempt = 0; _left % 3 == 0 && !won && _nodes < total; ++attempt) {
            _noise = attempt;
            _budget = std::min(total, _nodes + slice);
            won = Dfs();
            if (!won && _nodes < _budget) break;  // the whole tree was searched: lost
            slice *= 2;
        }
        _budget = total;
        result.Won = won;
        // A loss is proved only with nodes to spare; reaching the total leaves the deal undecided.
        result.Decided = result.Won || _nodes < _budget;
        result.Nodes = _nodes;
        if (result.Won) result.Picks = _path;
        return result;
    }

private:
    bool Free(std::size_t i) const { return !_picked[i] && _covering[i] == 0; }

    void Pick(std::size_t i) {
        _picked[i] = true;
        _hash ^= _key[i];
        for (int c : _covers[i]) --_covering[static_cast<std::size_t>(c)];
        int& count = _inTray[static_cast<std::size_t>(_face[i])];
        if (++count == 3) {
            count = 0;
            // The third copy takes no slot and the two waiting ones leave: a tray of 5 becomes 3.
            _traySize -= 2;
        } else {
            ++_traySize;
        }
        --_left;
        _path.push_back(static_cast<int>(i));
    }

    void Unpick(std::size_t i) {
        _path.pop_back();
        ++_left;
        int& count = _inTray[static_cast<std::size_t>(_face[i])];
        // Undoes the latest pick only. A zero count here means that pick completed a triple, so
        // its two partners return to the tray.
        if (count == 0) {
            count = 2;
            _traySize += 2;
        } else {
            --count;
            --_traySize;
        }
        for (int c : _covers[i]) ++_covering[static_cast<std::size_t>(c)];
        _hash ^= _key[i];
        _picked[i] = false;
    }

    // What this pick opens: the tiles it leaves with no cover, more for faces already in the tray.
    int Opens(std::size_t i) const {
        int score = 0;
        for (int c : _covers[i]) {
            auto t = static_cast<std::size_t>(c);
            // Asked before the pick, so a count of 1 means tile i is the last cover.
            if (_covering[t] != 1) continue;
            score += 10;
            if (_inTray[static_cast<std::size_t>(_face[t])] > 0 || _face[t] == _face[i]) score += 30;
        }
        return score;
    }

    // Gives 0 in the first run and 0 to 199 later: enough to outweigh a free copy (100), but not
    // by itself a copy in the tray (1000).
    int Noise() {
        if (_noise == 0) return 0;
        _rng ^= _rng << 13;
        _rng ^= _rng >> 7;
        _rng ^= _rng << 17;
        return static_cast<int>(_rng % 200);
    }

    // Tries the moves of the current position, best first. A failed call leaves the position as it
    // found it; a won one returns without unpicking, so _path keeps the whole order.
    bool Dfs() {
        if (_left == 0) return true;
        if (_nodes >= _budget || _failed.contains(_hash)) return false;

        struct Move {
            std::size_t tile;
            int score;
        };
        std::vector<Move> moves;
        std::vector<int> freeOfFace(_inTray.size(), 0);
        for (std::size_t i = 0; i < _picked.size(); ++i)
            if (Free(i)) ++freeOfFace[static_cast<std::size_t>(_face[i])];
        for (std::size_t i = 0; i < _picked.size(); ++i) {
            if (!Free(i)) continue;
            int inTray = _inTray[static_cast<std::size_t>(_face[i])];
            if (inTray == 2) {
                // Completing a triple only empties the tray and frees tiles: take it at once.
                moves.assign(1, {i, 0});
                break;
            }
            // A seventh tile without a triple loses.
            if (_traySize + 1 >= TraySlots) continue;
            // In the first run, a face with one copy in the tray and two free tiles, whose pick
            // opens one unrelated tile, scores 1000 + 200 + 10 = 1210.
            int score = inTray * 1000 + std::min(freeOfFace[static_cast<std::size_t>(_face[i])], 3) * 100 + Opens(i) + Noise();
            moves.push_back({i, score});
        }
        std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.score > b.score; });
        for (const Move& m : moves) {
            if (_nodes >= _budget) return false;
            ++_nodes;
            Pick(m.tile);
            bool won = Dfs();
            if (won) return true;
            Unpick(m.tile);
        }
        // A cut-off anywhere below leaves _nodes at the budget, so only fully searched positions
        // are stored and later runs can skip them.
        if (_nodes < _budget) _failed.insert(_hash);
        return false;
    }

    std::int64_t _budget;
    std::int64_t _nodes = 0;
    std::vector<int> _face;
    std::vector<int> _inTray;
    std::vector<int> _covering;
    std::vector<std::vector<int>> _covers;
    std::vector<bool> _picked;
    std::vector<std::uint64_t> _key;
    std::uint64_t _hash = 0;
    std::unordered_set<std::uint64_t> _failed;
    std::vector<int> _path;
    int _traySize = 0;
    int _left = 0;
    int _noise = 0;
    std::uint64_t _rng = 0x2545F4914F6CDD1Dull;
};

}  // namespace

SolveResult SolvePicks(std::span<const TileRecord> tiles, std::int64_t nodeBudget) {
    return Search(tiles, nodeBudget).Run();
}

// Seeding comes before the first draw, and the order of the steps is part of what a seed means.
// setup.Map must not be null.
std::vector<TileRecord> DealLevel(const LevelSetup& setup, std::uint32_t seed) {
    engine::Random::InitState(static_cast<std::int32_t>(seed));
    // Counts triples, not pairs: 50 tiles give 16, so 48 faces are dealt.
    const int pairCount = setup.Map->TileCount() / 3;
    std::array<std::optional<std::vector<int>>, 12> hardLists;
    int unlocked = UnlockCardCount(setup.Faces, setup.PlayerLevel, 0);
    FaceDealer dealer;
    if (auto list = ChooseLevelFaces(setup.LevelType, setup.PlayerLevel, setup.Faces, unlocked, hardLists))
        dealer.SetLevelFaces(std::move(*list));
    dealer.ClearTemplates();
    int difficultyStep = 1;
    std::vector<int> tileFaces;
    for (int p = 0; p < pairCount; ++p) {
        int face = dealer.NextFace(setup.LevelType, FaceCountForStep(setup.Difficulty, difficultyStep));
        tileFaces.insert(tileFaces.end(), 3, face);
    }
    // Placement works on a copy, so the caller's map can serve every seed.
    MapDataVO map = *setup.Map;
    std::vector<PlacedTile> placed =
        UsesHardPlacement(setup.PlayerLevel, pairCount, setup.Difficulty, map.layers.size())
            ? HardPlacement(map, tileFaces.size(), difficultyStep)
            : NormalPlacement(map, tileFaces.size());
    return LayTiles(tileFaces, placed);
}

// Each seed gets the full node budget. An undecided deal is not counted as won, so SeedsWon is a
// lower bound.
LevelCheck CheckLevel(const LevelSetup& setup, int seeds, std::int64_t nodeBudget) {
    LevelCheck check;
    check.Tiles = setup.Map->TileCount();
    check.Layers = static_cast<int>(setup.Map->layers.size());
    check.Seeds = seeds;
    for (int seed = 1; seed <= seeds; ++seed) {
        auto tiles = DealLevel(setup, static_cast<std::uint32_t>(seed));
        SolveResult result = SolvePicks(tiles, nodeBudget);
        check.Nodes += result.Nodes;
        if (result.Won) ++check.SeedsWon;
    }
    return check;
}

}  // namespace board
