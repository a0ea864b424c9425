/*
 * Tests single tiles apart from a running level: their flight onto the board, their grid index,
 * their cover and their use as previews of unlocked faces. The tests create the objects they need
 * and step the runtime by hand. The last one instead loads the real Game3D scene and checks that
 * the board's references are set and that its pool can make a tile. Scale and middle are read from
 * the shared GameModel, so the flight test sets them first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Application.h"
#include "engine/Collider.h"
#include "engine/Find.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/frame/context/GameSignalManager.h"
#include "game/level/board/Game3DControl.h"
#include "game/level/board/MahjongControl.h"
#include "game/level/models/GameModel.h"
#include "tests/support/TestWorld.h"

namespace {

class MahjongControlTest : public WorldTest {
protected:
    MahjongControl* MakeTile() { return engine::SceneObject::Create("Mahjong")->AddComponent<MahjongControl>(); }
    // One frame is a sixtieth of a second, so a time in seconds times 60 gives the frames to step.
    void Step(int frames = 1) { Runtime().StepFrames(frames, 1.0f / 60); }
};

TEST_F(MahjongControlTest, TheFlightBurstsOutByLayerAndSettlesOnItsPlace) {
    struct Case {
        int layer;
        float expectedSeconds;
        float factor;
    };
    // A place whose destination is (3, y, 4) from the middle: 0.04 x |a - 1| x 5 back, plus 0.3 s out.
    const Case cases[] = {{2, 2.5f, 12}, {8, 3.7f, 18}, {0, 0.9f, 4}};
    GameModel* game = GameModel::Instance();
    game->ScaleValue = 1;
    game->MiddleZ = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        MahjongControl* tile = MakeTile();
        tile->MiddlePos = {0, 0};
        // Map units: 3 / 0.0051 and 4 / 0.0051 give the block position (3, y, 4).
        const float seconds = tile->SetPos(3 / 0.0051f, 300, 4 / 0.0051f, c.layer, false);
        EXPECT_NEAR(seconds, c.expectedSeconds, 1e-3f);
        Step(19);  // past the 0.3 s burst
        engine::Vector3 out = tile->GetTransform()->Position();
        // The burst aims at the home x times the factor, 36 for layer 2. The tile is already on
        // its way back after 19 frames, so 80 percent of that is enough.
        EXPECT_GT(out.x, 3 * c.factor * 0.8f);
        Step(static_cast<int>(seconds * 60) + 2);
        engine::Vector3 home = tile->GetTransform()->Position();
        EXPECT_NEAR(home.x, 3, 1e-3f);
        // The home z is the block position plus the model's MiddleZ, hence 4.5.
        EXPECT_NEAR(home.z, 4 + 0.5f, 1e-3f);
        // Height has its own scale: 300 x 0.0027 = 0.81.
        EXPECT_NEAR(home.y, 300 * 0.0027f, 1e-3f);
    }
}

TEST_F(MahjongControlTest, TheGridIndexTruncatesTowardZero) {
    // A tenth of the coordinate with the fraction cut off: -15 gives -1 and -9.9 gives 0. Rounding
    // down would give -2 and -1 and shift the tiles left of the origin.
    const std::vector<std::pair<float, int>> cases = {{-15, -1}, {15, 1}, {-9.9f, 0}, {109.7f, 10}, {-105, -10}};
    for (auto [x, index] : cases) {
        MahjongControl* tile = MakeTile();
        tile->SetPos(x, 100, x, 0, true);
        EXPECT_EQ(tile->IndexX, index) << x;
        EXPECT_EQ(tile->IndexY, index) << x;
    }
}

TEST_F(MahjongControlTest, TheLookChangesOnlyWithTheFreeState) {
    MahjongControl* tile = MakeTile();
    auto* mask = engine::SceneObject::Create("Mask");
    tile->maskObj = mask;
    // The cover is switched on by hand although a new tile counts as free. This mismatch reveals
    // whether a call touches the look: only a real change of state may put it right.
    mask->SetActive(true);
    tile->SetCanPicked(true);  // no change: the cover stays as it is
    EXPECT_TRUE(mask->ActiveSelf());
    tile->SetCanPicked(false);
    EXPECT_TRUE(mask->ActiveSelf());
    tile->SetCanPicked(true);
    EXPECT_FALSE(mask->ActiveSelf());
}

TEST_F(MahjongControlTest, PreviewTilesShowTheUnlockedFacesAndIgnorePointers) {
    auto* root = engine::SceneObject::Create("Unlock");
    auto* preview = root->AddComponent<UnlockMahjongControl>();
    auto* camera = engine::SceneObject::Create("MajCamera")->AddComponent<engine::Camera>();
    preview->MajCamera = camera;
    std::vector<MahjongControl*> tiles;
    for (int i = 0; i < 3; ++i) {
        MahjongControl* t = MakeTile();
        // Marks the tile as a preview, which makes it ignore pointers.
        t->IsUnlockShow = true;
        auto* body = engine::SceneObject::Create("Body");
        t->mesh2 = body->AddComponent<engine::Renderer>();
        preview->Mahjongs.emplace_back(t);
        tiles.push_back(t);
    }
    Step();
    EXPECT_FALSE(tiles[0]->mesh2->GetSceneObject()->ActiveSelf());
    auto& signal = GameSignalManager::Instance()->CommandSignalManager.ShowUnlockMahjongSignal;
    // Four faces for three tiles: they are handed out in order, so the tiles show 7, 8 and 9 and
    // the fourth face is left over.
    signal.Dispatch(true, {7, 8, 9, 10});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tiles[static_cast<std::size_t>(i)]->TemplateId(), 7 + i);
        EXPECT_TRUE(tiles[static_cast<std::size_t>(i)]->GetSceneObject()->ActiveSelf());
    }
    EXPECT_TRUE(camera->GetSceneObject()->ActiveSelf());
    engine::PointerEventData e(nullptr);
    tiles[0]->OnPointerDown(e);
    // The flag is static and thus shared by all tiles, so a press on a preview must not set it.
    EXPECT_FALSE(MahjongControl::IsMouseDown);
    signal.Dispatch(false, {});
    EXPECT_FALSE(tiles[1]->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(camera->GetSceneObject()->ActiveSelf());
    engine::Object::Destroy(root);
    Step();
    EXPECT_EQ(signal.ListenerCount(), 0u);
}

TEST_F(MahjongControlTest, TheGame3DSceneWiresTheBoard) {
    // The data path is set first, so that the scene is loaded from the game's content directory.
    engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
    engine::SceneManager::LoadScene("Game3D");
    Step();
    auto* board = engine::FindObjectOfType<Game3DControl>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->Camera3D && board->Models && board->ModelPool && board->MergeEffect && board->PlateObj &&
                board->BotttomObj && board->Hand);
    ASSERT_EQ(board->PutPlaces.size(), 7u);
    ASSERT_EQ(board->PutDownEffects.size(), 7u);
    // Starts at the second place and compares each with the one before it: the places must run
    // from left to right, as tray positions do.
    for (int i = 1; i < 7; ++i)
        EXPECT_GT(board->PutPlaces[static_cast<std::size_t>(i)]->Position().x, board->PutPlaces[static_cast<std::size_t>(i - 1)]->Position().x);
    EXPECT_EQ(GameModel::Instance()->Camera3D.Get(), board->Camera3D.Get());
    EXPECT_GT(GameModel::Instance()->BaseTileWidth, 0);
    // The pool makes tiles from the tile template, scaled to the normal tile size.
    board->CreateOneModelForPool();
    ASSERT_EQ(board->ModelPoolList.size(), 1u);
    MahjongControl* tile = board->ModelPoolList[0].Get();
    EXPECT_TRUE(tile->imageObj && tile->maskObj && tile->mesh2);
    EXPECT_NE(tile->GetSceneObject()->GetComponent<engine::BoxCollider>(), nullptr);
    // A tile waiting in the pool stays inactive.
    EXPECT_FALSE(tile->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(tile->GetTransform()->LocalScale().x, GameModel::Instance()->NormalScale.x);
    EXPECT_FALSE(log.Contains("Cannot load the tile template"));
}

}  // namespace
