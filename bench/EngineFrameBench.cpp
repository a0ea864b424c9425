// One engine frame over 1,000 scene objects with a script each, and the cost of a log line.
#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/frame/log/LogManager.h"

namespace {

class Spinner : public engine::Script {
public:
    float angle = 0;

protected:
    void Update() override { angle += 1.0f; }
};

void BM_FrameWith1000Scripts(benchmark::State& state) {
    engine::World::Reset();
    for (int i = 0; i < 1000; ++i) engine::SceneObject::Create("o")->AddComponent<Spinner>();
    engine::Runtime& runtime = engine::Runtime::Get();
    runtime.Step(1.0f / 60);
    for (auto _ : state) runtime.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 1000);
    engine::World::Reset();
}
BENCHMARK(BM_FrameWith1000Scripts);

void BM_LogLine(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::LogCapture sink;  // one sink, as a test or the console would have
    int n = 0;
    for (auto _ : state) {
        LogManager::LogInfo("level ", ++n, " started with ", 3, " hearts");
        if (n % 4096 == 0) sink.Clear();
    }
}
BENCHMARK(BM_LogLine);

}  // namespace

BENCHMARK_MAIN();
