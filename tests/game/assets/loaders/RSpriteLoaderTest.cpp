/*
 * Checks sprites taken from atlases, fonts, and the filling and releasing of images and labels. A
 * sprite id leads to a table row, the row to an atlas path and an index, and the two joined with
 * "|" to a sub-asset loader shared by equal paths. Images and labels hold one loader reference
 * each, given back when they are refilled or released. The tests depend on table rows being loaded
 * before the sprite indexes are computed, and one test runs the shipped table against the shipped
 * atlases.
 */
#include "game/assets/loaders/RSpriteLoader.h"

#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Text.h"
#include <filesystem>

#include "game/assets/loaders/RFontLoader.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "game/core/PathUtils.h"
#include "game/core/SceneObjectHelper.h"
#include "game/data/tables/TableTemplates.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"
#include "tests/game/data/TableTestSupport.h"

class RSpriteLoaderTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        CopyContent("UI/Atlases/Common/Icons.png");
        CopyContent("UI/Atlases/Common/Icons.atlas.json");
        // Ids 0 to 2 on one atlas (indexes 0 to 2), then a run of ten on an atlas text of its
        // own, so id 12 has index 9, past the atlas's four sprites.
        DataPacker::Rows rows;
        // A row is id, sprite name and atlas text. Indexes count within equal atlas text, so
        // "Common/Icons.png" and "Common/Icons" are two runs although both end at one atlas: id 12
        // gets 12 - 3 = 9.
        for (int id = 0; id < 13; ++id)
            rows.push_back({std::to_string(id), "S" + std::to_string(id), id < 3 ? "Common/Icons.png" : "Common/Icons"});
        LoadTables(HubData(), {{"sprite", rows}});
        // Must follow LoadTables, since the indexes are worked out from the rows just loaded.
        TableTemplateSprite::CalcSpriteIndex();
    }
};

TEST_F(RSpriteLoaderTest, SpritesComeByTableIdFromTheirAtlas) {
    std::shared_ptr<engine::Sprite> got;
    auto loader = RSpriteLoader::Load(2, [&](bool ok, std::shared_ptr<engine::Sprite> s) { if (ok) got = s; }, false);
    ASSERT_TRUE(loader);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Name(), "Icon_140_Undo");
    // Id 2 is the third row of its atlas text, so its index is 2, and the atlas path and index are
    // joined by "|".
    EXPECT_EQ(loader->ResourcePathWithExtension(), "UI/Atlases/Common/Icons.png|2");
    // The rectangle is in fractions of the texture: half the width and half the height, from the
    // origin. No sprite gives an empty rectangle.
    EXPECT_EQ(RSpriteLoader::GetSpriteRect(got.get()), engine::Rect(0, 0, 0.5f, 0.5f));
    EXPECT_EQ(RSpriteLoader::GetSpriteRect(nullptr), engine::Rect());
    // The same id gives the same loader with its count raised from 1 to 2, not a second loader.
    EXPECT_EQ(RSpriteLoader::Load(2, nullptr, false), loader);
    EXPECT_EQ(loader->RefCount(), 2);
}

TEST_F(RSpriteLoaderTest, ABadIndexOrIdFailsWithItsErrors) {
    int fails = 0;
    // Id 12 has a row, so a loader is made and its failure reaches the callback. The error shows
    // the computed index 9.
    EXPECT_TRUE(RSpriteLoader::Load(12, [&](bool ok, std::shared_ptr<engine::Sprite> s) { fails += !ok && !s; }, false));
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(log.Contains("FindSubAsset error"));
    EXPECT_TRUE(log.Contains("file[UI/Atlases/Common/Icons.png|9] fail to Load"));
    // Id 13 has no row: no loader is made and the callback is not run, so fails stays at 1.
    // Callers must check for null here.
    EXPECT_EQ(RSpriteLoader::Load(13, [&](bool, std::shared_ptr<engine::Sprite>) { ++fails; }, false), nullptr);
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(log.Contains("找不到图集 templateId: 13"));
    // A path that is not a sub-asset path ends the load instead of leaving it open.
    auto odd = RSpriteAssetFileLoader::Load("UI/Atlases/Common/Icons.png", nullptr, false, LoaderMode::Sync);
    EXPECT_TRUE(odd->IsCompleted());
    EXPECT_TRUE(odd->IsError());
}

