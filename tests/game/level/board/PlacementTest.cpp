#include "game/level/board/Placement.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/Random.h"
#include "tests/support/TestWorld.h"

using namespace board;

namespace {

class PlacementTest : public WorldTest {};

// Layers of `perLayer` places each, index k, places numbered so that they can be told apart.
MapDataVO Layers(std::vector<int> perLayer) {
    MapDataVO map;
    int n = 0;
    for (std::size_t k = 0; k < perLayer.size(); ++k) {
        LayerDataVO layer;
        layer.index = static_cast<int>(k);
        for (int i = 0; i < perLayer[k]; ++i, ++n) layer.points.push_back({n * 100, layer.index * 100 + 100, -n * 10});
        map.layers.push_back(layer);
    }
    return map;
}

}  // namespace

TEST_F(PlacementTest, NormalPlacementFillsPlacesInLayerOrder) {
    engine::Random::InitState(11);
    MapDataVO map = Layers({30, 32});
    auto placed = NormalPlacement(map, 60);
    ASSERT_EQ(placed.size(), 60u);
    std::set<int> tiles;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        tiles.insert(placed[i].Tile);
        const auto& layer = map.layers[i < 30 ? 0 : 1];
        EXPECT_EQ(placed[i].Place, layer.points[i < 30 ? i : i - 30]);
        EXPECT_EQ(placed[i].Layer, layer.index);
    }
    EXPECT_EQ(tiles.size(), 60u);  // every dealt tile once; the last two places stay empty
    EXPECT_EQ(map.TileCount(), 62);

    engine::Random::InitState(11);
    auto again = NormalPlacement(map, 60);
    for (std::size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(again[i].Tile, placed[i].Tile);
}

TEST_F(PlacementTest, WhenTheHardPlacementApplies) {
    struct Case {
        int level, pairs, difficulty;
        std::size_t layers;
        bool hard;
    };
    const Case cases[] = {
        {100, 20, 10, 8, false},  // not above level 100
        {101, 20, 10, 5, false},  // 5 layers are not enough
        {101, 20, 10, 6, true},   // 2 triples per face
        {101, 60, 10, 6, false},  // 6 per face, 10 per layer
        {101, 17, 5, 6, true},    // 3.4 per face, but 2.8 per layer
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsesHardPlacement(c.level, c.pairs, c.difficulty, c.layers), c.hard) << c.level << " " << c.layers;
}

TEST_F(PlacementTest, HardPlacementKeepsEarlyTriplesClose) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::InitState(static_cast<std::int32_t>(seed));
        MapDataVO map = Layers({6, 6, 6, 6, 6, 6, 6, 6});
        int step = 1;
        auto placed = HardPlacement(map, 48, step);
        EXPECT_EQ(step, 2);
        ASSERT_EQ(placed.size(), 48u);
        std::map<int, int> layerOf;
        std::set<std::array<int, 3>> places;
        for (const auto& p : placed) {
            layerOf[p.Tile] = p.Layer;
            places.insert(p.Place);
        }
        EXPECT_EQ(places.size(), 48u);  // no place used twice
        EXPECT_EQ(map.TileCount(), 0);  // the places were taken out of the layout
        // The first triple lies on the top two layers; the first two keep within three layers.
        for (int t = 0; t < 3; ++t) EXPECT_GE(layerOf[t], 6);
        for (int k : {0, 3}) {
            int lo = std::min({layerOf[k], layerOf[k + 1], layerOf[k + 2]});
            int hi = std::max({layerOf[k], layerOf[k + 1], layerOf[k + 2]});
            EXPECT_LE(hi - lo, 2) << "triple at " << k;
        }
    }
}

TEST_F(PlacementTest, LaidTilesKeepDealOrderAndGridPositions) {
    std::vector<int> faces = {5, 5, 5, 6, 6, 6};
    std::vector<PlacedTile> placed = {{3, 1, {-15, 200, 109}}, {0, 0, {15, 100, -9}}, {5, 0, {250, 100, 40}}};
    auto tiles = LayTiles(faces, placed);
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].Id, 0);
    EXPECT_EQ(tiles[1].Id, 3);
    EXPECT_EQ(tiles[1].Face, 6);
    EXPECT_EQ(tiles[1].IndexX, -1);
    EXPECT_EQ(tiles[1].IndexY, 10);
    EXPECT_EQ(tiles[1].Layer, 1);
    EXPECT_EQ(tiles[0].IndexY, 0);
}
