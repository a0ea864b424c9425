#include "game/level/board/TileRules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace board;

namespace {

TileRecord Tile(int face, int layer, int x, int y, bool free = true) {
    TileRecord t;
    t.Face = face;
    t.Layer = layer;
    t.IndexX = x;
    t.IndexY = y;
    t.CanPicked = free;
    return t;
}

}  // namespace

TEST(TileRulesTest, BlockingAtTheProbeEdges) {
    struct Case {
        int upperLayer, dx, dy;
        bool blocks;
    };
    // The upper tile covers a probe strictly within 4 grid steps; probes lie at -5, 0, +5.
    const Case cases[] = {
        {4, 3, 8, true},    // the +5 probe lies 3 away on x and 3 away on y
        {4, 3, 9, false},   // 9 - 5 = 4 on y: on the edge, not within
        {4, 0, 0, true},    {4, 8, 0, true},  {4, 9, 0, false}, {4, -8, -8, true},
        {4, -9, 0, false},  {4, 8, 8, true},  {4, 8, 9, false},
        {3, 0, 0, false},   // the same layer never blocks
        {2, 0, 0, false},   // nor a lower one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " layer " << c.upperLayer);
        std::vector<TileRecord> tiles = {Tile(1, 3, 10, 10), Tile(2, c.upperLayer, 10 + c.dx, 10 + c.dy)};
        EXPECT_EQ(Blocks(tiles[1], tiles[0]), c.blocks);
        EXPECT_EQ(CheckOneCanPick(tiles, 0), !c.blocks);
        tiles[1].IsPicked = true;  // a picked tile blocks nothing
        EXPECT_TRUE(CheckOneCanPick(tiles, 0));
    }
}

TEST(TileRulesTest, CheckCanPickLeavesPickedTilesAndFillsBlockers) {
    std::vector<TileRecord> tiles = {Tile(1, 0, 0, 0), Tile(2, 1, 2, 2), Tile(3, 2, 20, 20), Tile(4, 0, 20, 20)};
    tiles[2].IsPicked = true;
    tiles[2].CanPicked = false;
    CheckCanPick(tiles);
    EXPECT_FALSE(tiles[0].CanPicked);
    EXPECT_TRUE(tiles[1].CanPicked);
    EXPECT_FALSE(tiles[2].CanPicked);  // picked: state unchanged
    EXPECT_TRUE(tiles[3].CanPicked);   // its only cover is picked
    auto blockers = Blockers(tiles);
    EXPECT_EQ(blockers[0], std::vector<int>{1});
    EXPECT_EQ(blockers[3], std::vector<int>{2});
    EXPECT_TRUE(blockers[1].empty());
}

// The index finds blockers by cells; across cell edges and negative places it must agree with
// the walk over every tile.
TEST(TileRulesTest, IndexedBlockingAgreesWithTheWholeBoardWalk) {
    std::uint32_t x = 12345;
    auto next = [&x](int range) {
        x = x * 1664525u + 1013904223u;
        return static_cast<int>((x >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int board = 0; board < 40; ++board) {
        std::vector<TileRecord> tiles;
        // Some boards spread far apart, where the index makes its cells larger.
        const int count = 20 + next(120), span = board % 10 == 9 ? 1000000 : 10 + next(60);
        for (int i = 0; i < count; ++i) {
            tiles.push_back(Tile(1, next(5), next(2 * span) - span, next(2 * span) - span));
            tiles.back().IsPicked = next(6) == 0;
        }
        std::vector<TileRecord> indexed = tiles;
        CheckCanPick(indexed);
        const auto blockers = Blockers(tiles);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "board " << board << " tile " << i);
            if (!tiles[i].IsPicked) {
                EXPECT_EQ(indexed[i].CanPicked, CheckOneCanPick(tiles, i));
            }
            std::vector<int> walked;
            for (std::size_t j = 0; j < tiles.size(); ++j)
                if (j != i && Blocks(tiles[j], tiles[i])) walked.push_back(static_cast<int>(j));
            EXPECT_EQ(blockers[i], walked);
        }
    }
}

TEST(TileRulesTest, GridIndexTruncatesTowardZero) {
    EXPECT_EQ(GridIndex(-15.0f), -1);
    EXPECT_EQ(GridIndex(15.0f), 1);
    EXPECT_EQ(GridIndex(-9.9f), 0);
    EXPECT_EQ(GridIndex(109.0f), 10);
}