TEST_F(RSpriteLoaderTest, TheSubAssetPartIsAnIndexElseASpriteName) {
    // One text after the "|" and the name of the sprite it should give.
    struct Case {
        const char* part;
        const char* sprite;  // empty: the load fails
    };
    // "9" is past the four sprites, and "2x" is neither a whole number nor a sprite name. "2" and
    // the sprite's own name reach the same sprite.
    const Case cases[] = {
        {"2", "Icon_140_Undo"}, {"Icon_140_Undo", "Icon_140_Undo"}, {"9", ""}, {"-1", ""}, {"2x", ""},
        {"", "Icon_140_Gold"},  // the number parse reads empty text as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        auto loader = RSpriteAssetFileLoader::Load(std::string("UI/Atlases/Common/Icons.png|") + c.part, nullptr,
                                                   false, LoaderMode::Sync);
        std::string name;
        ASSERT_TRUE(loader);
        EXPECT_TRUE(loader->IsCompleted());
        // A failed load leaves name empty, which matches the empty sprite text of the failing
        // cases.
        if (auto sprite = loader->AsyncResult().AssetAs<engine::Sprite>()) name = sprite->Name();
        EXPECT_EQ(name, c.sprite);
        AbstractResourceLoader::Release(loader);
    }
}

class RFontLoaderTest : public LoaderTest {};

TEST_F(RFontLoaderTest, FontsLoadByNameAndCallBackOnceEvenOnFailure) {
    CopyContent("Fonts/DejaVuSans.ttf");
    int calls = 0;
    std::shared_ptr<engine::Font> font;
    auto loader = RFontLoader::Load("Fonts/DejaVuSans", [&](bool ok, std::shared_ptr<engine::Font> f) {
        ++calls;
        if (ok) font = f;
    }, false);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->IsDynamic());
    // The loader goes by a .fontsettings path, while the file on disk is a .ttf. FontPathOf turns
    // the first into the second, so fonts are counted by one name and read by the other.
    EXPECT_EQ(loader->ResourcePathWithExtension(), "Fonts/DejaVuSans.fontsettings");
    EXPECT_EQ(RFontLoader::FontPathOf("Fonts/SimHei.fontsettings"), "Fonts/SimHei.ttf");

    calls = 0;
    bool ok = true;
    // With true as the last argument the call returns null even though the callback runs, so the
    // result has to be taken inside the callback.
    EXPECT_EQ(RFontLoader::Load("Fonts/None", [&](bool isOk, std::shared_ptr<engine::Font>) { ++calls; ok = isOk; }, true), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(log.Contains("file[Fonts/None.fontsettings] fail to Load"));
}

TEST_F(RFontLoaderTest, LabelsHoldTheirFontUntilReleased) {
    CopyContent("Fonts/DejaVuSans.ttf");
    engine::SceneObject* screen = engine::SceneObject::Create("Screen");
    engine::SceneObject* child = engine::SceneObject::Create("Title");
    child->GetTransform()->SetParent(screen->GetTransform());
    auto* label = child->AddComponent<engine::Text>();
    child->SetActive(false);  // inactive labels are released too
    int done = 0;
    // Setting the same font again runs the completion again, but the label still holds one
    // reference: done is 2 and the count is 1.
    RFontLoader::SetFont(label, "Fonts/DejaVuSans", [&] { ++done; });
    RFontLoader::SetFont(label, "Fonts/DejaVuSans", [&] { ++done; });
    EXPECT_EQ(done, 2);
    ASSERT_TRUE(label->GetFont());
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RFontLoader>("Fonts/DejaVuSans.fontsettings"), 1);

    // Called on the parent, so the label is found as a child. Its font is cleared and its
    // reference goes from 1 to 0.
    RFontLoader::ReleaseAllFonts(screen->GetTransform());
    EXPECT_EQ(label->GetFont(), nullptr);
    EXPECT_EQ(AbstractResourceLoader::GetRefCount<RFontLoader>("Fonts/DejaVuSans.fontsettings"), 0);

    // A font that does not load leaves the label as it was.
    RFontLoader::SetFont(label, "Fonts/None", [&] { ++done; });
    // The completion is skipped on failure, so done keeps its value from the two good calls.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(label->GetFont(), nullptr);
    RFontLoader::SetFont(nullptr, "Fonts/DejaVuSans", nullptr);
    EXPECT_TRUE(log.Contains("image == null"));
}
// Runs on WorldTest and not on the loader fixture, because it needs the shipped content and the
// full tables instead of a few copied files.
class ShippedSpritesTest : public WorldTest {};

