#include "engine/render/GlRenderer.h"

#include <filesystem>
#include <functional>

#include "engine/Camera.h"
#include "engine/Font.h"
#include "engine/Image.h"
#include "engine/Quaternion.h"
#include "engine/Renderer.h"
#include "engine/Text.h"
#include "engine/Mask.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Screen.h"
#include "tests/engine/window/ShownPixels.h"
#include "tests/engine/window/WindowFixture.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

struct Rgb {
    int r, g, b;
};

::testing::AssertionResult Near(Color32 actual, Rgb expected, int tolerance = 3) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", "
                                             << int(actual.b) << ") not (" << int(expected.r) << ", "
                                             << int(expected.g) << ", " << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

class GlRendererTest : public WindowTest {
protected:
    engine::Camera* MakeCamera(Vector3 at, float depth, Color background) {
        auto* object = engine::SceneObject::Create("Camera");
        object->GetTransform()->SetPosition(at);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->depth = depth;
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = background;
        return camera;
    }

    engine::SceneObject* MakeBox(Vector3 at, std::shared_ptr<engine::Material> material, int layer = 0) {
        auto* object = engine::SceneObject::Create("Box");
        object->GetTransform()->SetPosition(at);
        object->SetLayer(layer);
        object->AddComponent<engine::MeshFilter>()->sharedMesh = box;
        object->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
        return object;
    }

    std::shared_ptr<engine::Material> Solid(Color c) {
        auto m = std::make_shared<engine::Material>("Solid", std::make_shared<engine::Shader>("Solid", std::vector<std::string>{}));
        m->SetColor("_Color", c);
        return m;
    }

    void Keep(const engine::Texture2D& image, const std::string& name) {
        auto png = image.EncodeToPng();
        std::FILE* f = std::fopen((std::filesystem::current_path() / (name + ".png")).c_str(), "wb");
        if (!f) return;
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }

    std::shared_ptr<engine::Mesh> box = engine::Mesh::Box({2, 2, 2});
};

TEST_F(GlRendererTest, GameAreaKeepsTheDesignAspectWithBlackBars) {
    engine::Rect area = window.GameArea();
    EXPECT_EQ(area.height, Size);
    EXPECT_NEAR(area.width / area.height, 9.0f / 16.0f, 0.005f);
    EXPECT_EQ(engine::Screen::Width(), static_cast<int>(area.width));
    MakeCamera({0, 0, -10}, 0, {0, 0, 1});
    auto image = Draw();
    Keep(*image, "GlRendererBars");
    EXPECT_TRUE(Near(image->GetPixel(static_cast<int>(area.x) - 2, Size / 2), {0, 0, 0}));
    EXPECT_TRUE(Near(image->GetPixel(static_cast<int>(area.xMax()) + 2, Size / 2), {0, 0, 0}));
    EXPECT_TRUE(Near(image->GetPixel(static_cast<int>(area.x) + 2, Size / 2), {0, 0, 255}));
    EXPECT_TRUE(Near(image->GetPixel(static_cast<int>(area.xMax()) - 2, 3), {0, 0, 255}));
}

TEST_F(GlRendererTest, MeshesShowWhereTheCameraProjectsThemOnItsLayersOnly) {
    engine::Camera* camera = MakeCamera({0, 0, -10}, 0, {0, 0, 1});
    camera->cullingMask = ~(1 << 8);
    MakeBox({0, 0, 0}, Solid({1, 0, 0}));
    MakeBox({0, 3, 0}, Solid({0, 1, 0}), 8);
    auto image = Draw();
    Keep(*image, "GlRendererMeshes");
    Vector3 centre = camera->WorldToScreenPoint({0, 0, -1});
    Vector3 hidden = camera->WorldToScreenPoint({0, 3, -1});
    EXPECT_TRUE(Near(At(*image, {centre.x, centre.y}), {255, 0, 0}));
    EXPECT_TRUE(Near(At(*image, {hidden.x, hidden.y}), {0, 0, 255}));
    // The box's edge: 1 unit from the centre at the front face.
    Vector3 outside = camera->WorldToScreenPoint({1.2f, 0, -1});
    EXPECT_TRUE(Near(At(*image, {outside.x, outside.y}), {0, 0, 255}));
}

