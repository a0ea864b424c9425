// One drawn frame at 720 x 1280: 150 tiles (boxes) under a perspective camera and 40 UI images
// over them, on whatever OpenGL the display offers (Mesa's software renderer under Xvfb).
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1280x1400x24" build/release/bench/RenderFrameBench
#include <benchmark/benchmark.h>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/WindowHost.h"

namespace {

void BuildLevelLikeScene() {
    auto* cameraObject = engine::SceneObject::Create("Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -20});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    auto box = engine::Mesh::Box({0.9f, 1.2f, 0.5f});
    auto shader = std::make_shared<engine::Shader>("Tile", std::vector<std::string>{});
    auto free = std::make_shared<engine::Material>("Free", shader);
    auto blocked = std::make_shared<engine::Material>("Blocked", shader);
    blocked->SetColor("_Color", {0.55f, 0.55f, 0.55f, 1});
    for (int i = 0; i < 150; ++i) {
        auto* tile = engine::SceneObject::Create("Tile");
        int layer = i / 50, cell = i % 50;
        tile->GetTransform()->SetPosition({static_cast<float>(cell % 7) - 3 + layer * 0.5f,
                                           static_cast<float>(cell / 7) * 1.3f - 4 + layer * 0.5f, -layer * 0.5f});
        tile->AddComponent<engine::MeshFilter>()->sharedMesh = box;
        tile->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(layer == 2 ? free : blocked);
    }
    auto* canvas = engine::SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
    for (int i = 0; i < 40; ++i) {
        auto* rect = engine::SceneObject::Create("Button")->AddComponent<engine::RectTransform>();
        rect->SetParent(canvas->GetTransform(), false);
        rect->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 60},
                        {static_cast<float>(i % 10) * 70 - 315, static_cast<float>(i / 10) * 70 - 600});
        rect->GetSceneObject()->AddComponent<engine::Image>()->color = {1, 0.54f, 0.24f, 1};
    }
}

void BM_DrawLevelFrame(benchmark::State& state) {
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
        BuildLevelLikeScene();
        engine::Runtime::Get().Step(1.0f / 60);
        for (auto _ : state) {
            renderer.Render(window.DrawableWidth(), window.DrawableHeight(), window.GameArea());
            // Waits for the drawing, so the time is the frame's, not the queue's.
            benchmark::DoNotOptimize(renderer.ReadPixels(1, 1));
        }
        state.counters["draw_calls"] = renderer.LastFrame().drawCalls;
        state.counters["triangles"] = renderer.LastFrame().triangles;
    }
    engine::World::Reset();
}
BENCHMARK(BM_DrawLevelFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
