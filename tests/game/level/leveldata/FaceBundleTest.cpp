// The tile-face bundle the data build draws: stored as a text asset, enciphered like the level
// files, one texture per row of the shipped face table.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/Resources.h"
#include "engine/Texture.h"
#include "game/services/userreport/HalvexUtils.h"
#include "tests/game/data/ConfigFiles.h"
#include "tests/support/TestWorld.h"

namespace {

class FaceBundleTest : public WorldTest {};

}  // namespace

TEST_F(FaceBundleTest, EveryFaceOfTheTableLoads) {
    engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
    auto asset = engine::Resources::Load<engine::TextAsset>("ModelAssets/object/assets_resources_models_object_tex");
    ASSERT_TRUE(asset);
    auto plain = ThirdInnerSdk::Base::HalvexUtils::findAnotherByte(asset->GetBytes());
    ASSERT_TRUE(plain);
    auto bundle = engine::AssetBundle::LoadFromMemory(std::move(*plain), "tex");
    ASSERT_TRUE(bundle);

    std::ifstream table(SourceRoot() + "/content/tables/public/Mahjong.tsv");
    ASSERT_TRUE(table) << SourceRoot();
    int faces = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.empty()) continue;
        std::size_t a = line.find('\t'), b = line.find('\t', a + 1);
        std::string image = line.substr(a + 1, b - a - 1);
        SCOPED_TRACE(image);
        auto texture = bundle->LoadAsset<engine::Texture2D>(image);
        ASSERT_TRUE(texture);
        ASSERT_EQ(texture->Width(), 128);
        ASSERT_EQ(texture->Height(), 160);
        // An ivory plate with transparent rounded corners, and ink on it.
        EXPECT_EQ(texture->GetPixel(0, 0).a, 0);
        EXPECT_EQ(texture->GetPixel(64, 3).a, 255);
        EXPECT_EQ(texture->GetPixel(64, 3), engine::Color32(0xFF, 0xF8, 0xE7, 0xFF));
        int ink = 0;
        for (const auto& p : texture->Pixels())
            if (p.a == 255 && p.g < 0xA0) ++ink;
        EXPECT_GT(ink, 200);
        ++faces;
    }
    EXPECT_EQ(faces, 42);
    EXPECT_EQ(bundle->GetAllAssetNames().size(), 42u);
}
