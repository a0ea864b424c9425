/*
 * Tests stage map data that is filled from a scene tree. The fixture builds small trees of named
 * nodes with sprites, the data classes copy positions and sprite names out of them, and the tests
 * check the fields, the sprite ids derived from them and a trip through JSON. Stages are appended
 * with each successful fill, while a tree without the expected nodes is refused and adds nothing.
 */
#include "game/data/FuBenStageMapToolsData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/JsonRecord.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "tests/support/TestWorld.h"

namespace {

class FuBenStageMapToolsDataTest : public WorldTest {
protected:
    engine::SceneObject* Node(const std::string& name, engine::SceneObject* parent, engine::Vector3 at = {}) {
        auto* go = engine::SceneObject::Create(name);
        if (parent) go->GetTransform()->SetParent(parent->GetTransform(), false);
        // Set after the parent, so the position counts from the parent; without a parent it is the
        // world position.
        go->GetTransform()->SetLocalPosition(at);
        return go;
    }
    void Show(engine::SceneObject* go, const std::string& spriteName) {
        // Only the sprite's name matters to these tests, so it has no texture and an empty
        // rectangle.
        go->AddComponent<engine::Image>()->SetSprite(
            std::make_shared<engine::Sprite>(spriteName, nullptr, engine::Rect{}, engine::Vector2{0.5f, 0.5f}));
    }
    // A stage at (100, 200) with its node, its chest and `arrows` arrows.
    engine::SceneObject* Stage(const std::vector<std::string>& arrows) {
        auto* stage = Node("Stage", nullptr, {100, 200, 0});
        Node("Background", stage, {5, 6, 0});
        Node("Box", stage, {-10, 30, 0});
        auto* root = Node("JianTou", stage);
        // Arrow number i stands at (i, 1, 0) under a root that has no offset of its own.
        for (std::size_t i = 0; i < arrows.size(); ++i) Show(Node("Arrow", root, {static_cast<float>(i), 1, 0}), arrows[i]);
        return stage;
    }
};

TEST_F(FuBenStageMapToolsDataTest, AFilledStageKeepsItsArrowSpritesThroughReadsAndStorage) {
    FuBenStageMapToolsData map;
    ASSERT_TRUE(map.SetFuBenStageToolsDataBySceneObject(Stage({"Game_bt_NoVideo", "Icon_140_Email01"})));
    ASSERT_EQ(map.StageDatas.size(), 1u);
    auto& stage = map.StageDatas[0];
    // Entry 0 is the Background node and entry 1 the Box, both with the stage's own position
    // added: 100+5 and 200+6, then 100-10 and 200+30.
    EXPECT_EQ(stage.GetScreenPosition(0), engine::Vector2(105, 206));
    EXPECT_EQ(stage.GetScreenPosition(1), engine::Vector2(90, 230));
    EXPECT_EQ(stage.JianTouSpriteIds(), (std::vector<SpriteId>{SpriteId::Game_bt_NoVideo, SpriteId::Icon_140_Email01}));
    // Arrow positions stay local; with the stage added this would be (101, 201, 0).
    EXPECT_EQ(stage.JianTouPosition[1].Position, engine::Vector3(1, 1, 0));

    FuBenStageMapToolsData stored;
    ASSERT_TRUE(engine::JsonRecord::FromJson(engine::JsonRecord::ToJson(map), stored));
    ASSERT_EQ(stored.StageDatas.size(), 1u);
    // Plain numbers are used on purpose: renumbering the sprite ids makes this fail, as maps
    // stored earlier would then show other sprites.
    EXPECT_EQ(stored.StageDatas[0].JianTouSpriteIds(), (std::vector<SpriteId>{static_cast<SpriteId>(52), static_cast<SpriteId>(55)}));
}

TEST_F(FuBenStageMapToolsDataTest, PositionsOutsideTheListAndStagesWithoutArrows) {
    FuBenStageMapToolsData map;
    map.SetFuBenStageToolsDataBySceneObject(Stage({"Game_bt_NoVideo"}));
    // Drops the stage filled just before, so the two fills that follow make a count of two and not
    // three.
    map.ClearStageDatas();
    ASSERT_TRUE(map.SetFuBenStageToolsDataBySceneObject(Stage({})));
    ASSERT_TRUE(map.SetFuBenStageToolsDataBySceneObject(Stage({"Icon_140_Gold", "Icon_140_Gold", "Icon_140_Lock"})));
    ASSERT_EQ(map.StageDatas.size(), 2u);
    // A reference into the vector. Another successful fill could move the elements, so it is not
    // used after the last fill attempt below.
    auto& bare = map.StageDatas[0];
    // The fill leaves no arrow entries here, although a fresh stage starts with two.
    EXPECT_TRUE(bare.JianTouPosition.empty());
    EXPECT_TRUE(bare._jianTouSpriteIdInt.empty());
    EXPECT_TRUE(bare.JianTouSpriteIds().empty());
    EXPECT_EQ(bare.ScreenPosition.size(), 2u);
    // The same sprite name twice gives two ids; arrows are not merged.
    EXPECT_EQ(map.StageDatas[1].JianTouSpriteIds().size(), 3u);
    // Valid indexes are 0 and 1. Others, also negative ones, give a zero vector instead of
    // failing.
    for (int outside : {2, -1}) EXPECT_EQ(bare.GetScreenPosition(outside), engine::Vector2());
    bare.Clear();
    EXPECT_EQ(bare.GetScreenPosition(0), engine::Vector2());

    auto* lonely = Node("Lonely", nullptr);
    EXPECT_FALSE(map.SetFuBenStageToolsDataBySceneObject(lonely));
    EXPECT_EQ(map.StageDatas.size(), 2u);
}

TEST_F(FuBenStageMapToolsDataTest, BackgroundSpriteIdsAreReadFromTheirNames) {
    FuBenStageMapToolsData map;
    // A fresh map, an empty name and an unknown name all give Invalid.
    EXPECT_EQ(map.DownBackgroundSpriteId(), StageMapSprites::Invalid);
    map._upBackgroundSpriteIdString = "";
    EXPECT_EQ(map.UpBackgroundSpriteId(), StageMapSprites::Invalid);
    map._upBackgroundSpriteIdString = "NoSuchSprite";
    EXPECT_EQ(map.UpBackgroundSpriteId(), StageMapSprites::Invalid);

    auto* screen = Node("Map", nullptr);
    // Made by hand instead of with Node because the background size is taken from a
    // RectTransform's size delta.
    auto* down = engine::SceneObject::Create("DownBackground")->AddComponent<engine::RectTransform>();
    down->GetTransform()->SetParent(screen->GetTransform(), false);
    down->SetSizeDelta({1080, 2400});
    // The sprite sits on a child named 1, not on the background node itself.
    Show(Node("1", down->GetSceneObject()), "Game_BG");
    Show(Node("1", Node("UpBackground", screen)), "bgrepeat");
    ASSERT_TRUE(map.SetBackground(screen));
    EXPECT_EQ(map.DownBackgroundSpriteId(), SpriteId::Game_BG);
    EXPECT_EQ(map._upBackgroundSpriteIdString, "bgrepeat");
    EXPECT_EQ(map.BackgroundSize, engine::Vector2(1080, 2400));

    FuBenStageMapData runtime;
    runtime.SetBackgroundSpriteId(SpriteId::Home_panel_01);
    EXPECT_EQ(runtime._backgroundSpriteIdString, "Home_panel_01");
    runtime._backgroundSpriteIdString = "";
    EXPECT_EQ(runtime.BackgroundSpriteId(), StageMapSprites::Invalid);
    runtime.StageDatas.resize(2);
    runtime.StageDatas[1].ScreenPosition[1] = {3, 4};
    runtime.Clear();
    // Clear resets the stages in place and keeps their number, unlike ClearStageDatas, which
    // removes them: (3, 4) is back to zero but both stages remain.
    EXPECT_EQ(runtime.StageDatas.size(), 2u);
    EXPECT_EQ(runtime.StageDatas[1].GetScreenPosition(1), engine::Vector2());
}

}  // namespace