// The shipped sprite table against the shipped atlases: every row's path names a real atlas
// (no doubled atlas folder) and its index finds the sprite of the row's own name.
TEST_F(ShippedSpritesTest, EverySpriteRowResolvesToItsSpriteOfAShippedAtlas) {
    // The paths are set before PathUtils is reset and before the tables are registered, so what
    // follows works from the shipped content. The persistent path gets a folder name of its own,
    // apart from that content.
    engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
    engine::Application::SetPersistentDataPath((std::filesystem::temp_directory_path() / "tilegame-no-update").string());
    PathUtils::ResetForTests();
    engine::SceneObject* root = engine::SceneObject::Create("EntranceRoot");
    ContextEntranceUtils::SetEntranceRoot(root->AddComponent<LoaderTestHost>());
    // Registration is a routine and has to be run to its end before the rows can be visited.
    ASSERT_TRUE(RunToEnd(HubData().RegisterAsync()));

    int rows = 0;
    HubData().TableTemplatesForeach<TableTemplateSprite>(
        [&](TableTemplateSprite& row) {
            ++rows;
            SCOPED_TRACE(row.SpriteName);
            EXPECT_EQ(RSpriteLoader::SpritePathOf({row.AtlasResourcePath, row.SpriteIndex}).find("UI/Atlases/UI/"),
                      std::string::npos);
            std::shared_ptr<engine::Sprite> sprite;
            // The shared pointer taken in the callback keeps the sprite for the checks below, so
            // the returned loader is not needed.
            RSpriteLoader::Load(row.TemplateId(), [&](bool ok, std::shared_ptr<engine::Sprite> s) { if (ok) sprite = s; }, true);
            // Inside the lambda a failed assertion leaves the lambda and not the test, so the
            // remaining rows are still checked. The trace names the row that failed.
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->Name(), row.SpriteName);
        },
        nullptr);
    // The exact count keeps the test from passing on an empty or half-loaded table. It has to
    // change whenever rows are added or removed.
    EXPECT_EQ(rows, 172);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << testing::PrintToString(log.Messages());
}

namespace {

TEST_F(RSpriteLoaderTest, ImagesAreFilledByIdOrNameAndGiveTheirLoaderBack) {
    engine::SceneObject* icon = engine::SceneObject::Create("Icon");
    icon->AddComponent<engine::RectTransform>();
    auto* image = icon->AddComponent<engine::Image>();
    int done = 0;
    // With true as third argument the image's rectangle ends up at 32 by 32, the size checked
    // below.
    RSpriteLoader::SetSprite(image, 2, true, [&] { ++done; });
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->GetSprite()->Name(), "Icon_140_Undo");
    EXPECT_TRUE(image->IsEnabled());
    EXPECT_EQ(image->GetRectTransform()->SizeDelta(), engine::Vector2(32, 32));
    EXPECT_EQ(done, 1);
    // Loads the same id only to get hold of the shared loader; this adds the second reference next
    // to the image's own.
    auto loader = RSpriteLoader::Load(2, nullptr, false);
    EXPECT_EQ(loader->RefCount(), 2) << "the image holds one reference";

    // A second sprite gives the first loader back before it loads.
    EXPECT_TRUE(RSpriteLoader::SetSprite(image, std::string("S1")));
    EXPECT_EQ(image->GetSprite()->Name(), "Icon_140_Heart");
    EXPECT_EQ(loader->RefCount(), 1);
    // An empty and an unknown name return false before anything is given back, so the image keeps
    // its sprite and its loader.
    EXPECT_FALSE(RSpriteLoader::SetSprite(image, std::string("")));
    EXPECT_FALSE(RSpriteLoader::SetSprite(image, std::string("Nope")));
    EXPECT_EQ(image->GetSprite()->Name(), "Icon_140_Heart") << "an unknown name leaves the image as it was";
    EXPECT_TRUE(log.Contains("Nope not exist !!!"));

    // A failed load leaves the image off; releasing takes the entry and the sprite away.
    RSpriteLoader::SetSprite(image, 12);
    EXPECT_FALSE(image->IsEnabled());
    EXPECT_TRUE(log.Contains("fail to load sprite 12"));
    // There is one image, so there is one entry, whichever of its fills failed. Releasing must
    // cope with an entry that has no loader.
    RSpriteLoader::SetSprite(image, 99);  // no row: an entry without a loader
    EXPECT_EQ(RSpriteLoader::LoadedCount(), 1u);
    RSpriteLoader::ReleaseSprite(image);
    EXPECT_EQ(RSpriteLoader::LoadedCount(), 0u);
    EXPECT_EQ(image->GetSprite(), nullptr);

