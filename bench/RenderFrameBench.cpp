// One drawn and shown frame at 720 x 1280: a level in play (150 tiles under a perspective camera and
// its UI over them), against a bare frame (clear and swap) of the same window in the same run, on
// whatever OpenGL the display offers (Mesa's software renderer under Xvfb). The time of an iteration
// is the level frame's; `bare_ms` and `ratio` set it against the bare frame. The level at rest (the
// player thinking: the window shows the kept picture already, nothing is drawn or swapped) and with
// a tile moving (drawn anew inside the box around the tile; that box copied onto the window and
// shown where the window system shows a part, else the whole picture copied and swapped); `drawn`
// is the share of frames that were drawn, `redrawn` the share of the picture drawn a frame, and
// `shown_in_part` the share shown in part.
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1280x1400x24" build/release/bench/RenderFrameBench
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Font.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Quaternion.h"
#include "engine/Text.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/WindowHost.h"

namespace {

std::shared_ptr<engine::Material> Made(const char* shader, engine::Color c, std::shared_ptr<engine::Texture2D> t = {}) {
    auto m = std::make_shared<engine::Material>(shader, engine::Shader::Find(shader));
    m->SetColor("_Color", c);
    if (t) m->SetTexture("_MainTex", t);
    return m;
}

// A level in play: 150 tiles on three layers, each a body, its shadow, a face plate (42 faces of
// 128 x 160) and, on the lower layers, the blocked cover; a top bar, a tray and a booster row of images
// with their labels. Returns the first tile.
engine::Transform* BuildLevelLikeScene(std::shared_ptr<engine::Font> font) {
    auto* cameraObject = engine::SceneObject::Create("Camera");
    cameraObject->GetTransform()->SetPosition({0, 14, 0});
    cameraObject->GetTransform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->fieldOfView = 40;
    std::vector<std::shared_ptr<engine::Material>> faces;
    for (int i = 0; i < 42; ++i) {
        auto t = std::make_shared<engine::Texture2D>("Face", 128, 160);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 128; ++x)
                t->SetPixel(x, y, {255, 248, static_cast<std::uint8_t>(231 - i), 255});
        faces.push_back(Made("Unlit/Transparent", engine::Color::white(), t));
    }
    auto body = Made("Standard", {0.247f, 0.627f, 0.478f, 1});
    auto cover = Made("Unlit/Color", {0, 0, 0, 0.45f});
    // The soft shadow under each tile: black at a quarter, fading at its rim.
    auto shade = std::make_shared<engine::Texture2D>("Shadow", 50, 62);
    for (int y = 0; y < 62; ++y)
        for (int x = 0; x < 50; ++x) {
            int edge = std::min(std::min(x, 49 - x), std::min(y, 61 - y));
            shade->SetPixel(x, y, {0, 0, 0, static_cast<std::uint8_t>(std::min(64, edge * 8))});
        }
    auto shadow = Made("Unlit/Transparent", engine::Color::white(), shade);
    engine::Transform* first = nullptr;
    for (int i = 0; i < 150; ++i) {
        auto* tile = engine::SceneObject::Create("Tile");
        int layer = i / 50, cell = i % 50;
        tile->GetTransform()->SetPosition({static_cast<float>(cell % 7) * 0.8f - 2.4f + layer * 0.4f, layer * 0.55f,
                                           static_cast<float>(cell / 7) * 1.05f - 3.6f + layer * 0.5f});
        if (!first) first = tile->GetTransform();
        auto part = [&](engine::Vector3 at, engine::Vector3 scale, std::shared_ptr<engine::Material> m) {
            auto* o = engine::SceneObject::Create("Part");
            o->GetTransform()->SetParent(tile->GetTransform(), false);
            o->GetTransform()->SetLocalPosition(at);
            o->GetTransform()->SetLocalScale(scale);
            o->AddComponent<engine::Renderer>()->SetSharedMaterial(std::move(m));
        };
        part({0, 0, 0}, {0.76f, 0.52f, 1}, body);
        part({0.16f, -0.25f, -0.16f}, {1, 0.02f, 1.24f}, shadow);
        part({0, 0.27f, 0}, {0.68f, 0.02f, 0.92f}, faces[static_cast<std::size_t>(i) % faces.size()]);
        if (layer < 2) part({0, 0.29f, 0}, {0.76f, 0.02f, 1}, cover);
    }
    auto* canvas = engine::SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
    for (int i = 0; i < 40; ++i) {
        auto* rect = engine::SceneObject::Create("Button")->AddComponent<engine::RectTransform>();
        rect->SetParent(canvas->GetTransform(), false);
        rect->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 60},
                        {static_cast<float>(i % 10) * 70 - 315, static_cast<float>(i / 10) * 70 - 600});
        rect->GetSceneObject()->AddComponent<engine::Image>()->color = {1, 0.54f, 0.24f, 1};
        if (!font || i % 4) continue;
        auto* label = engine::SceneObject::Create("Label")->AddComponent<engine::RectTransform>();
        label->SetParent(rect, false);
        label->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* text = label->GetSceneObject()->AddComponent<engine::Text>();
        text->SetFont(font);
        text->SetFontSize(24);
        text->SetText("Lv " + std::to_string(i));
    }
    return first;
}

