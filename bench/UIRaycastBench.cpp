// Cost of finding what a tap on a UI screen hits: every graphic of a canvas tested against the
// point, the filters above the hits walked, the hits sorted front-most first.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/GraphicRaycaster.h"
#include "engine/Mask.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

namespace {

using engine::SceneObject;

// A screen of `elements` images: rows of ten in panels, every third panel under a mask, a
// canvas group on each panel.
engine::EventSystem* MakeScreen(int elements) {
    auto* events = SceneObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvas = SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
    canvas->GetSceneObject()->AddComponent<engine::GraphicRaycaster>();
    engine::RectTransform* panel = nullptr;
    for (int i = 0; i < elements; ++i) {
        if (i % 10 == 0) {
            auto* image = SceneObject::Create("Panel")->AddComponent<engine::Image>();
            panel = image->GetRectTransform();
            panel->SetParent(canvas->GetTransform(), false);
            panel->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {700, 60},
                             {0, 600 - 40.0f * static_cast<float>(i / 10)});
            panel->GetSceneObject()->AddComponent<engine::CanvasGroup>();
            if ((i / 10) % 3 == 0) panel->GetSceneObject()->AddComponent<engine::RectMask2D>();
        }
        auto* image = SceneObject::Create("Item" + std::to_string(i))->AddComponent<engine::Image>();
        image->GetRectTransform()->SetParent(panel, false);
        image->GetRectTransform()->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 50},
                                             {-315 + 70.0f * static_cast<float>(i % 10), 0});
    }
    engine::ClippingMask::PerformClipping();
    return events;
}

void BM_UITapRaycast(benchmark::State& state) {
    engine::World::Reset();
    engine::EventSystem* events = MakeScreen(static_cast<int>(state.range(0)));
    engine::PointerEventData data(events);
    data.position = {360, 640};
    std::vector<engine::RaycastResult> results;
    for (auto _ : state) {
        events->RaycastAll(data, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["hits"] = static_cast<double>(results.size());
    engine::World::Reset();
}
BENCHMARK(BM_UITapRaycast)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