    // The cast picks the image overload, since a bare nullptr has no image type of its own.
    RSpriteLoader::SetSprite(static_cast<engine::Image*>(nullptr), 2);
    EXPECT_TRUE(log.Contains("image == null"));
}

TEST_F(RSpriteLoaderTest, ASpriteIdNamesItsRowAndASubtreeIsReleasedWhole) {
    // A table of its own, whose rows are named after sprite ids.
    TablesOf(HubData()).clear();
    TableTemplateSprite::SpriteNameIds.clear();
    // Ids 40 and 41 are the first two rows of their atlas text, so their indexes are 0 and 1 and
    // they give Gold and Heart. The index does not depend on the id's value.
    LoadTables(HubData(), {{"sprite", {{"40", "Event_WSimage_Explain01", "Common/Icons"}, {"41", "hand", "Common/Icons"}}}});
    TableTemplateSprite::CalcSpriteIndex();
    engine::SceneObject* panel = engine::SceneObject::Create("Panel");
    auto* a = engine::SceneObject::Create("A")->AddComponent<engine::Image>();
    auto* b = engine::SceneObject::Create("B")->AddComponent<engine::Image>();
    a->GetTransform()->SetParent(panel->GetTransform(), false);
    // The second image sits below the first and is inactive, so the release has to go deeper than
    // direct children and must not skip inactive objects.
    b->GetTransform()->SetParent(a->GetTransform(), false);
    b->GetSceneObject()->SetActive(false);
    RSpriteLoader::SetSprite(a, SpriteId::Event_WSimage_Explain01);
    RSpriteLoader::SetSprite(b, SpriteId::hand);
    ASSERT_TRUE(a->GetSprite());
    ASSERT_TRUE(b->GetSprite());
    EXPECT_EQ(a->GetSprite()->Name(), "Icon_140_Gold");
    EXPECT_EQ(b->GetSprite()->Name(), "Icon_140_Heart");
    // The id exists in code but no row carries its name, so it ends like an unknown name and the
    // image keeps what it shows.
    RSpriteLoader::SetSprite(a, SpriteId::Game_BG);  // no row of that name
    EXPECT_TRUE(log.Contains("Game_BG not exist !!!"));
    EXPECT_EQ(a->GetSprite()->Name(), "Icon_140_Gold");
    RSpriteLoader::ReleaseAllSprites(panel->GetTransform());
    EXPECT_EQ(RSpriteLoader::LoadedCount(), 0u);
    EXPECT_EQ(a->GetSprite(), nullptr);
    EXPECT_EQ(b->GetSprite(), nullptr);
}

}  // namespace

namespace {

// Compares destroying a plain object with destroying one that has a Canvas: the sprites below the
// second are released inside the Destroy call.
TEST_F(RSpriteLoaderTest, DestroyingAUIObjectGivesItsSpritesBackFirst) {
    TablesOf(HubData()).clear();
    TableTemplateSprite::SpriteNameIds.clear();
    LoadTables(HubData(), {{"sprite", {{"40", "Event_WSimage_Explain01", "Common/Icons"}}}});
    TableTemplateSprite::CalcSpriteIndex();
    engine::SceneObject* plain = engine::SceneObject::Create("Plain");
    auto* kept = engine::SceneObject::Create("Kept")->AddComponent<engine::Image>();
    kept->GetTransform()->SetParent(plain->GetTransform(), false);
    RSpriteLoader::SetSprite(kept, SpriteId::Event_WSimage_Explain01);
    // A plain object is destroyed as it is: nothing is released before the engine's destroy.
    SceneObjectHelper::Destroy(plain);
    EXPECT_TRUE(kept->GetSprite());
    Runtime().Step(0.02f);

    engine::SceneObject* panel = engine::SceneObject::Create("Panel");
    // The Canvas is what sets this object apart from the plain one above; the rest of the setup is
    // the same.
    panel->AddComponent<engine::Canvas>();
    auto* image = engine::SceneObject::Create("Icon")->AddComponent<engine::Image>();
    image->GetTransform()->SetParent(panel->GetTransform(), false);
    RSpriteLoader::SetSprite(image, SpriteId::Event_WSimage_Explain01);
    ASSERT_TRUE(image->GetSprite());
    SceneObjectHelper::Destroy(panel);
    // Released inside the call, before the object itself goes at the end of the frame.
    EXPECT_EQ(image->GetSprite(), nullptr);
}

}  // namespace
