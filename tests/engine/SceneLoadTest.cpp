/*
 * Loads small scene files written to a temporary content folder and checks which scenes and
 * objects are left afterwards. A single load takes the place of what was there, an additive one
 * joins it, and the asynchronous calls take effect only in the next runtime step. A load that
 * fails gives null, logs an error and leaves the active scene alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

class SceneLoadTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
        Write("Room", R"({"roots": [{"id": 1, "name": "Floor", "position": [0, 1, 0],
                                       "children": [{"id": 2, "name": "Rug"}]},
                                      {"id": 3, "name": "Eye", "components": [{"type": "Camera"}]}]})");
        Write("Hall", R"({"roots": [{"name": "Pillar"}]})");
        // Valid JSON but without the roots list, so it gets past the parser and fails as not being
        // a scene.
        Write("Broken", R"({"rooms": []})");
    }
    void Write(const std::string& name, const std::string& text) const {
        std::string file = folder / ("content/Resources/Scenes/" + name + ".scene");
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::vector<std::string> RootNames(engine::Scene* s) {
        std::vector<std::string> names;
        for (auto* o : s->RootObjects()) names.push_back(o->Name());
        return names;
    }
    TempFolder folder;
};

TEST_F(SceneLoadTest, SingleLoadReplacesTheScenesButKeepsTheKeptObjects) {
    auto* old = engine::SceneObject::Create("Old");
    auto* kept = engine::SceneObject::Create("Kept");
    engine::Object::DontDestroyOnLoad(kept);
    // A Ref reads false once its object is destroyed, so the test can ask after the load without
    // touching the old pointer. No step runs in between: the load itself must destroy Old.
    engine::Ref<engine::SceneObject> oldRef(old);

    engine::Scene* room = engine::SceneManager::LoadScene("Room");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(engine::SceneManager::ActiveScene(), room);
    EXPECT_EQ(RootNames(room), (std::vector<std::string>{"Floor", "Eye"}));
    EXPECT_EQ(room->RootObjects()[0]->GetTransform()->ChildCount(), 1);
    EXPECT_FLOAT_EQ(room->RootObjects()[0]->GetTransform()->Position().y, 1);
    EXPECT_NE(room->RootObjects()[1]->GetComponent<engine::Camera>(), nullptr);
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(engine::IsLive(kept));
    // Two and not one: Room is loaded, and a second scene remains beside it.
    EXPECT_EQ(engine::SceneManager::LoadedScenes().size(), 2u);
}

TEST_F(SceneLoadTest, AdditiveAcrossFramesAddsAndUnloadRemoves) {
    engine::Scene* room = engine::SceneManager::LoadScene("Room");
    auto op = engine::SceneManager::LoadSceneAsync("Hall", engine::LoadSceneMode::Additive);
    EXPECT_FALSE(op->IsDone());
    // Before the step the scene cannot even be found by name, so a caller must wait for the
    // operation.
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Hall"), nullptr);
    Runtime().Step(0.02f);
    EXPECT_TRUE(op->IsDone());
    engine::Scene* hall = engine::SceneManager::GetSceneByName("Hall");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(RootNames(hall), (std::vector<std::string>{"Pillar"}));
    // An additive load does not make the new scene the active one.
    EXPECT_EQ(engine::SceneManager::ActiveScene(), room);

    auto unload = engine::SceneManager::UnloadSceneAsync("Hall");
    Runtime().Step(0.02f);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Hall"), nullptr);
    EXPECT_NE(engine::SceneManager::GetSceneByName("Room"), nullptr);
}

TEST_F(SceneLoadTest, MissingOrBrokenSceneIsALoggedErrorAndChangesNothing) {
    engine::Scene* before = engine::SceneManager::ActiveScene();
    EXPECT_EQ(engine::SceneManager::LoadScene("Nowhere"), nullptr);
    EXPECT_EQ(engine::SceneManager::LoadScene("Broken"), nullptr);
    EXPECT_TRUE(log.Contains("no scene named 'Nowhere'"));
    EXPECT_TRUE(log.Contains("not a scene"));
    EXPECT_EQ(engine::SceneManager::ActiveScene(), before);
}

}  // namespace
