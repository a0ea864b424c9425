// 1,000 spawns and give-backs of one pooled template inside one frame: from a warm pool (every
// copy reused) and from a pool that destroys what it gets back (every spawn a new copy).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/assets/loaders/AbstractResourceLoader.h"
#include "game/assets/pools/PrefabPoolManager.h"
#include "game/frame/context/ContextEntranceUtils.h"

namespace {

namespace fs = std::filesystem;

constexpr int Copies = 1000;

// An empty script, there only so that the entrance root has a component to be set with.
struct Host : engine::Script {};

// Sets up a folder with one small prefab, points the engine's paths at it and installs the
// entrance root the spawn routines are started through. The process id in the name keeps runs side
// by side apart. It must exist before the pool is made, since the template is loaded from there.
class Content {
public:
    Content() : _dir(fs::temp_directory_path() / ("tilegame-pool-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(_dir / "Resources/Prefabs");
        std::ofstream(_dir / "Resources/Prefabs/Crate.prefab")
            << R"({"root": {"name": "Crate", "children": [{"name": "Lid"}, {"name": "Side"}]}})";
        engine::Application::SetDataPath(_dir.string());
        engine::Application::SetPersistentDataPath((_dir / "data").string());
        ContextEntranceUtils::SetEntranceRoot(engine::SceneObject::Create("EntranceRoot")->AddComponent<Host>());
    }
    ~Content() {
        // With an error code remove_all reports a failure instead of throwing, which must not
        // happen in a destructor.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

private:
    fs::path _dir;
};

void SpawnAndGiveBack(benchmark::State& state, bool destroyOnGiveBack) {
    engine::World::Reset();
    {
        Content content;
        PrefabPoolManager manager(engine::SceneObject::Create("Hub")->GetTransform());
        auto pool = manager.NewPrefabPool("Prefabs/Crate.prefab", nullptr, nullptr, nullptr, destroyOnGiveBack, -1,
                                          PrefabPriority::Medium);
        // An error set before the loop makes it run no passes, so a null pool is not reached
        // through the loop's calls.
        if (!pool || !pool->IsSuccess()) state.SkipWithError("the template did not load");
        std::vector<engine::SceneObject*> out;
        // Room for all copies up front, so that growing the vector is not timed.
        out.reserve(Copies);
        for (auto _ : state) {
            for (int i = 0; i < Copies; ++i)
                ContextEntranceUtils::StaticStartRoutine(pool->SpawnAsync(true, nullptr, [&out](engine::SceneObject* c) { out.push_back(c); }));
            // No frame is run between the spawns and this check, so every routine has to call back
            // within its start; a count below 1000 means one was still waiting.
            if (static_cast<int>(out.size()) != Copies) state.SkipWithError("a spawn did not end in its frame");
            for (engine::SceneObject* c : out) pool->Despawn(c);
            out.clear();
            // Destroyed copies go only when a frame runs. That frame is run with the clock
            // stopped, so the dead objects neither pile up over the passes nor count in the time.
            if (destroyOnGiveBack) {
                state.PauseTiming();
                engine::World::Get().RunFrame(0.0);  // the destroys of the frame
                state.ResumeTiming();
            }
        }
        state.SetItemsProcessed(state.iterations() * Copies);
        manager.DeleteAllPrefabPools();
    }
    // The loader and the resources keep state outside the world, so they are reset as well and the
    // next benchmark starts afresh.
    AbstractResourceLoader::ResetForTests();
    engine::Resources::ResetForTests();
    engine::World::Reset();
}

void BM_PoolSpawnGiveBackReused(benchmark::State& state) { SpawnAndGiveBack(state, false); }
BENCHMARK(BM_PoolSpawnGiveBackReused)->Unit(benchmark::kMillisecond);

void BM_PoolSpawnGiveBackCreated(benchmark::State& state) { SpawnAndGiveBack(state, true); }
BENCHMARK(BM_PoolSpawnGiveBackCreated)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