// state.range(0): 1 when a tile moves every frame.
void BM_DrawLevelFrame(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    engine::World::Reset();
    engine::WindowHost window;
    engine::WindowHost::Options options;
    options.width = 720;
    options.height = 1280;
    options.vsync = false;
    if (!window.Open(options)) {
        state.SkipWithError("no display");
        return;
    }
    {
        engine::GlRenderer renderer;
        if (!renderer.Initialize()) {
            state.SkipWithError("no OpenGL 3.3");
            return;
        }
        std::shared_ptr<engine::Font> font;
        if (std::FILE* f = std::fopen("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "rb")) {
            engine::Bytes bytes;
            for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
            std::fclose(f);
            font = engine::Font::FromOutline("DejaVuSans", std::move(bytes));
        }
        // Where a frame's time goes: building the batches on the CPU (the scene and the UI canvases),
        // waiting for the drawing, and the swap. Waiting for both makes a time the frame's, not the queue's.
        struct Split {
            double build = 0, draw = 0, swap = 0;
        } split;
        const auto frame = [&] {
            using Clock = std::chrono::steady_clock;
            const auto seconds = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
            const auto start = Clock::now();
            renderer.SetShowsInPart(window.CanPresentPart());
            renderer.Render(window.DrawableWidth(), window.DrawableHeight(), window.GameArea());
            const auto built = Clock::now();
            benchmark::DoNotOptimize(renderer.ReadPixels(1, 1));
            const auto drawn = Clock::now();
            // At rest the window shows the frame already.
            engine::Show(window, renderer.LastFrame());
            benchmark::DoNotOptimize(renderer.ReadPixels(1, 1));
            const auto shown = Clock::now();
            split.build += seconds(start, built);
            split.draw += seconds(built, drawn);
            split.swap += seconds(drawn, shown);
            return seconds(start, shown);
        };
        // The bare frame first: a window that only clears, swaps and waits, without the renderer.
        constexpr int kBareFrames = 60;
        double bare = 0;
        for (int i = 0; i < kBareFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            window.Present();
            std::uint8_t pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            benchmark::DoNotOptimize(pixel);
            bare += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        bare /= kBareFrames;
        // The renderer's window shows nothing it drew yet.
        renderer.ShowAgain();
        engine::Transform* tile = BuildLevelLikeScene(font);
        engine::Runtime::Get().Step(1.0f / 60);
        // The level's first frames (its textures uploaded, the driver's shaders compiled) are behind it.
        for (int i = 0; i < 3; ++i) frame();
        split = {};
        double level = 0;
        int drawn = 0;
        double redrawn = 0;
        int inPart = 0;
        for (auto _ : state) {
            if (moving) tile->SetPosition(tile->Position() + engine::Vector3(drawn % 2 ? -0.01f : 0.01f, 0, 0));
            const double seconds = frame();
            drawn += renderer.LastFrame().drawn ? 1 : 0;
            redrawn += renderer.LastFrame().redrawn;
            inPart += renderer.LastFrame().copiedInPart ? 1 : 0;
            level += seconds;
            state.SetIterationTime(seconds);
        }
        const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        level /= frames;
        state.counters["build_ms"] = split.build * 1000 / frames;
        state.counters["draw_ms"] = split.draw * 1000 / frames;
        state.counters["swap_ms"] = split.swap * 1000 / frames;
        state.counters["bare_ms"] = bare * 1000;
        state.counters["ratio"] = bare > 0 ? level / bare : 0;
        state.counters["draw_calls"] = renderer.LastFrame().drawCalls;
        state.counters["triangles"] = renderer.LastFrame().triangles;
        state.counters["drawn"] = drawn / frames;
        state.counters["redrawn"] = redrawn / frames;
        state.counters["shown_in_part"] = inPart / frames;
    }
    engine::World::Reset();
}
BENCHMARK(BM_DrawLevelFrame)->ArgName("tile_moving")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
