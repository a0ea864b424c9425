/*
 * Checks how level files are found, deciphered and turned into the current level. A test that
 * needs its own levels stores a catalogue named config and layouts named by map in a temporary
 * folder, calls Init, then ResetCurrentData for a level, and looks at the level data, the layout
 * and the values written back through State. The files must be in place before the manager asks
 * for them. A bad level is logged and key 1 is played, or the reset is refused when key 1 cannot
 * be played either. The last test walks the shipped levels instead.
 */
#include "game/level/leveldata/GameDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "game/data/tables/TableTemplates.h"
#include "game/services/userreport/HalvexUtils.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

using ThirdInnerSdk::Base::HalvexUtils;

class GameDataManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
    }

    // Stores a level file as the data build does: enciphered, under its hashed name.
    void Store(const std::string& name, const std::string& text) {
        auto cipher = HalvexUtils::getAnotherByte(std::vector<std::uint8_t>(text.begin(), text.end()));
        StoreBytes(name, *cipher);
    }
    // Writes the bytes as given, so a test can also store a file that does not decipher. The
    // folders are made first because a file stream does not create them.
    void StoreBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string path = folder / ("content/Resources/" + GameDataManager::ResourcePathOf(name) + ".bytes");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }

    // A flat layout of `tiles` tiles in a row.
    static std::string Row(int tiles) {
        // For two tiles the result is {"l":[{"p":[0,0,0],"t":[[0,0,0],[100,0,0]]}]}.
        std::string t;
        for (int i = 0; i < tiles; ++i) t += (i ? "," : "") + ("[" + std::to_string(i * 100) + ",0,0]");
        return R"({"l":[{"p":[0,0,0],"t":[)" + t + "]}]}";
    }

    // Kept in the fixture because ResetCurrentData writes the map id and the difficulty back
    // through the State made from it.
    struct Model {
        int mapId = 0, difficulty = 1;
    } model;
    GameDataManager::LevelState State(TableTemplateLevelIntegral* row = nullptr) {
        return {model.mapId, model.difficulty, row};
    }

    TempFolder folder;
};

TEST_F(GameDataManagerTest, NamesAreHashedAsTheGameLooksThemUp) {
    // MD5 of "pomb" + name + "drave", lower-case hex.
    EXPECT_EQ(GameDataManager::ResourcePathOf("config"), "Configs/tiles/d4de6d75e692004516b56dbd138893b2");
    EXPECT_EQ(GameDataManager::ResourcePathOf("12"), "Configs/tiles/e081af3b79569aab9d7fada478e9a6f8");
}

TEST_F(GameDataManagerTest, LevelsReadBackFromTheirEncipheredFiles) {
    // The quoted # line has no comma after it, so this is not strict JSON, and the reader has to
    // drop that line for the three rows to load.
    Store("config", "{\n\t\"LevelObjs\": [\n\"# the first map twice\"\n{\"ID\": 1, \"Map\": 7, \"Difficulty\": 3},\n"
                    "{\"ID\": 2, \"Map\": 7, \"Difficulty\": 4},\n{\"ID\": 3, \"Map\": 9, \"Difficulty\": 5}]}\n");
    Store("7", Row(120));
    Store("9", Row(10));
    auto& data = *GameDataManager::Instance();
    data.Init();
    EXPECT_TRUE(log.Contains("Game Data Init Finish"));
    ASSERT_EQ(data.RowCount(), 3);

    TableTemplateLevelIntegral row(1);
    row.Seconds = 100;
    ASSERT_TRUE(data.ResetCurrentData(1, State(&row)));
    ASSERT_NE(data.CurrentLevelData(), nullptr);
    EXPECT_EQ(data.CurrentLevelData()->ToString(), "ID = 1, Map = 7, Difficulty = 3");
    EXPECT_EQ(data.CurrentLevelMap()->TileCount(), 120);
    // 120 tiles are 40 triples, and 40 times 12 gives 480 seconds, which replaces the 100 set
    // above.
    EXPECT_EQ(row.PairCount, 40);
    EXPECT_EQ(row.Seconds, 480);  // at least 12 s per triple
    EXPECT_EQ(model.mapId, 7);

    // The same map again keeps the difficulty step, with a fresh layout; another map resets it.
    model.difficulty = 3;
    auto first = data.CurrentLevelMap();
    ASSERT_TRUE(data.ResetCurrentData(2, State(&row)));
    EXPECT_EQ(model.difficulty, 3);
    // A placement can take the places out of the layout it is given, as HardPlacement does, so a
    // second game on map 7 needs a layout that is still full.
    EXPECT_NE(data.CurrentLevelMap(), first);
    ASSERT_TRUE(data.ResetCurrentData(3, State(&row)));
    EXPECT_EQ(model.difficulty, 1);
    EXPECT_EQ(row.PairCount, 3);   // 10 tiles: the whole part
    EXPECT_EQ(row.Seconds, 480);   // the clock only grows

    // Past the last key: level mod count + 1.
    ASSERT_TRUE(data.ResetCurrentData(4, State()));
    // With three rows, 4 mod 3 + 1 gives key 2.
    EXPECT_EQ(data.CurrentLevelData()->ID, 2);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(data.GetConfigContent("9"), Row(10));
}

