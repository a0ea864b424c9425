/*
 * Exercises resource loading in both of its modes, straight from the resource folders and through
 * asset bundles that the tests build themselves. The order in bundle mode is fixed: write the
 * bundles, switch the configuration, then initialise, since the initialising picks up the mode and
 * reads the manifest. After that the loaders are asked for assets, and the tests check their
 * callbacks, reference counts and log lines. Asynchronous loads move on only when the runtime is
 * stepped.
 */
#include "game/assets/ResourceManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/AssetBundle.h"
#include "game/assets/loaders/RSimpleResourceLoader.h"
#include "game/assets/loaders/RSpriteLoader.h"
#include "game/data/tables/TableTemplates.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"
#include "tests/game/data/TableTestSupport.h"

namespace {

// Reads shipped content as raw bytes. A file that can't be opened gives an empty result and no
// error, so a wrong path would show up only later, in the load that needs it.
engine::Bytes ContentBytes(const std::string& resourcePath) {
    std::ifstream in(std::string(TILEGAME_CONTENT_DIR) + "/Resources/" + resourcePath, std::ios::binary);
    return engine::Bytes(std::istreambuf_iterator<char>(in), {});
}

engine::Bytes TextBytes(const std::string& s) { return engine::Bytes(s.begin(), s.end()); }

// The first bundle of a path wins; the second one's whole element is skipped.
const char* kManifest = R"({"Elements": {
  "a_ui": {"ResourcePath": "UI/Textures/TileFace.png", "IsRootFile": true},
  "b_dup": {"ResourcePath": "UI/Textures/TileFace.png", "IsRootFile": true, "Infos": ["Extra/X.png"]},
  "c_atlas": {"ResourcePath": "UI/Atlases/Common/Icons.png", "IsRootFile": false}}})";

}  // namespace