TEST_F(GlRendererTest, CamerasDrawByDepthIntoTheirViewports) {
    // The higher camera draws last, over the lower half only, clearing just its viewport.
    MakeCamera({0, 0, -10}, 0, {0, 0, 1});
    engine::Camera* top = MakeCamera({0, 0, -10}, 1, {1, 1, 0});
    top->rect = {0, 0, 1, 0.5f};
    engine::Camera* under = MakeCamera({0, 0, -10}, -1, {1, 0, 0});
    under->clearFlags = engine::CameraClearFlags::SolidColor;
    auto image = Draw();
    float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    EXPECT_TRUE(Near(At(*image, {w / 2, h * 0.75f}), {0, 0, 255}));
    EXPECT_TRUE(Near(At(*image, {w / 2, h * 0.25f}), {255, 255, 0}));
    top->clearFlags = engine::CameraClearFlags::Depth;
    image = Draw();
    EXPECT_TRUE(Near(At(*image, {w / 2, h * 0.25f}), {0, 0, 255}));
}

TEST_F(GlRendererTest, UiImagesShowSpritesColoursGroupAlphaAndClipping) {
    MakeCamera({0, 0, -10}, 0, {0, 0, 0});
    // A 2 x 1 atlas: red at the left, yellow at the right; the sprite is the right pixel.
    auto atlas = std::make_shared<engine::Texture2D>("Atlas", 2, 1);
    atlas->SetPixel(0, 0, {255, 0, 0, 255});
    atlas->SetPixel(1, 0, {255, 255, 0, 255});
    auto sprite = std::make_shared<engine::Sprite>("Yellow", atlas, engine::Rect{1, 0, 1, 1}, Vector2{0.5f, 0.5f});
    engine::Image* yellow = MakeImage("Yellow", {80, 500}, {60, 60});
    yellow->SetSprite(sprite);
    engine::Image* tinted = MakeImage("Tinted", {80, 400}, {60, 60});
    tinted->color = {0, 1, 0, 1};
    tinted->stateTint = {0.5f, 0.5f, 0.5f, 1};
    engine::Image* faded = MakeImage("Faded", {80, 300}, {60, 60});
    faded->GetSceneObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    // A mask over the left half of a white image: only that half shows.
    auto* mask = MakeRect("Mask", {175, 300}, {50, 100});
    mask->GetSceneObject()->AddComponent<engine::RectMask2D>();
    MakeImage("Clipped", {200, 300}, {100, 100}, mask);
    // A mask that cuts by its own graphic without showing it: only its child's colour shows.
    engine::Image* hiding = MakeImage("Hiding", {300, 450}, {40, 40});
    hiding->color = {1, 0, 0, 1};
    hiding->GetSceneObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
    MakeImage("Shown", {310, 450}, {40, 40}, hiding->GetRectTransform())->color = {0, 0, 1, 1};
    auto image = Draw();
    Keep(*image, "GlRendererUi");
    EXPECT_TRUE(Near(At(*image, {80, 500}), {255, 255, 0}));
    EXPECT_TRUE(Near(At(*image, {80, 400}), {0, 128, 0}));
    EXPECT_TRUE(Near(At(*image, {80, 300}), {128, 128, 128}));
    EXPECT_TRUE(Near(At(*image, {170, 300}), {255, 255, 255}));
    EXPECT_TRUE(Near(At(*image, {230, 300}), {0, 0, 0}));
    EXPECT_TRUE(Near(At(*image, {285, 450}), {0, 0, 0}));    // the hidden mask graphic
    EXPECT_TRUE(Near(At(*image, {305, 450}), {0, 0, 255}));  // its child, inside it
    EXPECT_TRUE(Near(At(*image, {325, 450}), {0, 0, 0}));    // its child, cut off
}

