// Costs of a tap on the board: a ray from the camera through a screen point cast against
// every tile's box, and relaying out a panel of UI rectangles.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace {

using engine::SceneObject;

// A board of tiles in layers, each with its box.
void MakeBoard(int tiles) {
    for (int i = 0; i < tiles; ++i) {
        SceneObject* tile = SceneObject::Create("Tile" + std::to_string(i));
        tile->GetTransform()->SetPosition({static_cast<float>(i % 10) - 5, static_cast<float>((i / 10) % 10) - 5,
                                           static_cast<float>(i / 100)});
        tile->AddComponent<engine::BoxCollider>()->size = {0.9f, 0.9f, 0.5f};
    }
}

void BM_TapRaycast(benchmark::State& state) {
    engine::World::Reset();
    MakeBoard(static_cast<int>(state.range(0)));
    SceneObject* cameraObject = SceneObject::Create("Camera");
    cameraObject->GetTransform()->SetPosition({0, 0, -20});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    for (auto _ : state) {
        engine::RaycastHit hit;
        bool found = engine::Physics::Raycast(camera->ScreenPointToRay({400, 700, 0}), hit);
        benchmark::DoNotOptimize(found);
    }
    engine::World::Reset();
}
BENCHMARK(BM_TapRaycast)->Arg(144)->Arg(400);

// A stretched panel with 50 anchored children, resized: every child follows.
void BM_PanelResize(benchmark::State& state) {
    engine::World::Reset();
    auto* panel = SceneObject::Create("Panel")->AddComponent<engine::RectTransform>();
    panel->SetSizeDelta({720, 1280});
    for (int i = 0; i < 50; ++i) {
        auto* child = SceneObject::Create("Row")->AddComponent<engine::RectTransform>();
        child->SetParent(panel, false);
        child->SetLayout({0, 1}, {1, 1}, {0.5f, 1}, {-20, 80}, {0, -90.0f * static_cast<float>(i)});
    }
    float width = 720;
    for (auto _ : state) {
        width = width == 720 ? 1080 : 720;
        panel->SetSizeDelta({width, 1280});
    }
    engine::World::Reset();
}
BENCHMARK(BM_PanelResize);

}  // namespace

BENCHMARK_MAIN();