TEST_F(GameDataManagerTest, BadLevelFilesAreLoggedByNameAndPlayKeyOne) {
    // Key 5 is a gap below the last key, 6. Without row 6, level 5 would lie past the end and wrap
    // to 5 mod 4 + 1 = 2 instead of being reported.
    Store("config", R"({"LevelObjs":[{"ID":1,"Map":1,"Difficulty":3},{"ID":2,"Map":2,"Difficulty":3},
                                     {"ID":3,"Map":3,"Difficulty":3},{"ID":4,"Map":4,"Difficulty":3},
                                     {"ID":6,"Map":1,"Difficulty":3}]})");
    Store("1", Row(9));
    Store("2", R"({"l":[{"p":[0,0,0],"t":[[0,0]]}]})");  // a tile of two numbers
    auto cipher = *HalvexUtils::getAnotherByte(std::vector<std::uint8_t>(40, 'x'));
    cipher.pop_back();
    StoreBytes("3", cipher);  // does not decipher
    // map 4 is missing
    auto& data = *GameDataManager::Instance();
    data.Init();

    struct Case {
        int level;
        const char* logged;
    };
    const Case cases[] = {
        {2, "level file \"2\""}, {3, "level file \"3\""}, {4, "level file \"4\""}, {5, "no row for key 5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        log.Clear();
        // The map id is 0 again, so the 1 expected below must come from this case's own reset.
        model = {};
        ASSERT_TRUE(data.ResetCurrentData(c.level, State()));
        EXPECT_EQ(data.CurrentLevelData()->ID, 1);
        EXPECT_EQ(data.CurrentLevelMap()->TileCount(), 9);
        EXPECT_EQ(model.mapId, 1);
        EXPECT_GE(log.Count(engine::LogType::Error, c.logged), 1) << testing::PrintToString(log.Messages());
        EXPECT_EQ(log.Count(engine::LogType::Error, "plays key 1 instead"), 1);
    }
    EXPECT_EQ(data.GetConfigContent("4"), "");
}

TEST_F(GameDataManagerTest, WithoutAPlayableKeyOneNothingIsBuilt) {
    Store("config", "{\"LevelObjs\": [");  // a damaged catalogue
    auto& data = *GameDataManager::Instance();
    data.Init();
    EXPECT_EQ(data.RowCount(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error, "level file \"config\""), 1);

    // The row and the model start with values of their own, to show that a refused reset leaves
    // both as they were.
    TableTemplateLevelIntegral row(1);
    row.PairCount = 8;
    model.mapId = 5;
    EXPECT_FALSE(data.ResetCurrentData(1, State(&row)));
    EXPECT_EQ(data.CurrentLevelData(), nullptr);
    EXPECT_EQ(data.CurrentLevelMap(), nullptr);
    EXPECT_EQ(row.PairCount, 8);
    EXPECT_EQ(model.mapId, 5);
    EXPECT_EQ(log.Count(engine::LogType::Error, "has no playable layout"), 1);
}

TEST_F(GameDataManagerTest, TheShippedLevelsAllBuild) {
    engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
    auto& data = *GameDataManager::Instance();
    data.Init();
    ASSERT_GE(data.RowCount(), 200);
    for (int level = 1; level <= data.RowCount(); ++level) {
        ASSERT_TRUE(data.ResetCurrentData(level, State())) << level;
        // The reset also returns true when key 1 is played instead, so the ID is what shows that
        // the level itself was built.
        EXPECT_EQ(data.CurrentLevelData()->ID, level);
        // Tiles leave the board in threes, so with another count some would remain that no triple
        // could clear.
        EXPECT_EQ(data.CurrentLevelMap()->TileCount() % 3, 0) << level;
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