TEST_F(GlRendererTest, CanvasesDrawInSortingOrderOverTheScene) {
    engine::Camera* camera = MakeCamera({0, 0, -10}, 0, {0, 0, 1});
    MakeBox({0, 0, 0}, Solid({1, 0, 0}));
    engine::Canvas* over = MakeCanvas("Over", 5);
    Vector3 centre = camera->WorldToScreenPoint({0, 0, -1});
    MakeImage("Low", {centre.x, centre.y}, {40, 40})->color = {0, 1, 0, 1};
    MakeImage("High", {centre.x, centre.y}, {20, 20}, over->GetTransform())->color = {1, 1, 1, 1};
    auto image = Draw();
    EXPECT_TRUE(Near(At(*image, {centre.x, centre.y}), {255, 255, 255}));
    EXPECT_TRUE(Near(At(*image, {centre.x + 15, centre.y}), {0, 255, 0}));
    EXPECT_TRUE(Near(At(*image, {centre.x + 35, centre.y}), {255, 0, 0}));
    over->sortingOrder = -5;
    image = Draw();
    EXPECT_TRUE(Near(At(*image, {centre.x, centre.y}), {0, 255, 0}));
}

TEST_F(GlRendererTest, SameTextureRunsShareOneDrawCall) {
    MakeCamera({0, 0, -10}, 0, {0, 0, 1});
    auto red = Solid({1, 0, 0});
    for (int i = 0; i < 150; ++i) MakeBox({static_cast<float>(i % 15) - 7, static_cast<float>(i / 15) - 5, 0}, red);
    for (int i = 0; i < 20; ++i) MakeImage("Plain", {20.0f + 10 * i, 40}, {8, 8});
    Draw();
    EXPECT_EQ(renderer->LastFrame().drawCalls, 2);
    EXPECT_EQ(renderer->LastFrame().triangles, 150 * 12 + 20 * 2);
    // Small textures share a page with the plain colour: they stay in the run.
    auto small = std::make_shared<engine::Texture2D>("T", 1, 1);
    MakeImage("Textured", {20, 80}, {8, 8})->SetSprite(
        std::make_shared<engine::Sprite>("S", small, engine::Rect{0, 0, 1, 1}, Vector2{0.5f, 0.5f}));
    MakeImage("Plain", {40, 80}, {8, 8});
    Draw();
    EXPECT_EQ(renderer->LastFrame().drawCalls, 2);
    // A texture too big to share, in the middle of the run, splits it.
    auto big = std::make_shared<engine::Texture2D>("Big", 300, 300);
    MakeImage("Big", {20, 120}, {8, 8})->SetSprite(
        std::make_shared<engine::Sprite>("B", big, engine::Rect{0, 0, 300, 300}, Vector2{0.5f, 0.5f}));
    MakeImage("Plain", {40, 120}, {8, 8});
    Draw();
    EXPECT_EQ(renderer->LastFrame().drawCalls, 4);
}

// A board seen from above, as the level has it: the camera high over the tiles looking down.
class GlRendererBoardTest : public GlRendererTest {
protected:
    void SetUp() override {
        GlRendererTest::SetUp();
        camera = MakeCamera({0, 10, 0}, 0, {0.09f, 0.25f, 0.36f});
        camera->GetTransform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
        camera->fieldOfView = 40;
    }

    std::shared_ptr<engine::Material> Made(const std::string& shader, Color c, std::shared_ptr<engine::Texture2D> t = {}) {
        auto m = std::make_shared<engine::Material>(shader, engine::Shader::Find(shader));
        m->SetColor("_Color", c);
        if (t) m->SetTexture("_MainTex", t);
        return m;
    }

