/*
 * Checks loading of assets by path, first against the build's content folder and then against
 * files the tests write to a temporary one. A path without its extension goes in and a shared
 * pointer comes out; the asset type decides which file is read, and loads of one path share one
 * asset while somebody holds it. Unreadable files give a null pointer and a logged error, missing
 * ones only the null. The same typed loading is checked for bundles, which are built and opened in
 * memory.
 */
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/AnimationClip.h"
#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/AudioClip.h"
#include "engine/Font.h"
#include "engine/Material.h"
#include "engine/Template.h"
#include "engine/Texture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

using engine::Resources;

namespace {

// Creates the missing parent folders first, since an output stream makes only the file. Binary
// mode keeps the line ends as given, and the temporary stream closes at the end of the statement,
// so a load right after it sees the whole text.
void Write(const std::string& file, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The empty braces are the end-of-stream iterator. A file that cannot be opened yields no bytes
// rather than an error.
engine::Bytes FileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return engine::Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The build's own content folder.
class ContentTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
    }
};

TEST_F(ContentTest, AtlasSpritesComeOutByNameAndInOrder) {
    auto atlas = Resources::Load<engine::SpriteAtlas>("UI/Atlases/Common/Icons");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->Sprites().size(), 4u);
    EXPECT_EQ(atlas->Sprites()[2]->Name(), "Icon_140_Undo");
    auto heart = atlas->GetSprite("Icon_140_Heart");
    ASSERT_TRUE(heart);
    EXPECT_EQ(heart->GetRect(), engine::Rect(32, 32, 32, 32));
    EXPECT_EQ(atlas->GetSprite("Icon_140_Shuffle")->Pivot(), engine::Vector2(0.5f, 0));
    EXPECT_EQ(atlas->GetSprite("NoSuchIcon"), nullptr);
    // The heart is the red shape of the top-right cell; rows count from the bottom.
    engine::Color32 centre = heart->GetTexture()->GetPixel(48, 48);
    // Pixel coordinates are those of the whole texture, not of the sprite: the heart's cell starts
    // at 32, 32 and is 32 wide, so 48, 48 is its middle.
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 77);
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(heart->GetTexture()->GetPixel(32, 63).a, 0);
    // One texture under the atlas, its sprites and a plain texture load.
    EXPECT_EQ(Resources::Load<engine::Texture2D>("UI/Atlases/Common/Icons"), atlas->GetTexture());
    EXPECT_EQ(Resources::Load<engine::Sprite>("UI/Atlases/Common/Icons")->Name(), "Icon_140_Gold");
}

TEST_F(ContentTest, FontsSoundsAndMaterialsCarryWhatTheGameReads) {
    auto sans = Resources::Load<engine::Font>("Fonts/DejaVuSans");
    ASSERT_TRUE(sans);
    EXPECT_TRUE(sans->IsDynamic());
    engine::CharacterInfo w, i;
    ASSERT_TRUE(sans->GetCharacterInfo(U'W', 32, w));
    ASSERT_TRUE(sans->GetCharacterInfo(U'i', 32, i));
    EXPECT_GT(w.advance, i.advance);
    EXPECT_GT(sans->LineHeight(32), 30.0f);
    // Chinese and Thai come from the fallbacks the build cut to the tables' characters.
    ASSERT_EQ(sans->Fallbacks().size(), 2u);
    EXPECT_TRUE(sans->HasCharacter(U'\u4E00'));
    EXPECT_TRUE(sans->HasCharacter(U'\u0E01'));
    EXPECT_FALSE(sans->HasCharacter(U'\u9F98'));  // in no table

    auto digits = Resources::Load<engine::Font>("Fonts/Digits");
    ASSERT_TRUE(digits);
    EXPECT_FALSE(digits->IsDynamic());
    engine::CharacterInfo one;
    ASSERT_TRUE(digits->GetCharacterInfo(U'1', 64, one));
    EXPECT_FLOAT_EQ(one.advance, 28.0f);
    EXPECT_FALSE(digits->GetCharacterInfo(U'9', 32, one));

    auto click = Resources::Load<engine::AudioClip>("Audios/UI/Click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->Frequency(), 22050);
    EXPECT_EQ(click->Channels(), 1);
    // A quarter of a second at 22050 Hz is 5512.5 samples. A clip holds a whole number of them,
    // and half a sample is about 0.00002 s, well inside the tolerance.
    EXPECT_NEAR(click->Length(), 0.25f, 1e-4f);

    auto grey = Resources::Load<engine::Material>("UI/Materials/UIGrey");
    ASSERT_TRUE(grey);
    ASSERT_TRUE(grey->GetShader());
    EXPECT_EQ(grey->GetShader()->Name(), "UI/Grey");
    EXPECT_FLOAT_EQ(grey->GetFloat("_GreyAmount"), 1.0f);
    EXPECT_TRUE(grey->IsKeywordEnabled("GREY_ON"));
    EXPECT_EQ(grey->GetTexture("_MainTex"), Resources::Load<engine::Texture2D>("UI/Textures/TileFace"));

    auto board = Resources::Load<engine::Template>("Prefabs/Boards/TileBoard");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->ObjectCount(), 7);
}

class ResourcesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        folder.UseAsDataFolders();
    }
    // Gives the file on disk for a resource path. Here the extension is part of the name, while
    // the loads leave it off.
    std::string R(const std::string& path) const { return folder / ("content/Resources/" + path); }
    TempFolder folder;
};

TEST_F(ResourcesTest, DamagedFilesAreLoggedErrorsAndNoAsset) {
    Write(R("Bad/Texture.png"), "\x89PNG\r\n\x1a\n not really");
    Write(R("Bad/Sound.wav"), "RIFF\x10\0\0\0WAVEfmt \xff\xff\xff\x7f");
    Write(R("Bad/Font.ttf"), "not a font");
    Write(R("Bad/Board.prefab"), "{\"root\": [");
    Write(R("Bad/Grey.mat"), "{\"floats\": {}}");
    Write(R("Bad/Atlas.png"), "");
    // The picture is copied whole from the content folder, so the description written next to it
    // is what makes the sheet fail. Its one sprite spans x from 20 to 60.
    std::filesystem::copy_file(std::string(TILEGAME_CONTENT_DIR) + "/Resources/UI/Textures/TileFace.png", R("Bad/Sheet.png"));
    Write(R("Bad/Sheet.atlas.json"), R"({"sprites": [{"name": "Out", "rect": [20, 0, 40, 40]}]})");
    EXPECT_FALSE(Resources::Load<engine::Texture2D>("Bad/Texture"));
    EXPECT_FALSE(Resources::Load<engine::AudioClip>("Bad/Sound"));
    EXPECT_FALSE(Resources::Load<engine::Font>("Bad/Font"));
    EXPECT_FALSE(Resources::Load<engine::Template>("Bad/Board"));
    EXPECT_FALSE(Resources::Load<engine::Material>("Bad/Grey"));
    EXPECT_FALSE(Resources::Load<engine::SpriteAtlas>("Bad/Atlas"));
    EXPECT_FALSE(Resources::Load<engine::SpriteAtlas>("Bad/Sheet"));
    // One error for each of the seven loads above. The count is exact, so a new damaged file here
    // must raise it.
    EXPECT_EQ(log.Count(engine::LogType::Error, "Resources: cannot read"), 7);
    // A missing file is no error; a path out of the folder finds nothing.
    log.Clear();
    // A fallback that is missing or no outline font is left out with its error; the rest serve.
    const std::string content = std::string(TILEGAME_CONTENT_DIR) + "/Resources/Fonts/";
    // The list mixes both kinds of line end and closes with a blank line. The error text looked
    // for below has no carriage return after Chain/Missing, so that must be stripped, and the
    // blank line must add no fallback.
    Write(R("Chain/Sans.fallbacks"), "Chain/Missing\r\nChain/Digits\nChain/Thai\n\n");
    std::filesystem::copy_file(content + "DejaVuSans.ttf", R("Chain/Sans.ttf"));
    std::filesystem::copy_file(content + "NotoSansThai.ttf", R("Chain/Thai.ttf"));
    std::filesystem::copy_file(content + "Digits.fontsettings", R("Chain/Digits.fontsettings"));
    auto sans = Resources::Load<engine::Font>("Chain/Sans");
    ASSERT_TRUE(sans);
    ASSERT_EQ(sans->Fallbacks().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Resources: fallback font Chain/Missing of Chain/Sans"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Resources: fallback font Chain/Digits of Chain/Sans"), 1);
    engine::CharacterInfo a, ko;
    ASSERT_TRUE(sans->GetCharacterInfo(U'A', 24, a));
    ASSERT_TRUE(sans->GetCharacterInfo(U'\u0E01', 24, ko));  // Thai ko kai, from the fallback
    EXPECT_GT(ko.advance, 5.0f);
    // The line height stays that of the main font read alone; the Thai fallback must not change
    // it.
    EXPECT_FLOAT_EQ(sans->LineHeight(24), engine::Font::FromOutline("x", FileBytes(content + "DejaVuSans.ttf"))->LineHeight(24));
    engine::GlyphBitmap drawn;
    ASSERT_TRUE(sans->RenderGlyph(U'\u0E01', 24, false, drawn));
    EXPECT_GT(drawn.width, 0);
    EXPECT_FALSE(sans->RenderGlyph(U'\u4E00', 24, false, drawn));
    // A chain is one level deep: a font with fallbacks of its own is no fallback.
    EXPECT_FALSE(engine::Font::FromOutline("y", FileBytes(content + "NotoSansThai.ttf"))->SetFallbacks({sans}));
    log.Clear();
    // The file really exists one folder above Resources, so the two loads below that climb with ..
    // come back empty because of the path and not for want of a file.
    Write(folder / "content/Secret.txt", "secret");
    EXPECT_FALSE(Resources::Load<engine::TextAsset>("Nowhere/Thing"));
    EXPECT_FALSE(Resources::Load<engine::TextAsset>("../Secret"));
    EXPECT_FALSE(Resources::Load<engine::TextAsset>("Bad/../../Secret"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(ResourcesTest, OneAssetPerPathUntilNobodyHoldsIt) {
    Write(R("Configs/Game.json"), "{\"a\": 1}");
    Write(R("Configs/Game.txt"), "plain");
    // The leading slash and the backslash are folded away: the next load spells the path plainly
    // and gets the same pointer.
    auto first = Resources::Load<engine::TextAsset>("/Configs\\Game");
    ASSERT_TRUE(first);
    // Of two files of one name, the type's first extension wins.
    EXPECT_EQ(first->Text(), "plain");
    EXPECT_EQ(Resources::Load<engine::TextAsset>("Configs/Game"), first);
    EXPECT_EQ(Resources::LoadedAssetCount(), 1);
    // Unloading drops only what nobody holds. While first is alive the asset stays counted; after
    // the reset the next call takes the count to 0.
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::LoadedAssetCount(), 1);
    first.reset();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::LoadedAssetCount(), 0);
}

