/*
 * Checks how a level layout in JSON becomes stacked layers of tile points, and how a level number
 * is turned into table keys. The parser tests hand literal texts to LayoutReader::Parse, which
 * yields a map or an error text, and Indexes cuts the map down to its layer indexes for
 * comparison. The LevelKeys test is integer arithmetic and needs no layout.
 */
#include "game/level/leveldata/LayoutReader.h"

#include <gtest/gtest.h>

#include "game/level/leveldata/LevelKeys.h"

namespace {

std::vector<int> Indexes(const MapDataVO& map) {
    std::vector<int> out;
    for (const auto& layer : map.layers) out.push_back(layer.index);
    return out;
}

}  // namespace

TEST(LayoutReaderTest, LayerIndexing) {
    struct Case {
        const char* name;
        const char* json;
        std::vector<int> indexes;
    };
    // The expected indexes fit a depth counted down from the deepest layer in units of 100, raised
    // where needed to one above the layer before. For depths 0, 100, 200 the first gets (200 - 0)
    // / 100 = 2, and the others, which would get 1 and 0, become 3 and 4. In the last case (250 -
    // 99) / 100 = 1.51 gives 1.
    const Case cases[] = {
        {"bottom first", R"({"l":[{"p":[0,0,200],"t":[[0,0,0]]},{"p":[0,0,100],"t":[[0,0,0]]},{"p":[0,0,0],"t":[[0,0,0]]}]})",
         {0, 1, 2}},
        {"top first: still stacked in file order",
         R"({"l":[{"p":[0,0,0],"t":[[0,0,0]]},{"p":[0,0,100],"t":[[0,0,0]]},{"p":[0,0,200],"t":[[0,0,0]]}]})", {2, 3, 4}},
        {"equal depths take the next index", R"({"l":[{"p":[0,0,100],"t":[[0,0,0]]},{"p":[0,0,100],"t":[[0,0,0]]}]})",
         {0, 1}},
        {"an empty layer keeps its index",
         R"({"l":[{"p":[0,0,200],"t":[[0,0,0]]},{"p":[0,0,100],"t":[]},{"p":[0,0,0],"t":[[0,0,0]]}]})", {0, 2}},
        {"depths not in steps of 100 truncate", R"({"l":[{"p":[0,0,250],"t":[[0,0,0]]},{"p":[0,0,99],"t":[[0,0,0]]}]})",
         {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto map = LayoutReader::Parse(c.json, error);
        ASSERT_TRUE(map) << error;
        EXPECT_EQ(Indexes(*map), c.indexes);
    }
}

TEST(LayoutReaderTest, PointsAreOffsetAndRaisedByLayer) {
    std::string error;
    auto map = LayoutReader::Parse(R"({"l":[{"p":[10,-20,100,7],"t":[[5,6,0],[12.5,"12",9,9]]},
                                          {"p":[0,0,0],"t":[[-50,50,0]]}]})",
                                   error);
    ASSERT_TRUE(map) << error;
    ASSERT_EQ(map->layers.size(), 2u);
    // [x0 + x, index * 100 + 100, y0 + y]; a fraction or a text reads as 0.
    EXPECT_EQ(map->layers[0].points, (std::vector<std::array<int, 3>>{{15, 100, -14}, {10, 100, -20}}));
    EXPECT_EQ(map->layers[1].points, (std::vector<std::array<int, 3>>{{-50, 200, 50}}));
    EXPECT_EQ(map->TileCount(), 3);
}

TEST(LayoutReaderTest, MalformedLayoutsAreRefusedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"l":[{"p":[0,0,0],"t":[[0,0]]}]})", "fewer than three"},
        {R"({"l":[{"p":[0,0],"t":[[0,0,0]]}]})", "\"p\""},
        {R"({"l":[{"p":[0,0,0]}]})", "\"t\""},
        {R"({"x":[]})", "\"l\""},
        {R"([1,2,3])", "no JSON object"},
        {R"({"l":[{"p":[0,0,0],"t":[[0,0,0]]})", ""},  // cut short
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LayoutReader::Parse(c.json, error)) << c.json;
        // An empty reason is found at position 0 of any text, so the cut-short case relies on the
        // next check to show that an error was given.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << ": " << error;
        EXPECT_FALSE(error.empty());
    }
}

TEST(LevelKeysTest, LevelToCatalogueKeyAndToLevelRow) {
    struct Case {
        int level, rows, key;
    };
    // Up to the row count a level is its own key; beyond it the key is level mod rows + 1. So 201
    // mod 200 = 1 gives key 2, and 400 mod 200 = 0 gives key 1.
    for (Case c : {Case{1, 200, 1}, Case{199, 200, 199}, Case{200, 200, 200}, Case{201, 200, 2}, Case{399, 200, 200},
                   Case{400, 200, 1}, Case{12, 10, 3}})
        EXPECT_EQ(LevelKeys::CatalogueKey(c.level, c.rows), c.key) << c.level << " of " << c.rows;

    struct Row {
        int level, row;
    };
    // Levels above 30 repeat the ten rows 21 to 30: 125 lies 104 past 21, and 104 mod 10 = 4 gives
    // row 25.
    for (Row r : {Row{1, 1}, Row{30, 30}, Row{31, 21}, Row{32, 22}, Row{40, 30}, Row{41, 21}, Row{125, 25}})
        EXPECT_EQ(LevelKeys::LevelRowId(r.level), r.row) << r.level;
}