    // A tile as the tile template builds it: plain renderers (the engine's bevelled box) for
    // the body, the face plate on top, the blocked cover over the plate and the outline hull.
    struct Tile {
        engine::SceneObject* root;
        engine::SceneObject *body, *face, *cover, *glow;
    };
    Tile MakeTile(Vector3 at, std::shared_ptr<engine::Texture2D> faceTexture) {
        Tile t{};
        t.root = engine::SceneObject::Create("Tile");
        t.root->GetTransform()->SetPosition(at);
        auto part = [&](const char* name, Vector3 position, Vector3 scale, std::shared_ptr<engine::Material> m) {
            auto* o = engine::SceneObject::Create(name);
            o->GetTransform()->SetParent(t.root->GetTransform(), false);
            o->GetTransform()->SetLocalPosition(position);
            o->GetTransform()->SetLocalScale(scale);
            o->AddComponent<engine::Renderer>()->SetSharedMaterial(std::move(m));
            return o;
        };
        t.body = part("Body", {0, 0, 0}, {0.76f, 0.52f, 1}, Made("Standard", {0.247f, 0.627f, 0.478f, 1}));
        t.face = part("Face", {0, 0.27f, 0}, {0.68f, 0.02f, 0.92f}, Made("Unlit/Transparent", Color::white(), faceTexture));
        t.cover = part("Mask", {0, 0.29f, 0}, {0.76f, 0.02f, 1}, Made("Unlit/Color", {0, 0, 0, 0.45f}));
        t.glow = part("Glow", {0, 0, 0}, {0.86f, 0.58f, 1.1f}, Made("Unlit/Outline", {1, 0.79f, 0.25f, 1}));
        t.cover->SetActive(false);
        t.glow->SetActive(false);
        return t;
    }

    static std::shared_ptr<engine::Texture2D> Plate(Color32 c) {
        auto t = std::make_shared<engine::Texture2D>("Face", 16, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 16; ++x) t->SetPixel(x, y, c);
        return t;
    }

    engine::Color32 Projected(const engine::Texture2D& image, Vector3 world) const {
        Vector3 p = camera->WorldToScreenPoint(world);
        return At(image, {p.x, p.y});
    }

    static int Brightness(Color32 c) { return c.r + c.g + c.b; }

    engine::Camera* camera = nullptr;
};

TEST_F(GlRendererBoardTest, AFreeTileShowsItsFacePlateABlockedOneIsDarkerAndTheOutlineRingsAPressedOne) {
    // Read from a file, as the game's faces are: once drawn, only the driver holds its pixels.
    auto ivory = engine::Texture2D::FromPng("Face", Plate({255, 248, 231, 255})->EncodeToPng());
    ASSERT_TRUE(ivory);
    Tile free = MakeTile({-1, 0, 0}, ivory);
    Tile blocked = MakeTile({1, 0, 0}, ivory);
    blocked.cover->SetActive(true);
    auto image = Draw();
    EXPECT_FALSE(ivory->HoldsPixels());
    Keep(*image, "GlRendererTiles");
    // The face plate's colour where the camera projects the tile's top.
    EXPECT_TRUE(Near(Projected(*image, {-1, 0.3f, 0}), {255, 248, 231}, 4));
    // The same face under the cover: about 55 % as bright.
    Color32 dark = Projected(*image, {1, 0.3f, 0});
    EXPECT_NEAR(Brightness(dark), 0.55 * (255 + 248 + 231), 25);
    // The body's jade shows on the bevel beyond the plate, lit from above.
    Color32 rim = Projected(*image, {-1, 0.3f, 0.48f});
    EXPECT_GT(rim.g, rim.r + 40);
    // No outline yet: the backdrop just outside the tile.
    const Vector3 beside{-1 - 0.405f, 0.26f, 0};
    EXPECT_TRUE(Near(Projected(*image, beside), {23, 64, 92}, 4));
    free.glow->SetActive(true);
    image = Draw();
    Keep(*image, "GlRendererTilesPressed");
    EXPECT_TRUE(Near(Projected(*image, beside), {255, 201, 64}, 4));
    // The hull does not hide the tile it rings.
    EXPECT_TRUE(Near(Projected(*image, {-1, 0.3f, 0}), {255, 248, 231}, 4));
}