TEST(TileRulesTest, TrayInsertionAfterTheRightmostEqualFace) {
    struct Case {
        std::vector<int> tray;
        int face;
        std::size_t at;
    };
    const Case cases[] = {
        {{}, 5, 0},
        {{1, 2, 3}, 2, 2},           // [P, Q, R] + Q -> [P, Q, Q, R]
        {{1, 2, 2, 3}, 1, 1},        // + P -> [P, P, Q, Q, R]
        {{1, 2, 3}, 9, 3},           // a new face goes to the end
        {{4, 4, 1, 4}, 4, 4},        // after the rightmost one, not the first group
    };
    for (const Case& c : cases) EXPECT_EQ(TrayInsertIndex(c.tray, c.face), c.at) << testing::PrintToString(c.tray);
}

TEST(TileRulesTest, TripleSearchAndTheFullTray) {
    struct Case {
        std::vector<int> tray;
        std::optional<std::size_t> triple;
        bool four, outOfBox;
    };
    const Case cases[] = {
        {{1, 1, 2, 2}, std::nullopt, false, false},
        {{1, 1, 1}, 0, false, false},
        {{2, 1, 1, 1, 1}, 1, true, false},                 // four equal: the three leftmost go
        {{1, 1, 1, 2, 2, 2}, 0, false, false},             // two triples: the leftmost first
        {{1, 2, 3, 4, 5, 6, 7}, std::nullopt, false, true},
        {{1, 2, 3, 4, 5, 6}, std::nullopt, false, false},  // six never lose
        {{1, 2, 2, 2, 2, 3, 4}, 1, true, false},           // four of a face side by side: no loss
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.tray));
        EXPECT_EQ(FindTriple(c.tray), c.triple);
        EXPECT_EQ(HasFourInARow(c.tray), c.four);
        EXPECT_EQ(IsOutOfBox(c.tray, false), c.outOfBox);
        EXPECT_FALSE(IsOutOfBox(c.tray, true));
    }
}

TEST(TileRulesTest, HintCases) {
    const int P = 1, Q = 2, R = 3;
    struct Case {
        const char* name;
        std::vector<TileRecord> tiles;
        std::vector<int> tray;  // indexes into tiles, picked
        std::vector<int> hint;
        bool complete;
    };
    auto picked = [](TileRecord t) {
        t.IsPicked = true;
        return t;
    };
    const std::vector<Case> cases = {
        {"tray pair with a free third", {picked(Tile(P, 0, 0, 0)), picked(Tile(P, 0, 0, 0)), picked(Tile(Q, 0, 0, 0)),
                                         Tile(Q, 0, 9, 9), Tile(P, 0, 30, 30)},
         {0, 1, 2}, {4}, true},
        {"empty tray, a free triple", {Tile(P, 0, 0, 0), Tile(Q, 0, 10, 0), Tile(P, 0, 20, 0), Tile(Q, 0, 30, 0),
                                       Tile(P, 0, 40, 0)},
         {}, {0, 2, 4}, true},
        {"two free of a tray face", {picked(Tile(Q, 0, 0, 0)), picked(Tile(R, 0, 0, 0)), Tile(R, 0, 10, 0),
                                     Tile(R, 0, 20, 0)},
         {0, 1}, {2, 3}, true},
        {"one free, the rest blocked, highest layer first",
         {Tile(P, 0, 0, 0, false), Tile(P, 5, 50, 0, false), Tile(Q, 1, 90, 0, false), Tile(P, 2, 20, 0, false),
          Tile(P, 6, 70, 0)},
         {}, {4, 1, 3}, true},
        {"tray tile of a face with no free tile", {picked(Tile(P, 0, 0, 0)), picked(Tile(Q, 0, 0, 0)),
                                                   Tile(P, 1, 10, 0, false), Tile(P, 3, 20, 0, false),
                                                   Tile(Q, 0, 30, 0)},
         {0, 1}, {0, 3, 2}, true},
        {"too few blocked tiles", {picked(Tile(P, 0, 0, 0)), Tile(P, 1, 10, 0, false)}, {0}, {0, 1}, false},
        {"nothing free on an empty tray", {Tile(P, 0, 0, 0, false)}, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HintResult hint = FindHint(c.tiles, c.tray);
        EXPECT_EQ(hint.Tiles, c.hint);
        EXPECT_EQ(hint.Complete, c.complete);
    }
    EXPECT_FALSE(FindHint({}, {}).Complete);
}

TEST(TileRulesTest, MostFrequentFaceOnEqualCountsIsTheFirstToReachIt) {
    const std::vector<TileRecord> tiles = {Tile(2, 0, 0, 0), Tile(1, 0, 10, 0), Tile(1, 0, 20, 0), Tile(2, 0, 30, 0),
                                           Tile(3, 0, 40, 0, false), Tile(3, 0, 50, 0, false), Tile(3, 0, 60, 0, false)};
    EXPECT_EQ(MostFrequentOpenedTiles(tiles), (std::vector<int>{1, 2}));
}
