// The game's board drawn in the window: the tile template, its looks and the shipped face
// bundle, laid out by the board as in play, and the drawn pixels held against the scene.
#include <filesystem>

#include "engine/Renderer.h"
#include "engine/Material.h"
#include "engine/Screen.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/WindowHost.h"
#include "tests/game/level/board/BoardFixture.h"

namespace {

using engine::Color32;
using engine::Vector3;

class BoardFrameTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::WindowHost::Options options;
        options.width = 360;
        options.height = 640;
        options.vsync = false;
        ASSERT_TRUE(window.Open(options)) << "no window: is there a display (or Xvfb)?";
        renderer = std::make_unique<engine::GlRenderer>();
        ASSERT_TRUE(renderer->Initialize());
        window.PumpEvents();
        // The shipped faces, where the board's model looks for them.
        const std::filesystem::path from = std::filesystem::path(TILEGAME_CONTENT_DIR) / "Resources" / "ModelAssets";
        const std::filesystem::path to = std::filesystem::path(engine::Application::DataPath()) / "Resources" / "ModelAssets";
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        renderer.reset();
        window.Close();
        BoardTest::TearDown();
    }

    std::shared_ptr<engine::Texture2D> Draw() {
        window.PumpEvents();
        Step();
        engine::DrawAndShow(window, *renderer);
        auto image = renderer->ReadPixels(window.DrawableWidth(), window.DrawableHeight());
        auto png = image->EncodeToPng();
        if (std::FILE* f = std::fopen("BoardInPlay.png", "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
        return image;
    }

    // The drawn pixel where the camera sees a point of the face plate (u, v over its top).
    Color32 DrawnAt(const engine::Texture2D& image, const MahjongControl* tile, float u, float v) const {
        Vector3 world = tile->imageObj->GetTransform()->TransformPoint({u - 0.5f, 0.5f, v - 0.5f});
        Vector3 s = camera->WorldToScreenPoint(world);
        engine::Rect area = window.GameArea();
        return image.GetPixel(static_cast<int>(area.x + s.x), static_cast<int>(area.y + s.y));
    }
    static Color32 FacePixel(const MahjongControl* tile, float u, float v) {
        auto* r = tile->imageObj->GetComponent<engine::Renderer>();
        auto t = std::dynamic_pointer_cast<engine::Texture2D>(r->SharedMaterial()->GetTexture("_MainTex"));
        if (!t) return {};
        return t->GetPixel(static_cast<int>(u * static_cast<float>(t->Width())), static_cast<int>(v * static_cast<float>(t->Height())));
    }
    static int Brightness(Color32 c) { return c.r + c.g + c.b; }

    engine::WindowHost window;
    std::unique_ptr<engine::GlRenderer> renderer;
};

TEST_F(BoardFrameTest, FreeTilesShowTheirFacePlatesBlockedOnesAreDarkerAndAPressedOneIsOutlined) {
    // Five tiles of one face below, one above covering the first two.
    WriteLevels({{1, 1, 1}}, {{1, Layout({Row(5, 1), Row(1, 0, 50)})}}, 1);
    TableTemplateMahjong::MahjongTemplates[0]->MahjongImage = "Mahjong_Wan_1";  // a face of the bundle
    MakeBoard();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.09f, 0.25f, 0.36f, 1};
    Play(1);
    std::vector<MahjongControl*> free, blocked;
    for (MahjongControl* t : Tiles()) (t->CanPicked() ? free : blocked).push_back(t);
    ASSERT_EQ(blocked.size(), 2u);
    ASSERT_EQ(free.size(), 4u);
    auto image = Draw();
    // The plate's ivory margin, near a corner of the face.
    const float u = 0.5f, v = 0.12f;
    Color32 plate = FacePixel(free[0], u, v);
    ASSERT_GT(Brightness(plate), 600) << "the face has no ivory plate from the bundle";
    for (MahjongControl* t : free) {
        Color32 c = DrawnAt(*image, t, u, v);
        EXPECT_NEAR(c.r, plate.r, 12);
        EXPECT_NEAR(c.g, plate.g, 12);
        EXPECT_NEAR(c.b, plate.b, 12);
    }
    MahjongControl* over = *std::max_element(free.begin(), free.end(), [](MahjongControl* a, MahjongControl* b) {
        return a->GetTransform()->Position().y < b->GetTransform()->Position().y;
    });
    for (MahjongControl* t : blocked) {
        // Where the upper tile does not lie over it: the part of the plate the cover darkens.
        float edge = t->GetTransform()->Position().x < over->GetTransform()->Position().x ? 0.1f : 0.9f;
        Color32 c = DrawnAt(*image, t, edge, v);
        EXPECT_LT(Brightness(c), 0.7 * Brightness(plate)) << "a blocked tile as bright as a free one";
    }
    // A press outlines the tile: gold just outside its body.
    MahjongControl* pressed = free.front() == over ? free.back() : free.front();
    pressed->ShowGlow(true);
    image = Draw();
    Vector3 beside = pressed->mesh2->GetTransform()->TransformPoint({0, 0.5f, 0.52f});
    Vector3 s = camera->WorldToScreenPoint(beside);
    engine::Rect area = window.GameArea();
    Color32 ring = image->GetPixel(static_cast<int>(area.x + s.x), static_cast<int>(area.y + s.y));
    EXPECT_GT(ring.r, 200);
    EXPECT_GT(ring.g, 150);
    EXPECT_LT(ring.b, 120);
}

TEST_F(BoardFrameTest, TilesCastASoftShadowDownAndToTheRight) {
    WriteLevels({{1, 1, 1}}, {{1, Layout({Row(3, 1)})}}, 1);
    TableTemplateMahjong::MahjongTemplates[0]->MahjongImage = "Mahjong_Wan_1";
    MakeBoard();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.09f, 0.25f, 0.36f, 1};
    Play(1);
    auto image = Draw();
    auto byX = [](MahjongControl* a, MahjongControl* b) { return a->GetTransform()->Position().x < b->GetTransform()->Position().x; };
    std::vector<MahjongControl*> tiles = Tiles();
    ASSERT_EQ(tiles.size(), 3u);
    MahjongControl* left = *std::min_element(tiles.begin(), tiles.end(), byX);
    MahjongControl* right = *std::max_element(tiles.begin(), tiles.end(), byX);
    // Just past the body's edge, at the height of its base, in the tile's own units.
    auto drawn = [&](MahjongControl* tile, float x) {
        Vector3 s = camera->WorldToScreenPoint(tile->GetTransform()->TransformPoint({x, -0.012f, -0.008f}));
        engine::Rect area = window.GameArea();
        return image->GetPixel(static_cast<int>(area.x + s.x), static_cast<int>(area.y + s.y));
    };
    const int backdrop = Brightness(drawn(left, -0.023f));
    const int shadow = Brightness(drawn(right, 0.023f));
    EXPECT_NEAR(backdrop, Brightness({23, 64, 92, 255}), 6) << "something beside the tile's left side";
    // Black at a quarter over the backdrop.
    EXPECT_NEAR(shadow, 0.75 * backdrop, 0.08 * backdrop);
}

}  // namespace
