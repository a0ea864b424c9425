/*
 * Tests which tile faces GameModel deals, how it builds their materials and how it tracks face
 * unlocks. The fixture writes enciphered level files into a temporary data folder and fills the
 * static tables with rows it owns. A test adds its faces and level rows first and then calls
 * InitMaterials, which reads them. Tests that deal go on through StartLevel and draw with
 * GetNextIndex.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "game/data/tables/TableTemplates.h"
#include "game/level/leveldata/GameDataManager.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/services/userreport/HalvexUtils.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// A level catalogue and one small layout, enciphered under their hashed names as the data build
// writes them, and a face table.
class GameModelFacesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's files.
        _dir = fs::temp_directory_path() / ("gamemodel-faces-" + std::to_string(::getpid()));
        fs::create_directories(_dir / "Resources" / "Configs" / "tiles");
        // The data path has to point at the folder, and both level files have to be in it, before
        // GameDataManager::Init runs at the end of this method.
        engine::Application::SetDataPath(_dir.string());
        WriteLevelFile("config",
                       R"({"LevelObjs":[{"ID":1,"Map":7,"Difficulty":10},{"ID":2,"Map":7,"Difficulty":3},)"
                       R"({"ID":3,"Map":7,"Difficulty":8}]})");
        WriteLevelFile("7", R"({"l":[{"p":[0,0,0],"t":[[0,0,0],[100,0,0],[200,0,0]]}]})");
        GameDataManager::Instance()->Init();
    }
    void TearDown() override {
        WorldTest::TearDown();
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(_dir, ignored);
    }

    // Writes one text where GameDataManager looks for it: the content goes through getAnotherByte
    // and the file name through ResourcePathOf. The method returns void because the ASSERT macros
    // can only be used in such functions.
    void WriteLevelFile(const std::string& name, const std::string& text) {
        auto bytes = ThirdInnerSdk::Base::HalvexUtils::getAnotherByte(
            std::vector<std::uint8_t>(text.begin(), text.end()));
        ASSERT_TRUE(bytes);
        std::ofstream out(_dir / "Resources" / (GameDataManager::ResourcePathOf(name) + ".bytes"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }

    void WriteBundle(const engine::Bytes& plain) {
        auto bytes = ThirdInnerSdk::Base::HalvexUtils::getAnotherByte(plain);
        ASSERT_TRUE(bytes);
        fs::create_directories(_dir / "Resources" / "ModelAssets" / "object");
        std::ofstream out(_dir / "Resources" / (std::string(GameModel::BundleAssetPrefix) + "tex.bytes"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }

    void AddFace(int id, int unlockLevel, int type) {
        // The constructor gets the position in the table while the id is set separately, so a test
        // can skip ids or repeat one.
        _faces.push_back(std::make_unique<TableTemplateMahjong>(static_cast<int>(_faces.size())));
        _faces.back()->SetTemplateId(id);
        _faces.back()->UnlockLevel = unlockLevel;
        _faces.back()->Type = type;
        // The image name has no extension; the tile bundle holds the matching texture as
        // "mj_1.png" for face 1.
        _faces.back()->MahjongImage = "mj_" + std::to_string(id);
        TableTemplateMahjong::MahjongTemplates.push_back(_faces.back().get());
    }

    TableTemplateLevelIntegral* AddLevelRow(int id, int type) {
        _rows.push_back(std::make_unique<TableTemplateLevelIntegral>(id));
        _rows.back()->SetTemplateId(id);
        _rows.back()->Type = type;
        // The static table keeps a raw pointer. The row belongs to _rows, so it lives until the
        // fixture is destroyed, which is after TearDown.
        TableTemplateLevelIntegral::LevelDatas[id] = _rows.back().get();
        return _rows.back().get();
    }

    // What the board does at a level start: select the catalogue row, then deal.
    void StartLevel(int level) {
        GameModel* game = GameModel::Instance();
        PlayerModel::Instance()->SetLevel(level);
        // The three fields handed over are the ones the tests read back from GameModel to see the
        // selected map, difficulty step and level row.
        ASSERT_TRUE(GameDataManager::Instance()->ResetCurrentData(
            level, {game->CurrentMapId, game->CurrentDifficulty, game->CurrentLevelData}));
        game->SetCurrentLevelMjs();
        game->ClearCurrentTemplates();
    }

    fs::path _dir;
    std::vector<std::unique_ptr<TableTemplateMahjong>> _faces;
    std::vector<std::unique_ptr<TableTemplateLevelIntegral>> _rows;
};

TEST_F(GameModelFacesTest, TheFaceCountFollowsTheCatalogueDifficultyAndTheStep) {
    // Twelve faces, each of its own type, are more than the catalogue difficulty of 10 for level
    // 1, so the catalogue sets the upper limit and not the table.
    for (int id = 1; id <= 12; ++id) AddFace(id, 0, id);
    AddLevelRow(1, 1);  // faces in table order
    GameModel* game = GameModel::Instance();
    game->InitMaterials();  // no bundle: plain materials, still counted as loaded
    EXPECT_TRUE(game->MaterialLoaded);
    EXPECT_NE(game->GetModelMaterial(12, false), nullptr);
    EXPECT_TRUE(log.Contains("no tile bundle"));

    // Entry 0 belongs to step 1. Steps 1 and 2 deal all ten faces, steps 3 to 5 cut the number
    // down to 9, 7 and 6, and step 6 is back at ten.
    const std::vector<std::size_t> dealtPerStep = {10, 10, 9, 7, 6, 10};
    StartLevel(1);
    EXPECT_EQ(game->CurrentDifficulty, 1);  // a new map starts at step 1
    for (std::size_t step = 0; step < dealtPerStep.size(); ++step) {
        SCOPED_TRACE(step + 1);
        game->CurrentDifficulty = static_cast<int>(step) + 1;
        // The faces dealt for the step before are dropped, so the next draw works with the step
        // just set.
        game->ClearCurrentTemplates();
        EXPECT_EQ(game->GetNextIndex(), 1);
        EXPECT_EQ(game->Dealer().Dealt().size(), dealtPerStep[step]);
    }
}

TEST_F(GameModelFacesTest, AHardRowDealsThePatternOfThePlayerLevel) {
    // Three pairs of faces of different types. The pattern expected for level 25 takes types 4 and
    // 6 and leaves out type 1, so faces 10 and 11 must not turn up.
    for (int id : {10, 11}) AddFace(id, 0, 1);
    for (int id : {30, 31}) AddFace(id, 0, 4);
    for (int id : {40, 41}) AddFace(id, 0, 6);
    AddLevelRow(25, 2);
    GameModel* game = GameModel::Instance();
    game->InitMaterials();
    // Catalogue rows cycle past the last key: level 25 plays key 2 of 3 when 25 mod 3 = 1.
    StartLevel(25);
    ASSERT_NE(game->CurrentLevelData, nullptr);
    EXPECT_EQ(game->CurrentLevelData->TemplateId(), 25);
    // The order is that of the pattern and not of the table: 31 comes before 30 although it was
    // added later.
    EXPECT_EQ(game->Dealer().LevelFaces().Faces, (std::vector<int>{31, 30, 40, 41}));
    std::vector<int> dealt;
    for (int i = 0; i < 4; ++i) dealt.push_back(game->GetNextIndex());
    const int faces = GameDataManager::Instance()->CurrentLevelData()->Difficulty;
    ASSERT_EQ(faces, 3);
    // Catalogue key 2 has difficulty 3, so only the first three of the four pattern faces are in
    // play and the fourth draw starts again at 31.
    EXPECT_EQ(dealt, (std::vector<int>{31, 30, 40, 31}));
}

TEST_F(GameModelFacesTest, FaceMaterialsComeFromTheEncipheredTileBundle) {
    std::ifstream png(std::string(TILEGAME_CONTENT_DIR) + "/Resources/UI/Textures/TileFace.png", std::ios::binary);
    engine::Bytes face((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as empty, so this stops the test before it builds a
    // bundle without a picture.
    ASSERT_FALSE(face.empty());
    WriteBundle(engine::AssetBundle::Build({{"mj_1.png", face}}));
    AddFace(1, 0, 1);
    AddFace(2, 0, 1);  // its texture is missing
    AddFace(1, 3, 1);  // a repeated id
    GameModel* game = GameModel::Instance();
    game->InitMaterials();
    EXPECT_TRUE(game->MaterialLoaded);
    // The count is that of table rows, so the repeated id is included: three rows, but only the
    // ids 1 and 2.
    EXPECT_EQ(game->MahjongCount, 3);
    auto first = game->GetModelMaterial(1, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetShader()->Name(), "Unlit/Transparent");
    EXPECT_NE(first->GetTexture("_MainTex"), nullptr);
    auto second = game->GetModelMaterial(2, false);
    ASSERT_NE(second, nullptr);
    // A face whose texture is missing still gets a material, just without a picture; the log names
    // the face.
    EXPECT_EQ(second->GetTexture("_MainTex"), nullptr);
    // Materials are looked up by face id and not by table position: there are three rows, but no
    // face 3.
    EXPECT_EQ(game->GetModelMaterial(3, false), nullptr);
    EXPECT_TRUE(log.Contains("no texture mj_2 for face 2"));
    EXPECT_TRUE(log.Contains("face id 1 repeats"));
}

TEST_F(GameModelFacesTest, ABundleThatDoesNotDecipherLeavesPlainMaterials) {
    fs::create_directories(_dir / "Resources" / "ModelAssets" / "object");
    // Written directly, because WriteBundle would encipher the text. The temporary stream closes
    // at the end of the statement, so the content is on disk before InitMaterials reads it.
    std::ofstream(_dir / "Resources" / (std::string(GameModel::BundleAssetPrefix) + "tex.bytes")) << "not enciphered";
    AddFace(1, 0, 1);
    GameModel* game = GameModel::Instance();
    game->InitMaterials();
    EXPECT_TRUE(game->MaterialLoaded);
    EXPECT_NE(game->GetModelMaterial(1, false), nullptr);
    EXPECT_TRUE(log.Contains("does not decipher"));
}

TEST_F(GameModelFacesTest, UnlockProgressAndTheFacesUnlockedAtTheLevel) {
    AddFace(1, 0, 1);
    AddFace(2, 5, 1);
    AddFace(3, 10, 2);
    AddFace(4, 12, 2);
    AddFace(5, 12, 3);
    AddFace(6, 20, 3);
    GameModel* game = GameModel::Instance();
    // The level is set before InitMaterials because that call already works out the unlock
    // figures; later level changes need ResetUnlockCard.
    PlayerModel::Instance()->GameRecordRole()->Level = 11;
    game->InitMaterials();
    // Distinct unlock levels in rising order: 12 is listed once for two faces, and level 0, open
    // from the start, is left out.
    EXPECT_EQ(game->UnlockCardLevels, (std::vector<int>{5, 10, 12, 20}));
    EXPECT_EQ(game->UnlockCardLastLevel, 10);
    EXPECT_EQ(game->UnlockCardNextLevel, 12);
    // Level 11 lies between 10 and 12, so the progress is (11 - 10) / (12 - 10) = 0.5. Faces 1 to
    // 3 are unlocked by then.
    EXPECT_FLOAT_EQ(game->UnlockProgress, 0.5f);
    EXPECT_FLOAT_EQ(game->UnlockProgressOld, 0.0f);
    EXPECT_EQ(game->UnlockCardCount, 3);

    PlayerModel::Instance()->GameRecordRole()->Level = 12;
    game->ResetUnlockCard();
    EXPECT_EQ(game->UnlockCardCount, 5);
    // Only the faces whose unlock level is exactly 12 are returned, and the unused slots of the
    // four are filled with 0.
    EXPECT_EQ(game->GetUnlockIDs(), (std::array<int, 4>{4, 5, 0, 0}));

    PlayerModel::Instance()->GameRecordRole()->Level = 25;
    game->ResetUnlockCard();
    EXPECT_EQ(game->UnlockCardLastLevel, 20);
    // Past the last unlock level, 20, no face is left to wait for, yet the next level still gets a
    // value above the player's.
    EXPECT_EQ(game->UnlockCardNextLevel, 75);
    EXPECT_TRUE(log.Contains("ResetUnlockCard: UnlockCardLastLevel = 20, UnlockCardNextLevel = 75, UnlockCardCount = 6"));
}

}  // namespace
