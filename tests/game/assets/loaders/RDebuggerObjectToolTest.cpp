/*
 * Checks the debug objects that mirror loaders and loaded assets in the scene tree while the
 * platform is the editor, and their absence otherwise. Loaders go through AbstractResourceLoader
 * as usual; the tests then look for the mirror objects by name and walk root, group and entry.
 * Frames are stepped where the mirror is expected to catch up with a loader's state.
 */
#include "game/assets/loaders/RDebuggerObjectTool.h"

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Scene.h"
#include "game/assets/loaders/RSimpleResourceLoader.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"

namespace {

// Does no loading of its own: it stays unfinished until the test calls Finish, which hands over a
// one-byte text asset. That lets the test look at the entry of a loader still under way.
class DebuggedLoader : public AbstractResourceLoader {
public:
    void Finish() { OnFinish(std::make_shared<engine::TextAsset>("t", engine::Bytes{'x'})); }
};

// Returns the first group below the root of that kind, or null when the root is missing or still
// has no children.
engine::Transform* Group(const std::string& kind) {
    engine::SceneObject* root = engine::SceneObject::Find("__" + kind + "__");
    return root && root->GetTransform()->ChildCount() ? root->GetTransform()->GetChild(0) : nullptr;
}

}  // namespace

class RDebuggerObjectToolTest : public LoaderTest {};

TEST_F(RDebuggerObjectToolTest, TheEditorShowsLoadersAndAssetsByGroup) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxEditor);
    auto a = AbstractResourceLoader::AutoNew<DebuggedLoader>("t/a", nullptr);
    auto b = AbstractResourceLoader::AutoNew<DebuggedLoader>("t/b", nullptr);
    engine::Transform* group = Group(RResourceLoaderDebugger::Kind);
    ASSERT_TRUE(group);
    EXPECT_EQ(engine::SceneManager::ActiveScene()->RootObjects().front()->Name(), "__ResourceLoaderDebuger__");
    EXPECT_EQ(group->GetSceneObject()->Name(), "DebuggedLoader(2)");
    ASSERT_EQ(group->ChildCount(), 2);
    EXPECT_EQ(group->GetChild(0)->GetSceneObject()->Name(), "DebuggedLoader-t/a-");
    // The description is the tail of the entry's name, and the rename shows at once, with no frame
    // stepped.
    a->SetDesc("board");
    EXPECT_EQ(group->GetChild(0)->GetSceneObject()->Name(), "DebuggedLoader-t/a-board");
    Runtime().Step(0.02f);
    EXPECT_EQ(group->GetChild(0)->GetSceneObject()->GetComponent<RResourceLoaderDebugger>()->RefCount, 1);

    a->Finish();
    // The single reference goes from 1 to 0, so the pass may collect the loader. After the next
    // frame the group counts one entry instead of two.
    AbstractResourceLoader::Release(a);
    AbstractResourceLoader::DoGarbageCollect();
    Runtime().Step(0.02f);
    EXPECT_EQ(group->GetSceneObject()->Name(), "DebuggedLoader(1)");
    EXPECT_EQ(group->ChildCount(), 1);

    CopyContent("UI/Textures/TileFace.png");
    auto texture = RTextureLoader::Load("UI/Textures/TileFace");
    engine::Transform* assets = Group(RResourceLoadedAssetDebugger::Kind);
    ASSERT_TRUE(assets);
    EXPECT_EQ(assets->GetSceneObject()->Name(), "Asset-Texture2D(1)");
    auto* entry = assets->GetChild(0)->GetSceneObject()->GetComponent<RResourceLoadedAssetDebugger>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->MemorySize.substr(entry->MemorySize.size() - 2), "KB");
}

TEST_F(RDebuggerObjectToolTest, NothingIsMadeOutsideTheEditor) {
    auto a = AbstractResourceLoader::AutoNew<DebuggedLoader>("t/a", nullptr);
    CopyContent("UI/Textures/TileFace.png");
    auto texture = RTextureLoader::Load("UI/Textures/TileFace");
    EXPECT_FALSE(engine::SceneObject::Find("__ResourceLoaderDebuger__", true));
    EXPECT_FALSE(engine::SceneObject::Find("__LoadedAssetDebugger__", true));
}