TEST_F(ResourcesTest, AsyncLoadsCompleteInALaterFrame) {
    Write(R("Configs/Game.txt"), "text");
    auto request = Resources::LoadAsync<engine::TextAsset>("Configs/Game");
    auto missing = Resources::LoadAsync<engine::TextAsset>("Configs/None");
    // Nothing is delivered in the call itself, even for a small file, so callers must wait for a
    // step. A missing file also ends as done, with a null asset.
    EXPECT_FALSE(request->IsDone());
    EXPECT_FALSE(request->GetAsset());
    Runtime().Step(0.02f);
    EXPECT_TRUE(request->IsDone());
    ASSERT_TRUE(request->GetAsset());
    EXPECT_EQ(std::static_pointer_cast<engine::TextAsset>(request->GetAsset())->Text(), "text");
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->GetAsset());
}

TEST_F(ResourcesTest, BundlesHoldContentFilesAndRefuseLyingIndexes) {
    const std::string icons = std::string(TILEGAME_CONTENT_DIR) + "/Resources/UI/Atlases/Common/Icons";
    engine::Bytes bytes = engine::AssetBundle::Build({{"UI/Icons.png", FileBytes(icons + ".png")},
                                                      {"UI/Icons.atlas.json", FileBytes(icons + ".atlas.json")},
                                                      {"Configs/A.txt", engine::Bytes{'a'}},
                                                      {"Configs/B.txt", engine::Bytes{'b'}}});
    auto bundle = engine::AssetBundle::LoadFromMemory(bytes, "ui");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->GetAllAssetNames().size(), 4u);
    auto atlas = bundle->LoadAsset<engine::SpriteAtlas>("UI/Icons.png");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetSprite("Icon_140_Undo")->GetRect(), engine::Rect(0, 0, 32, 32));
    EXPECT_EQ(bundle->LoadAsset<engine::SpriteAtlas>("UI/Icons"), atlas);
    auto texts = bundle->LoadAllAssets<engine::TextAsset>();
    ASSERT_EQ(texts.size(), 3u);  // the atlas description is a text file too
    // The texts come in the order the bundle was built: atlas description, A, B.
    EXPECT_EQ(texts[2]->Text(), "b");
    // False keeps the assets already loaded: the bundle itself gives nothing more, but the atlas
    // and its sprites stay usable.
    bundle->Unload(false);
    EXPECT_FALSE(bundle->LoadAsset<engine::TextAsset>("Configs/B"));
    EXPECT_EQ(atlas->Sprites().size(), 4u);

    // Every cut of the bundle, and a few lies, are refused without reading past the end.
    log.Clear();
    int refused = 0;
    for (std::size_t cut = 0; cut < 120; cut += 7) {
        engine::Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        if (!engine::AssetBundle::LoadFromMemory(part)) ++refused;
    }
    // Cuts at 0, 7, 14 and so on up to 119 make 18 parts. With the two lies below that gives the
    // 20 errors expected at the end.
    EXPECT_EQ(refused, 18);
    engine::Bytes lie = bytes;
    lie[8] = 0xff;  // an entry count far beyond the file
    EXPECT_FALSE(engine::AssetBundle::LoadFromMemory(lie));
    // Start again from the good bytes, so that the entry count is right and only the size is
    // wrong. The offsets of both lies follow the bundle's layout and its first entry, and must
    // move with them.
    lie = bytes;
    lie[12 + 4 + 12 + 8 + 7] = 0x10;  // the first file's size past the end
    EXPECT_FALSE(engine::AssetBundle::LoadFromMemory(lie));
    EXPECT_GE(log.Count(engine::LogType::Error, "AssetBundle"), 20);
}
