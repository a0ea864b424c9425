/*
 * Changes a model's main texture, once directly and otherwise through a paint change that loads
 * the texture by path. The paint change runs over several frames, so the tests step the world
 * before they look at the renderer's material. The loader's reference count is the second thing
 * watched: it shows that the helper holds its loader while the texture is in use and gives it back
 * on the next change or at its own end.
 */
#include "game/presentation/models/TankTextureHelper.h"
#include "game/presentation/models/TuZhuangHelper.h"

#include <gtest/gtest.h>

#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneObject.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"

namespace {

// Loader paths carry no extension; SetUp adds .png when it copies the files.
constexpr const char* kFace = "UI/Textures/TileFace";
constexpr const char* kShadow = "Materials/Match3D/TileShadow";

// The body starts with a material that has no main texture, so a texture found there later was set
// by the helper under test.
class TextureHelpersTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        CopyContent(std::string(kFace) + ".png");
        CopyContent(std::string(kShadow) + ".png");
        model = engine::SceneObject::Create("tank");
        body = model->AddComponent<engine::SkinnedMeshRenderer>();
        body->SetSharedMaterial(std::make_shared<engine::Material>("Body", engine::Shader::Find("Unlit/Color")));
        helper = model->AddComponent<TuZhuangHelper>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime().Step(0.02f);
    }
    std::shared_ptr<engine::Texture> MainTexture() { return body->GetMaterial()->GetTexture(TuZhuangHelper::MainTexName); }
    // The callback writes to a local by reference, so the load has to complete before Load
    // returns. The last argument asks for that.
    static std::shared_ptr<engine::Texture2D> Loaded(const char* path) {
        std::shared_ptr<engine::Texture2D> texture;
        RTextureLoader::Load(path, [&](bool, std::shared_ptr<engine::Texture2D> t) { texture = t; }, true);
        return texture;
    }

    engine::SceneObject* model = nullptr;
    engine::SkinnedMeshRenderer* body = nullptr;
    TuZhuangHelper* helper = nullptr;
};

TEST_F(TextureHelpersTest, TheMainTextureNeedsARendererAndATexture) {
    auto* textures = model->AddComponent<TankTextureHelper>();
    auto face = std::make_shared<engine::Texture2D>("Face", 2, 2);
    // Both refused calls come before the valid one, while the texture is still null, so a change
    // made by either would be seen.
    textures->ChangeMainTexture(nullptr, face);
    textures->ChangeMainTexture(body, nullptr);
    EXPECT_EQ(MainTexture(), nullptr);
    textures->ChangeMainTexture(body, face);
    EXPECT_EQ(MainTexture(), face);
}

TEST_F(TextureHelpersTest, APaintSchemeChangeSetsItsTextureAndHoldsItsLoader) {
    helper->ChangeTuZhuang(body, kFace);
    Frames(5);
    ASSERT_NE(MainTexture(), nullptr);
    EXPECT_EQ(MainTexture()->Name(), Loaded(kFace)->Name());
    // Read after Loaded() fetched the same path, so a count of 1 also shows that this extra load
    // left no hold behind: what remains is the helper's.
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RTextureLoader>(kFace), 1);
    // Nothing without a renderer or a path; the texture stays.
    helper->ChangeTuZhuang(nullptr, kShadow);
    helper->ChangeTuZhuang(body, "");
    Frames(5);
    EXPECT_EQ(MainTexture()->Name(), Loaded(kFace)->Name());
}

// Two changes in a row: the first load is given back before the second starts, and the first
// (now stale) routine never puts its texture over the second's.
TEST_F(TextureHelpersTest, TheNewestOfTwoChangesStays) {
    helper->ChangeTuZhuang(body, kFace);
    helper->ChangeTuZhuang(body, kShadow);
    // Checked before a frame has run: the old loader is released inside the second call, not when
    // the stale routine ends.
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RTextureLoader>(kFace), 0);
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RTextureLoader>(kShadow), 1);
    Frames(5);
    ASSERT_NE(MainTexture(), nullptr);
    EXPECT_EQ(MainTexture()->Name(), Loaded(kShadow)->Name());
}

TEST_F(TextureHelpersTest, TheHelpersEndGivesItsLoaderBack) {
    helper->ChangeTuZhuang(body, kFace);
    Frames(2);
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RTextureLoader>(kFace), 1);
    // DestroyImmediate ends the component before it returns, so the count has to fall without a
    // further frame.
    engine::Object::DestroyImmediate(helper);
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RTextureLoader>(kFace), 0);
}

}  // namespace
