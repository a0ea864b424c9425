/*
 * Turns a level's layout and a number of dealt tiles into placed tiles, then into rule records.
 * UsesHardPlacement tells which strategy fits; both strategies yield tile numbers on places, and
 * LayTiles joins those with the faces. NormalPlacement only reads the map, while HardPlacement
 * takes used places, and layers it has emptied, out of it.
 */
#include "game/level/board/Placement.h"

#include <algorithm>

#include "engine/Random.h"

namespace board {

bool UsesHardPlacement(int playerLevel, int pairCount, int difficulty, std::size_t layerCount) {
    // Past this gate there are at least 6 layers, so the division by their count is defined. A
    // zero difficulty gives a perFace of 0.0, which counts as below 3. With 40 triples, a
    // difficulty of 20 and 6 layers, perFace is 2.0 and the answer is true.
    if (playerLevel <= 100 || layerCount <= 5) return false;
    double perFace = difficulty != 0 ? static_cast<double>(pairCount) / difficulty : 0.0;
    double perLayer = static_cast<double>(pairCount) / static_cast<double>(layerCount);
    return perFace < 3.0 || perLayer < 3.0;
}

std::vector<PlacedTile> NormalPlacement(const MapDataVO& map, std::size_t tileCount) {
    std::vector<int> remaining(tileCount);
    for (std::size_t i = 0; i < tileCount; ++i) remaining[i] = static_cast<int>(i);
    std::vector<PlacedTile> placed;
    placed.reserve(tileCount);
    for (const LayerDataVO& layer : map.layers) {
        for (const auto& point : layer.points) {
            if (remaining.empty()) return placed;
            auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(remaining.size())));
            placed.push_back({remaining[pick], layer.index, point});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
    // With fewer places than tiles, the tiles still in the pool stay unplaced.
    return placed;
}

namespace {

// An integer in [low, high]; the lower end when the range is empty.
int PickBetween(int low, int high) { return high < low ? low : engine::Random::Range(low, high + 1); }

}  // namespace

std::vector<PlacedTile> HardPlacement(MapDataVO& map, std::size_t tileCount, int& difficultyStep) {
    if (difficultyStep <= 1) difficultyStep = 2;
    std::vector<PlacedTile> placed;
    auto& layers = map.layers;
    const int half = static_cast<int>(layers.size()) / 2;
    int a = 0;
    // Puts a tile on a random place of layer `at`; true when that emptied the layer (it is
    // taken out of the list).
    auto put = [&](int tile, int at) {
        auto& layer = layers[static_cast<std::size_t>(at)];
        auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(layer.points.size())));
        placed.push_back({tile, layer.index, layer.points[pick]});
        layer.points.erase(layer.points.begin() + static_cast<std::ptrdiff_t>(pick));
        if (!layer.points.empty()) return false;
        // The layers behind the erased one move down an index, hence the `--a` at the call sites;
        // `layer` must not be used after this.
        layers.erase(layers.begin() + at);
        return true;
    };
    for (std::size_t k = 0; k < tileCount && !layers.empty(); k += 3) {
        const int count = static_cast<int>(layers.size());
        int base;
        if (k == 0) {
            // The first triple starts on the last layer of the list; later ones start on a random
            // layer.
            a = count - 1;
            base = std::max(count - 2, 0);
        } else {
            a = PickBetween(0, count - 1);
            base = std::max(a - 2, 0);
        }
        const int ik = static_cast<int>(k);
        if (put(ik, a)) --a;
        if (k + 1 >= tileCount || layers.empty()) break;
        // Emptied layers can leave `a` below `base`; PickBetween then returns `base`, and the
        // clamp brings it back into the shortened list.
        int b = (ik < half || difficultyStep > 2) ? PickBetween(base, a)
                                                  : PickBetween(0, static_cast<int>(layers.size()) - 1);
        b = std::clamp(b, 0, static_cast<int>(layers.size()) - 1);
        if (put(ik + 1, b)) --a;
        if (k + 2 >= tileCount || layers.empty()) break;
        int c = ik < half ? PickBetween(base, a) : PickBetween(0, static_cast<int>(layers.size()) - 1);
        c = std::clamp(c, 0, static_cast<int>(layers.size()) - 1);
        put(ik + 2, c);
    }
    return placed;
}

std::vector<TileRecord> LayTiles(const std::vector<int>& tileFaces, const std::vector<PlacedTile>& placed) {
    std::vector<TileRecord> tiles;
    tiles.reserve(placed.size());
    for (const PlacedTile& p : placed) {
        TileRecord t;
        t.Id = p.Tile;
        t.Face = tileFaces[static_cast<std::size_t>(p.Tile)];
        t.Layer = p.Layer;
        // Whole-number division drops the rest: 47 becomes 4.
        t.IndexX = p.Place[0] / 10;
        t.IndexY = p.Place[2] / 10;
        tiles.push_back(t);
    }
    // NormalPlacement yields tiles in random order, so the sort brings back deal order.
    std::sort(tiles.begin(), tiles.end(), [](const TileRecord& x, const TileRecord& y) { return x.Id < y.Id; });
    return tiles;
}

}  // namespace board