// Adds to the loader fixture the switch to bundle mode and a way to put bundles where the manager
// looks for them.
class ResourceManagerTest : public LoaderTest {
protected:
    ResourceManager& Manager() { return *ResourceManager::Instance(); }
    // The tests read the mode and the manifest directly after this call, without stepping a frame,
    // so the routine has to finish inside it.
    void Init() { ContextEntranceUtils::StaticStartRoutine(Manager().InitAsync()); }
    // Changes only the configuration record; the manager takes the mode over when Init runs, so
    // this has to come first.
    void UseBundles() { Manager().ClientResourceConfig->IsLoadAssetBundle = true; }
    void WriteBundle(const std::string& name, const std::vector<std::pair<std::string, engine::Bytes>>& files) const {
        std::string file = folder / ("streaming/Bundles/" + name);
        // An output stream doesn't create folders, so the bundle's parent has to exist before the
        // write.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        engine::Bytes bytes = engine::AssetBundle::Build(files);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(ResourceManagerTest, ResourceStoreModeGoesStraightToTheCollectionPasses) {
    int announced = 0;
    // Counts the bundle loaders created; zero after Init shows that this mode doesn't touch
    // bundles at all.
    RAssetBundleLoader::NewAssetBundleLoaderEvent += [&](const std::string&) { ++announced; };
    Init();
    EXPECT_FALSE(Manager().IsLoadAssetBundle);
    EXPECT_EQ(announced, 0);
    auto loader = RMaterialLoader::Load("UI/Materials/None");
    AbstractResourceLoader::Release(loader);
    // 41 steps of 0.25 are 10.25 seconds of game time, time for the collection passes to remove
    // the released loader.
    for (int i = 0; i < 41; ++i) Runtime().Step(0.25f);
    EXPECT_EQ(AbstractResourceLoader::GetCount<RMaterialLoader>(), 0);

    // Without the record the mode stays and the error is logged.
    Manager().ClientResourceConfig = nullptr;
    Init();
    EXPECT_TRUE(log.Contains("无法解析配置文件ClientResourceConfig"));
}

TEST_F(ResourceManagerTest, MissingBundlesAreLoggedFailuresNotEndlessWaits) {
    UseBundles();
    Init();
    EXPECT_TRUE(Manager().IsLoadAssetBundle);
    EXPECT_TRUE(log.Contains("PreloadABManifest fail"));
    EXPECT_TRUE(log.Contains("[RAssetBundleLoader]找不到ab文件 clientabmanifest"));

    int fails = 0;
    // Counts only a failure reported with a null texture; a failure that still carried one would
    // leave the count at 0.
    RTextureLoader::Load("UI/Textures/TileFace", [&](bool ok, std::shared_ptr<engine::Texture2D> t) { fails += !ok && !t; });
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(log.Contains("找不到ab文件UI/Textures/TileFace.png"));

    // Asked for asynchronously, so the failure may come only after some frames. The three steps
    // are the bound that shows the loader ends instead of waiting for a file that isn't there.
    auto ghost = RAssetBundleLoader::Load("ghost", [&](bool ok, std::shared_ptr<engine::AssetBundle> b) { fails += !ok && !b; }, false,
                                          LoaderMode::Async);
    Runtime().StepFrames(3, 0.02f);
    EXPECT_TRUE(ghost->IsCompleted());
    EXPECT_EQ(fails, 2);
    // A name that climbs out of the bundle folders finds nothing.
    EXPECT_EQ(Manager().FindBundleFile("../secret"), "");
}

TEST_F(ResourceManagerTest, BundleModeReadsThroughTheManifestAtOnceOrAcrossFrames) {
    // The manifest is itself a bundle and has to be in place before Init, like the two bundles it
    // names.
    WriteBundle("clientabmanifest", {{"clientabmanifest.json", TextBytes(kManifest)}});
    WriteBundle("a_ui", {{"UI/Textures/TileFace.png", ContentBytes("UI/Textures/TileFace.png")}});
    WriteBundle("c_atlas", {{"UI/Atlases/Common/Icons.png", ContentBytes("UI/Atlases/Common/Icons.png")},
                         {"UI/Atlases/Common/Icons.atlas.json", ContentBytes("UI/Atlases/Common/Icons.atlas.json")}});
    UseBundles();
    Init();
    // Stops the test before the manifest is dereferenced below.
    ASSERT_TRUE(Manager().ABManifest);
    EXPECT_EQ(Manager().ABManifest->GetABNameFromMainAssetResourcePath("UI/Textures/TileFace.png"), "a_ui");
    EXPECT_FALSE(Manager().ABManifest->IsSubAsset("Extra/X.png"));
    EXPECT_TRUE(log.Contains("<UI/Textures/TileFace.png, a_ui> already in _resourcePathWithABName, fail to add value b_dup"));

    // Async: the callback comes in a later frame, once.
    int calls = 0;
    std::shared_ptr<engine::Texture2D> texture;
    // The callback writes to locals of this test, so it has to arrive before the test ends; the
    // loop below gives it up to four frames.
    auto loader = RAssetFileLoader<engine::Texture2D>::Load("UI/Textures/TileFace.png", [&](bool ok, const LoadedObject& r) {
        ++calls;
        if (ok) texture = r.AssetAs<engine::Texture2D>();
    }, false, LoaderMode::Async);
    // A loader that answered inside the call would already have counted here.
    EXPECT_EQ(calls, 0);
    EXPECT_LT(loader->Progress(), 1.0f);
    for (int i = 0; i < 4 && calls == 0; ++i) Runtime().Step(0.02f);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 32);
    // Three more frames show that the callback isn't repeated.
    Runtime().StepFrames(3, 0.02f);
    EXPECT_EQ(calls, 1);

    // Sync: a sprite out of the atlas bundle inside the call.
    LoadTables(HubData(), {{"sprite", {{"6", "Icon_140_Gold", "Common/Icons"}, {"7", "Icon_140_Heart", "Common/Icons"}}}});
    TableTemplateSprite::CalcSpriteIndex();
    std::shared_ptr<engine::Sprite> sprite;
    RSpriteLoader::Load(7, [&](bool ok, std::shared_ptr<engine::Sprite> s) { if (ok) sprite = s; }, false);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Name(), "Icon_140_Heart");
    // Neither load has been released, so each bundle is held exactly once: c_atlas for the sprite
    // and a_ui for the texture.
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RAssetBundleLoader>("c_atlas"), 1);
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RAssetBundleLoader>("a_ui"), 1);
}

TEST_F(ResourceManagerTest, ReadAllBytesGivesTheWholeFileOrThrows) {
    // The length is given because the text contains a zero byte; without it the string would end
    // after the first letter.
    Write("Bytes/Blob.bytes", std::string("a\0b\xff", 4));
    EXPECT_EQ(ResourceManager::ReadAllBytes(R("Bytes/Blob.bytes")), (engine::Bytes{'a', 0, 'b', 0xff}));
    EXPECT_THROW(ResourceManager::ReadAllBytes(R("Bytes/None.bytes")), std::system_error);
    // A folder isn't a readable file, so it throws just as a missing path does.
    EXPECT_THROW(ResourceManager::ReadAllBytes(R("Bytes")), std::system_error);
    // Failures reach the caller as exceptions alone, and nothing is logged as well.
    EXPECT_TRUE(log.Entries().empty());
}
