/*
 * Checks how skeleton renderers are filled with shared skeleton data and emptied again. Filling a
 * renderer takes a counted reference on one loader per skeleton path and starts the renderer's
 * animation; releasing one renderer, or a whole subtree, gives the references back. The failure
 * test covers null and empty arguments, a missing file, a wrong skeleton name and a path without a
 * sub-asset part.
 */
#include "game/assets/loaders/RSkeletonDataAssetLoader.h"

#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"

namespace {

using skeleton::SkeletonGraphic;

constexpr const char* kBanner = "UI/Skeletons/HardLevelBanner";

class RSkeletonDataAssetLoaderTest : public LoaderTest {
protected:
    // The skeleton file alone is not enough: its frames are sprites of the Normal_4 atlas, which
    // needs both its image and its description.
    void SetUp() override {
        LoaderTest::SetUp();
        CopyContent(std::string(kBanner) + ".skeleton.json");
        CopyContent("UI/Atlases/Normal/Normal_4.png");
        CopyContent("UI/Atlases/Normal/Normal_4.atlas.json");
    }
    // Sets the starting animation before there is data, so that filling the renderer can start it
    // without a further call.
    static SkeletonGraphic* Renderer(const std::string& name, engine::Transform* parent = nullptr) {
        auto* go = engine::SceneObject::Create(name);
        if (parent) go->GetTransform()->SetParent(parent, false);
        auto* graphic = go->AddComponent<SkeletonGraphic>();
        graphic->startingAnimation = "animation";
        graphic->startingLoop = true;
        return graphic;
    }
};

TEST_F(RSkeletonDataAssetLoaderTest, RenderersShareTheShippedBannerAndGiveItBack) {
    auto* root = engine::SceneObject::Create("Screen")->GetTransform();
    SkeletonGraphic* first = Renderer("First", root);
    SkeletonGraphic* second = Renderer("Second", root);
    second->GetSceneObject()->SetActive(false);
    int done = 0;
    RSkeletonDataAssetLoader::SetSkeletonDataAsset(first, kBanner, [&] { ++done; });
    RSkeletonDataAssetLoader::SetSkeletonDataAsset(second, kBanner, [&] { ++done; });
    // Both completions ran inside their calls, even for the inactive second renderer.
    EXPECT_EQ(done, 2);
    ASSERT_TRUE(first->IsValid());
    EXPECT_EQ(first->SkeletonData(), second->SkeletonData());
    // A path with no skeleton name gets its last part as the name: UI/Skeletons/HardLevelBanner
    // gains "|HardLevelBanner". The loader is registered under this long form, so reference counts
    // must be asked for with it.
    const std::string path = RSkeletonDataAssetLoader::SkeletonPathOf(kBanner);
    EXPECT_EQ(path, "UI/Skeletons/HardLevelBanner|HardLevelBanner");
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RSkeletonDataAssetLoader>(path), 2);
    // Filled means playing: the starting animation's first frame is on the image.
    ASSERT_NE(first->CurrentAnimation(), nullptr);
    EXPECT_EQ(first->CurrentAnimation()->frames.size(), 3u);
    ASSERT_TRUE(first->GetImage()->GetSprite());
    EXPECT_EQ(first->GetImage()->GetSprite()->Name(), "Normal_panel_01");

    // Filling again gives the old reference back first.
    RSkeletonDataAssetLoader::SetSkeletonDataAsset(first, kBanner, nullptr);
    // The count goes from 2 to 1 for the old reference and back to 2 for the new one; a leak would
    // show as 3.
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RSkeletonDataAssetLoader>(path), 2);
    // Empties this renderer alone: the count falls from 2 to 1 and the second one keeps the shared
    // data.
    RSkeletonDataAssetLoader::ReleaseSprite(first);
    EXPECT_FALSE(first->IsValid());
    EXPECT_TRUE(second->IsValid());
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RSkeletonDataAssetLoader>(path), 1);
    // The screen's release reaches inactive renderers too.
    RSkeletonDataAssetLoader::ReleaseAllSkeletons(root);
    EXPECT_FALSE(second->IsValid());
    // Entries per renderer and references on the loader are separate books, and both must reach
    // zero.
    EXPECT_EQ(RSkeletonDataAssetLoader::LoadedCount(), 0u);
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RSkeletonDataAssetLoader>(path), 0);
}

TEST_F(RSkeletonDataAssetLoaderTest, FailuresAreLoggedAndLeaveTheRendererEmpty) {
    SkeletonGraphic* renderer = Renderer("Renderer");
    RSkeletonDataAssetLoader::SetSkeletonDataAsset(nullptr, kBanner, nullptr);
    EXPECT_TRUE(log.Contains("graphic == null"));
    RSkeletonDataAssetLoader::SetSkeletonDataAsset(renderer, "", nullptr);
    EXPECT_TRUE(log.Contains("data == null"));
    EXPECT_EQ(RSkeletonDataAssetLoader::Load("", nullptr, false), nullptr);

    int fails = 0;
    // The lambda adds 1 solely for a failure with null data, so the total checks the result and
    // the argument together.
    RSkeletonDataAssetLoader::Load("UI/Skeletons/Nowhere", [&](bool ok, auto data) { fails += !ok && !data; }, false);
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(log.Contains("file[UI/Skeletons/Nowhere] fail to Load"));
    // A name that is not the file's skeleton data finds none.
    RSkeletonDataAssetLoader::Load(std::string(kBanner) + "|Other", [&](bool ok, auto data) { fails += !ok && !data; }, false);
    EXPECT_EQ(fails, 2);
    EXPECT_TRUE(log.Contains("FindSubAsset error"));

    bool completed = false;
    // The completion callback belongs to success. A failed fill is told through the log, and the
    // renderer stays without data.
    RSkeletonDataAssetLoader::SetSkeletonDataAsset(renderer, "UI/Skeletons/Nowhere", [&] { completed = true; });
    EXPECT_FALSE(completed);
    EXPECT_TRUE(log.Contains("fail to load graphic UI/Skeletons/Nowhere"));
    EXPECT_FALSE(renderer->IsValid());
    // A path that is not a sub-asset path ends the load instead of leaving it open.
    auto odd = RSkeletonDataAssetFileLoader::Load(kBanner, nullptr, false, LoaderMode::Sync);
    EXPECT_TRUE(odd->IsCompleted());
    EXPECT_TRUE(odd->IsError());
}

}  // namespace
