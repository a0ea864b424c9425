#include "engine/render/GlRenderer.h"

#include <filesystem>

#include "engine/Camera.h"
#include "engine/Mask.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Screen.h"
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
    auto image = Draw();
    Keep(*image, "GlRendererUi");
    EXPECT_TRUE(Near(At(*image, {80, 500}), {255, 255, 0}));
    EXPECT_TRUE(Near(At(*image, {80, 400}), {0, 128, 0}));
    EXPECT_TRUE(Near(At(*image, {80, 300}), {128, 128, 128}));
    EXPECT_TRUE(Near(At(*image, {170, 300}), {255, 255, 255}));
    EXPECT_TRUE(Near(At(*image, {230, 300}), {0, 0, 0}));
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
    // A different texture in the middle of the run splits it.
    auto texture = std::make_shared<engine::Texture2D>("T", 1, 1);
    MakeImage("Textured", {20, 80}, {8, 8})->SetSprite(
        std::make_shared<engine::Sprite>("S", texture, engine::Rect{0, 0, 1, 1}, Vector2{0.5f, 0.5f}));
    MakeImage("Plain", {40, 80}, {8, 8});
    Draw();
    EXPECT_EQ(renderer->LastFrame().drawCalls, 4);
}

}  // namespace
