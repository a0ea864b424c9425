/*
 * Checks loading assets by resource path from the content folder. A path without an asset gives
 * null silently, while a missing name or one that holds a project folder gives null and an error
 * line.
 */
#include "game/core/ResourceStoreUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Material.h"
#include "engine/Texture.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/support/TestWorld.h"

namespace {

class ResourceStoreUtilsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Has to be set before the first load, since the material in the test is read from this
        // folder.
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
    }
};

TEST_F(ResourceStoreUtilsTest, LoadsByResourcePathAndRefusesProjectPaths) {
    auto grey = ResourceStoreUtils::LoadAsset<engine::Material>("UI/Materials/UIGrey");
    ASSERT_TRUE(grey);
    EXPECT_TRUE(grey->IsKeywordEnabled("GREY_ON"));
    EXPECT_EQ(ResourceStoreUtils::LoadAsset<engine::Material>("UI/Materials/None"), nullptr);
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_EQ(ResourceStoreUtils::LoadAsset<engine::Material>(std::nullopt), nullptr);
    EXPECT_EQ(ResourceStoreUtils::LoadAsset<engine::Texture2D>("Assets/UI/Textures/TileFace"), nullptr);
    // The folder word is matched in any letter case and inside a longer name, so myASSETS is
    // refused like Assets.
    EXPECT_EQ(ResourceStoreUtils::LoadAsset<engine::Texture2D>("UI/myASSETS/TileFace"), nullptr);
    EXPECT_EQ(ClientLines(log, engine::LogType::Error),
              (std::vector<std::string>{"invalid resource name", "invalid resource name Assets/UI/Textures/TileFace",
                                        "invalid resource name UI/myASSETS/TileFace"}));
}

}  // namespace