// A change that only moves vertices is drawn inside its box over the kept picture: the picture
// must then be exactly what a renderer drawing the whole frame anew shows.
TEST_F(GlRendererBoardTest, AFrameDrawnInPartIsTheWholeFrameAsAFreshRendererDrawsIt) {
    std::vector<std::shared_ptr<engine::Texture2D>> faces;
    for (int i = 0; i < 6; ++i) faces.push_back(Plate({static_cast<std::uint8_t>(120 + i * 20), 90, 60, 255}));
    std::vector<Tile> tiles;
    for (int i = 0; i < 24; ++i) {
        // Mirrored pairs stand as far from the eye: a tile moving passes its twin in the see-through order.
        tiles.push_back(MakeTile({static_cast<float>(i % 6) * 0.9f - 2.25f, static_cast<float>(i / 12) * 0.55f,
                                  static_cast<float>((i / 6) % 2) * 1.1f - 0.55f},
                                 faces[static_cast<std::size_t>(i) % faces.size()]));
        tiles.back().cover->SetActive(i < 12);
    }
    engine::Image* button = MakeImage("Button", {60, 60}, {40, 40});
    auto mesh = engine::Mesh::Box({0.6f, 0.6f, 0.6f});
    auto* edited = engine::SceneObject::Create("Edited");
    edited->GetTransform()->SetPosition({0, 0.4f, 2.2f});
    edited->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    edited->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Made("Unlit/Color", {0.9f, 0.2f, 0.2f, 1}));
    Draw();
    Draw();

    struct Change {
        const char* what;
        std::function<void()> make;
        bool inPart;  // drawn inside a box, not whole
    };
    engine::Transform* flying = tiles[0].root->GetTransform();
    const Change changes[] = {
        {"a tile moves past its twin", [&] { flying->SetPosition(flying->Position() + Vector3(0.35f, 0.3f, 0)); }, true},
        {"it moves on", [&] { flying->SetPosition(flying->Position() + Vector3(1.2f, 0.2f, 0.1f)); }, true},
        {"a button moves", [&] { button->GetRectTransform()->SetAnchoredPosition({90, 70}); }, true},
        {"a mesh is edited in place", [&] { mesh->vertices[0] = mesh->vertices[0] * 1.4f; }, true},
        {"a tile is covered", [&] { tiles[20].cover->SetActive(true); }, true},
        {"a face is painted anew",
         [&] {
             for (int y = 0; y < faces[1]->Height(); ++y)
                 for (int x = 0; x < faces[1]->Width(); ++x) faces[1]->SetPixel(x, y, {40, 200, 90, 255});
             faces[1]->Apply();
         },
         false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        auto part = Draw();
        ASSERT_TRUE(renderer->LastFrame().drawn);
        EXPECT_TRUE(renderer->LastFrame().copied);
        if (change.inPart) {
            EXPECT_GT(renderer->LastFrame().redrawn, 0.0f);
            EXPECT_LT(renderer->LastFrame().redrawn, 0.5f);
        } else {
            EXPECT_EQ(renderer->LastFrame().redrawn, 1.0f);
        }
        engine::GlRenderer fresh;
        ASSERT_TRUE(fresh.Initialize());
        fresh.Render(window.DrawableWidth(), window.DrawableHeight(), window.GameArea());
        auto whole = fresh.ReadPixels(window.DrawableWidth(), window.DrawableHeight());
        const auto& a = part->Pixels();
        const auto& b = whole->Pixels();
        ASSERT_EQ(a.size(), b.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] == b[i] ? 0 : 1;
        EXPECT_EQ(differ, 0u);
        renderer->ShowAgain();  // the fresh renderer copied its picture onto the window
    }
}

