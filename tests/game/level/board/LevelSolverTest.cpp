/*
 * Tests the level solver on plain tile records, without a scene or a board. Small stacks are built
 * by hand or dealt from a setup and then solved within a limit of search nodes. A solution is not
 * taken on the solver's word: its picks are replayed with the game's own rules for blocking, tray
 * order, triples and a full tray.
 */
#include "game/level/board/LevelSolver.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/TestWorld.h"

using namespace board;

namespace {

class LevelSolverTest : public WorldTest {};

// One column of tiles, each covering the one below; faces listed from the top down.
std::vector<TileRecord> Column(const std::vector<int>& facesTopDown, int x = 0) {
    std::vector<TileRecord> tiles;
    // Counts down while the list runs from the top, so for three faces the layers are 2, 1 and 0.
    int layer = static_cast<int>(facesTopDown.size());
    for (int face : facesTopDown) {
        TileRecord t;
        // The id equals the position in the list. Replays uses the solver's picks as indexes, so
        // the two must agree.
        t.Id = static_cast<int>(tiles.size());
        t.Face = face;
        t.Layer = --layer;
        t.IndexX = x;
        tiles.push_back(t);
    }
    return tiles;
}

// Replays picks with the game's own rules and tells whether they win.
bool Replays(std::vector<TileRecord> tiles, const std::vector<int>& picks) {
    std::vector<int> tray;
    for (int pick : picks) {
        // Worked out again before each pick, since every tile taken may free others.
        CheckCanPick(tiles);
        auto& tile = tiles[static_cast<std::size_t>(pick)];
        if (tile.IsPicked || !tile.CanPicked) return false;
        tile.IsPicked = true;
        tray.insert(tray.begin() + static_cast<std::ptrdiff_t>(TrayInsertIndex(tray, tile.Face)), tile.Face);
        // The triple is looked for before the full tray, so a seventh tile that completes a triple
        // is no loss.
        if (auto at = FindTriple(tray)) tray.erase(tray.begin() + static_cast<std::ptrdiff_t>(*at),
                                                   tray.begin() + static_cast<std::ptrdiff_t>(*at) + 3);
        else if (IsOutOfBox(tray, false)) return false;
    }
    // A win needs both: nothing left in the tray and every tile picked.
    return tray.empty() && picks.size() == tiles.size();
}

}  // namespace

TEST_F(LevelSolverTest, WinsAndLosses) {
    struct Case {
        const char* name;
        std::vector<TileRecord> tiles;
        bool won;
    };
    auto twoColumns = Column({1, 2, 3, 1, 2, 3});
    for (const auto& t : Column({1, 2, 3}, 20)) {
        twoColumns.push_back(t);
        // Tiles from the second column start again at id 0 and are renumbered to their position in
        // the joined list.
        twoColumns.back().Id = static_cast<int>(twoColumns.size()) - 1;
    }
    const std::vector<Case> cases = {
        {"a single tile", Column({4}), false},
        {"three in a column", Column({4, 4, 4}), true},
        // Seven different faces on top of each other: the seventh fills the tray.
        {"seven before a triple", Column({1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7}), false},
        {"three faces thrice", Column({1, 2, 3, 1, 2, 3, 1, 2, 3}), true},
        // The second round of four faces brings the tray to eight.
        {"four faces thrice", Column({1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}), false},
        {"two columns", twoColumns, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolveResult result = SolvePicks(c.tiles, 100000);
        EXPECT_EQ(result.Won, c.won);
        // Lost cases must be decided as well, meaning the search came to an end and did not just
        // run out of nodes.
        EXPECT_TRUE(result.Decided);
        if (c.won) {
            EXPECT_TRUE(Replays(c.tiles, result.Picks));
        }
    }
}

// The same level is searched twice. Three columns with six faces each can be won by taking equal
// faces across the columns, so only the limit of 5 nodes makes the first search fail.
TEST_F(LevelSolverTest, AnUndecidedSearchCountsAsLost) {
    std::vector<TileRecord> tiles;
    for (int c = 0; c < 3; ++c)
        for (const auto& t : Column({1, 2, 3, 4, 5, 6}, c * 20)) {
            tiles.push_back(t);
            tiles.back().Id = static_cast<int>(tiles.size()) - 1;
        }
    SolveResult tight = SolvePicks(tiles, 5);
    EXPECT_FALSE(tight.Won);
    EXPECT_FALSE(tight.Decided);
    EXPECT_LE(tight.Nodes, 5);
    SolveResult roomy = SolvePicks(tiles, 1000);
    EXPECT_TRUE(roomy.Won);
    EXPECT_TRUE(Replays(tiles, roomy.Picks));
}

TEST_F(LevelSolverTest, ALevelIsDealtAsTheGameDealsIt) {
    MapDataVO map;
    for (int k = 0; k < 2; ++k) {
        LayerDataVO layer;
        layer.index = k;
        // The upper row is shifted by 50, half the spacing of 100.
        for (int i = 0; i < 9; ++i) layer.points.push_back({i * 100 + k * 50, k * 100 + 100, 0});
        map.layers.push_back(layer);
    }
    std::vector<FaceRow> faces;
    for (int id = 1; id <= 10; ++id) faces.push_back({id, 1, 0});
    LevelSetup setup;
    setup.PlayerLevel = 3;
    setup.LevelType = 1;  // the first faces of the table, in order
    setup.Difficulty = 3;
    // The setup keeps only a pointer, so the map has to outlive it.
    setup.Map = &map;
    setup.Faces = faces;
    auto tiles = DealLevel(setup, 4);
    ASSERT_EQ(tiles.size(), 18u);
    std::map<int, int> perFace;
    for (const auto& t : tiles) ++perFace[t.Face];
    // Eighteen places for three faces give six tiles of each.
    EXPECT_EQ(perFace, (std::map<int, int>{{1, 6}, {2, 6}, {3, 6}}));
    // Dealing again with the same number must put every tile in the same place.
    auto again = DealLevel(setup, 4);
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(again[i].IndexX, tiles[i].IndexX);

    // The second row lies over the first: the solver's order must pass the game's own rules.
    int blocked = 0;
    // Fills in CanPicked, which the count below reads. All nine tiles of the lower row must be
    // blocked.
    CheckCanPick(tiles);
    for (const auto& t : tiles) blocked += t.CanPicked ? 0 : 1;
    EXPECT_EQ(blocked, 9);
    SolveResult result = SolvePicks(tiles, 20000);
    ASSERT_TRUE(result.Won);
    EXPECT_TRUE(Replays(tiles, result.Picks));

    LevelCheck check = CheckLevel(setup, 20, 20000);
    EXPECT_EQ(check.Tiles, 18);
    EXPECT_EQ(check.Layers, 2);
    EXPECT_EQ(check.Seeds, 20);
    EXPECT_EQ(check.SeedsWon, 20);
    EXPECT_GT(check.Nodes, 0);
}
