/*
 * Checks ResourceManager against files that each loading test writes into a temporary folder.
 * SetUp makes that folder the data folder, Write puts resources under content/Resources, and the
 * tests then load them by a path without its extension. Besides the returned objects they count
 * warnings, which is how a repeated load is told from a cached one. The last test needs no files
 * and only races threads for the instance.
 */
#include "game/ui/ResourceManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Texture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using quenn::game::ResourceManager;

namespace {

class GameResourceManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
    }
    // Makes the missing parent folders first, since ofstream does not create them. Binary mode
    // keeps PNG bytes unchanged on platforms that translate line ends.
    void Write(const std::string& resourcePath, const std::string& bytes) const {
        std::string file = folder / ("content/Resources/" + resourcePath);
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    int Warnings(const std::string& text) const {
        int n = 0;
        // The whole message must match; each hit adds true as 1.
        for (const engine::LogEntry& e : log.Entries()) n += e.type == engine::LogType::Warning && e.message == text;
        return n;
    }
    TempFolder folder;
};

}  // namespace

TEST_F(GameResourceManagerTest, TemplatesLoadOnceAndCopiesGoUnderTheirParent) {
    // Position and scale differ from the values expected below, so the test can tell that the copy
    // was reset.
    Write("Prefabs/UIs/Match/home/Prefabs/LanguageItem.prefab",
          R"({"root": {"id": 1, "name": "LanguageItem", "position": [5, 6, 7], "scale": [2, 2, 2],
                       "components": [{"type": "RectTransform"}]}})");
    auto* list = engine::SceneObject::Create("List")->AddComponent<engine::RectTransform>();
    ResourceManager* m = ResourceManager::Instance();
    engine::SceneObject* a = m->CreateObjectByTemplate("Prefabs/UIs/Match/home/Prefabs/LanguageItem", list);
    engine::SceneObject* b = m->CreateObjectByTemplate("Prefabs/UIs/Match/home/Prefabs/LanguageItem", list);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Two copies but one warning: the second came from the template already loaded.
    EXPECT_EQ(Warnings("LoadPrefab : LanguageItem"), 1);
    EXPECT_EQ(a->GetTransform()->Parent(), list);
    EXPECT_EQ(a->GetTransform()->LocalScale(), engine::Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(a->GetTransform()->LocalPosition().z, 0);

    // A missing template is none every time, with one warning.
    EXPECT_EQ(m->CreateObjectByTemplate("Prefabs/UIs/Nothing", list), nullptr);
    EXPECT_EQ(m->LoadPrefab("Prefabs/UIs/Nothing"), nullptr);
    // The name is empty in this warning. Two failed requests, through two different methods, still
    // log it once.
    EXPECT_EQ(Warnings("LoadPrefab : "), 1);
}

TEST_F(GameResourceManagerTest, FlagsComeFromTheSmallAtlasByName) {
    // The texture is 4 wide, so two sprites of 2 by 2 fit side by side: English from x 0, French
    // from x 2.
    engine::Texture2D texture("language_0", 4, 2);
    engine::Bytes png = texture.EncodeToPng();
    Write("UI/Atlases/Small/language/language_0.png", std::string(png.begin(), png.end()));
    Write("UI/Atlases/Small/language/language_0.atlas.json",
          R"({"sprites": [{"name": "English", "rect": [0, 0, 2, 2]}, {"name": "French", "rect": [2, 0, 2, 2]}]})");
    ResourceManager* m = ResourceManager::Instance();
    auto french = m->LoadSpriteFromAtlas("language", "French");
    ASSERT_NE(french, nullptr);
    EXPECT_EQ(french->GetRect().x, 2);
    // Here the atlas loads but lacks the sprite; on the next line no such atlas was written.
    EXPECT_EQ(m->LoadSpriteFromAtlas("language", "German"), nullptr);
    EXPECT_EQ(m->LoadSpriteFromAtlas("flags", "French"), nullptr);
}

TEST_F(GameResourceManagerTest, ThreadsRacingForTheInstanceGetOne) {
    // Sized before the threads start, so each writes its own element without a lock and nothing is
    // reallocated.
    std::vector<ResourceManager*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = ResourceManager::Instance(); });
    // The results may be read only after every thread has finished.
    for (std::thread& t : threads) t.join();
    for (ResourceManager* m : seen) EXPECT_EQ(m, seen[0]);
    EXPECT_NE(seen[0], nullptr);
}