TEST_F(GlRendererBoardTest, ABoardOfDifferentFacesIsDrawnInAFewCalls) {
    std::vector<std::shared_ptr<engine::Texture2D>> faces;
    for (int i = 0; i < 42; ++i)
        faces.push_back(Plate({static_cast<std::uint8_t>(100 + i * 3), 80, static_cast<std::uint8_t>(200 - i * 3), 255}));
    for (int i = 0; i < 150; ++i) {
        Tile t = MakeTile({static_cast<float>(i % 10) * 0.9f - 4, static_cast<float>(i / 50) * 0.55f,
                           static_cast<float>((i / 10) % 5) * 1.1f - 2},
                          faces[static_cast<std::size_t>(i) % faces.size()]);
        t.cover->SetActive(i < 100);
    }
    for (int i = 0; i < 30; ++i) MakeImage("Button", {30.0f + 10 * i, 40}, {8, 8});
    auto image = Draw();
    Keep(*image, "GlRendererBoard");
    // Bodies, then the see-through plates and covers, then the UI.
    EXPECT_LE(renderer->LastFrame().drawCalls, 4);
    // Batched faces keep their own pictures: a top-layer tile shows its face's colour.
    const int i = 145;
    Color32 top = Projected(*image, {static_cast<float>(i % 10) * 0.9f - 4, 2 * 0.55f + 0.3f,
                                     static_cast<float>((i / 10) % 5) * 1.1f - 2});
    EXPECT_TRUE(Near(top, {100 + (i % 42) * 3, 80, 200 - (i % 42) * 3}, 4));
}

TEST_F(GlRendererTest, TextsDrawTheirGlyphsInTheirColoursAndRichTextTags) {
    auto bytes = engine::Bytes();
    {
        std::FILE* f = std::fopen("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "rb");
        ASSERT_TRUE(f) << "DejaVu Sans is missing (scripts/install-deps)";
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
    }
    auto font = engine::Font::FromOutline("DejaVuSans", std::move(bytes));
    ASSERT_TRUE(font);
    MakeCamera({0, 0, -10}, 0, {0, 0, 0});
    auto* text = MakeRect("Label", {160, 300}, {300, 120})->GetSceneObject()->AddComponent<engine::Text>();
    text->SetFont(font);
    text->SetFontSize(100);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Two heavy bars: the left one white, the right one red by its tag.
    text->SetText("\u2588<color=#ff0000>\u2588</color>");
    text->color = Color::white();
    auto image = Draw();
    Keep(*image, "GlRendererText");
    float half = 0;
    engine::CharacterInfo info;
    ASSERT_TRUE(font->GetCharacterInfo(U'\u2588', 100, info));
    half = info.advance / 2;
    EXPECT_TRUE(Near(At(*image, {160 - half, 300}), {255, 255, 255}, 8));
    EXPECT_TRUE(Near(At(*image, {160 + half, 300}), {255, 0, 0}, 8));
    EXPECT_TRUE(Near(At(*image, {160 + 2 * half + 10, 300}), {0, 0, 0}, 8));  // beyond the glyphs
    // The state tint lies over the text's colours.
    text->stateTint = {0.5f, 0.5f, 0.5f, 1};
    image = Draw();
    EXPECT_TRUE(Near(At(*image, {160 - half, 300}), {128, 128, 128}, 8));
}

TEST_F(GlRendererTest, ACameraWithATargetTextureDrawsIntoItAndARawImageShowsWhatItDrew) {
    MakeCamera({0, 0, -10}, 0, {0, 0, 1})->cullingMask = ~(1 << 8);
    engine::Camera* actor = MakeCamera({0, 0, -10}, 1, {0, 1, 0});
    actor->cullingMask = 1 << 8;
    actor->targetTexture = std::make_shared<engine::RenderTexture>("Actor", 128, 128, 24);
    MakeBox({0, 0, 0}, Solid({1, 0, 0}), 8);
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    auto* shown = MakeRect("Shown", {w / 2, h / 2}, {200, 200})->GetSceneObject()->AddComponent<engine::RawImage>();
    shown->SetTexture(actor->targetTexture);
    auto image = Draw();
    Keep(*image, "GlRendererRenderTexture");
    // The box in the texture's middle on its camera's green; the screen's camera, blue, never drew it.
    EXPECT_TRUE(Near(At(*image, {w / 2, h / 2}), {255, 0, 0}));
    EXPECT_TRUE(Near(At(*image, {w / 2 - 90, h / 2 - 90}), {0, 255, 0}));
    EXPECT_TRUE(Near(At(*image, {w / 2 + 90, h / 2 + 90}), {0, 255, 0}));
    EXPECT_TRUE(Near(At(*image, {w / 2, h / 2 + 130}), {0, 0, 255}));
    // The texture's camera moved aside: the box leaves the shown square.
    actor->GetTransform()->SetPosition({3, 0, -10});
    image = Draw();
    EXPECT_TRUE(Near(At(*image, {w / 2, h / 2}), {0, 255, 0}));
}

}  // namespace

namespace {

// A screen at rest shows the kept picture without drawing; whatever changes draws the frame again.
TEST_F(GlRendererTest, AFrameAtRestIsTheKeptPictureAndEveryChangeDrawsAgain) {
    MakeCamera({0, 0, -10}, 0, {0, 0, 1});
    engine::SceneObject* boxObject = MakeBox({0, 0, 0}, Solid({1, 0, 0}));
    engine::Image* image = MakeImage("Plain", {80, 500}, {60, 60});
    auto small = std::make_shared<engine::Texture2D>("Small", 2, 2);
    auto big = std::make_shared<engine::Texture2D>("Big", 300, 300);
    for (auto& t : {small, big})
        for (int y = 0; y < t->Height(); ++y)
            for (int x = 0; x < t->Width(); ++x) t->SetPixel(x, y, {255, 255, 255, 255});
    engine::Image* packed = MakeImage("Packed", {80, 400}, {60, 60});
    packed->SetSprite(std::make_shared<engine::Sprite>("S", small, engine::Rect{0, 0, 2, 2}, Vector2{0.5f, 0.5f}));
    engine::Image* own = MakeImage("Own", {80, 300}, {60, 60});
    own->SetSprite(std::make_shared<engine::Sprite>("B", big, engine::Rect{0, 0, 300, 300}, Vector2{0.5f, 0.5f}));
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    Draw();
    auto first = Draw();
    EXPECT_TRUE(Near(At(*first, {w / 2, h / 2}), {255, 0, 0}));
    EXPECT_TRUE(Near(At(*first, {80, 500}), {255, 255, 255}));

    auto rest = Draw();
    EXPECT_FALSE(renderer->LastFrame().drawn);
    EXPECT_EQ(rest->Pixels(), first->Pixels());
    // The window shows it already; once it lost its pixels, the picture is shown again.
    EXPECT_FALSE(renderer->LastFrame().copied);
    renderer->ShowAgain();
    Draw();
    EXPECT_FALSE(renderer->LastFrame().drawn);
    EXPECT_TRUE(renderer->LastFrame().copied);
    Draw();
    EXPECT_FALSE(renderer->LastFrame().copied);
    // A change the game's capture drew first still reaches the window.
    image->color = {1, 1, 0, 1};
    renderer->CaptureFrame(window.DrawableWidth(), window.DrawableHeight(), window.GameArea());
    Draw();
    EXPECT_FALSE(renderer->LastFrame().drawn);
    EXPECT_TRUE(renderer->LastFrame().copied);

    const auto refill = [](engine::Texture2D& t, Color32 c) {
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) t.SetPixel(x, y, c);
        t.Apply();
    };
    struct Change {
        const char* what;
        std::function<void()> make;
        Vector2 at;
        Rgb shows;
    };
    const Change changes[] = {
        {"a box moved", [&] { boxObject->GetTransform()->SetPosition({-20, 0, 0}); }, {w / 2, h / 2}, {0, 0, 255}},
        {"an image recoloured", [&] { image->color = {0, 1, 0, 1}; }, {80, 500}, {0, 255, 0}},
        {"a packed texture applied again", [&] { refill(*small, {255, 0, 255, 255}); }, {80, 400}, {255, 0, 255}},
        {"an own texture applied again", [&] { refill(*big, {0, 255, 255, 255}); }, {80, 300}, {0, 255, 255}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        auto drawn = Draw();
        EXPECT_TRUE(renderer->LastFrame().drawn);
        EXPECT_TRUE(Near(At(*drawn, change.at), change.shows));
        auto kept = Draw();
        EXPECT_FALSE(renderer->LastFrame().drawn);
        EXPECT_FALSE(renderer->LastFrame().copied);
        EXPECT_EQ(kept->Pixels(), drawn->Pixels());
    }
}

// Where the window system can show a part of the drawing, a frame drawn in part is copied and
// shown in part: the window must then show the whole picture, the part new and the rest as before.
TEST_F(GlRendererTest, AFrameDrawnInPartIsShownInPartAndTheWindowShowsTheWholePicture) {
    MakeCamera({0, 0, -10}, 0, {0, 0, 1});
    engine::SceneObject* boxObject = MakeBox({0, 0, 0}, Solid({1, 0, 0}));
    engine::Image* image = MakeImage("Plain", {80, 500}, {60, 60});
    Draw();
    Draw();
    boxObject->GetTransform()->SetPosition({0.4f, 0.2f, 0});
    auto drawn = Draw();
    engine::GlRenderer::FrameStats frame = renderer->LastFrame();
    ASSERT_TRUE(frame.copied);
    ASSERT_EQ(frame.copiedInPart, window.CanPresentPart());
    if (!window.CanPresentPart()) GTEST_SKIP() << "the window system shows no part of a drawing";
    EXPECT_LT(frame.part.width * frame.part.height, 0.5f * static_cast<float>(window.DrawableWidth() * window.DrawableHeight()));
    auto shown = ShownPixels(window);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Pixels(), drawn->Pixels());
    // Two changes far apart: one box around both.
    boxObject->GetTransform()->SetPosition({0, 0, 0});
    image->GetTransform()->SetPosition(image->GetTransform()->Position() + Vector3(10, 0, 0));
    drawn = Draw();
    EXPECT_TRUE(renderer->LastFrame().copiedInPart);
    EXPECT_EQ(ShownPixels(window)->Pixels(), drawn->Pixels());
    // A window that lost its pixels is shown whole.
    renderer->ShowAgain();
    image->color = {0, 1, 0, 1};
    drawn = Draw();
    EXPECT_TRUE(renderer->LastFrame().copied);
    EXPECT_FALSE(renderer->LastFrame().copiedInPart);
    EXPECT_EQ(ShownPixels(window)->Pixels(), drawn->Pixels());
}

}  // namespace

namespace {

// Small textures share a page that grows as they come: what lay on it before keeps showing, and
// all of them still draw in one run.
TEST_F(GlRendererTest, APageThatGrowsKeepsWhatLayOnItAndItsOneRun) {
    MakeCamera({0, 0, -10}, 0, {0, 0, 0});
    std::vector<Rgb> colours;
    const auto add = [&](int i) {
        const Rgb c{40 + i * 4, 255 - i * 4, (i * 37) % 256};
        auto t = std::make_shared<engine::Texture2D>("T", 100, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                t->SetPixel(x, y, {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b), 255});
        MakeImage("I", {20.0f + 40 * static_cast<float>(i % 7), 100.0f + 40 * static_cast<float>(i / 7)}, {20, 20})
            ->SetSprite(std::make_shared<engine::Sprite>("S", t, engine::Rect{0, 0, 100, 100}, Vector2{0.5f, 0.5f}));
        colours.push_back(c);
    };
    const auto check = [&](const engine::Texture2D& image) {
        for (std::size_t i = 0; i < colours.size(); ++i)
            EXPECT_TRUE(Near(At(image, {20.0f + 40 * static_cast<float>(i % 7), 100.0f + 40 * static_cast<float>(i / 7)}),
                             colours[i]))
                << "image " << i;
    };
    // Two rows fill the first height; the page doubles twice on the way to five.
    for (int i = 0; i < 10; ++i) add(i);
    check(*Draw());
    for (int i = 10; i < 45; ++i) add(i);
    auto image = Draw();
    Keep(*image, "GlRendererGrownPage");
    check(*image);
    EXPECT_EQ(renderer->LastFrame().drawCalls, 1);
}

}  // namespace
