// Loading and instantiating a template of 200 scene objects: read and parsed from the content
// folder each time (cold), taken from the store's cache (cached), and through the instance
// loader that the screens use (cached template, one loader and one copy per call).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "game/assets/PrefabHelper.h"
#include "game/assets/loaders/RInstancePrefabLoader.h"

namespace {

namespace fs = std::filesystem;

// 1 root, 9 rows of 21 tiles, each tile with a marker, and a hint: 200 objects in all.
std::string TemplateJson() {
    std::string rows;
    // The root has id 1, so numbering starts at 2.
    int id = 2;
    for (int r = 0; r < 9; ++r) {
        std::string tiles;
        // The row takes its id before its tiles do: row 0 is 2 with tiles 3 to 23, row 1 is 24,
        // and the last tile gets 199.
        const int row = id++;
        for (int t = 0; t < 21; ++t) {
            if (!tiles.empty()) tiles += ",";
            tiles += R"({"id": )" + std::to_string(id++) + R"(, "name": "Tile", "position": [)" + std::to_string(t) +
                     R"(, 0, 0], "components": [{"type": "PrefabHelper", "fields": {"ResourcePath": "Tile"}}]})";
        }
        if (!rows.empty()) rows += ",";
        rows += R"({"id": )" + std::to_string(row) + R"(, "name": "Row", "position": [0, )" + std::to_string(r) +
                R"(, 0], "children": [)" + tiles + "]}";
    }
    // The hint is the 200th object; it carries no id and starts inactive.
    return R"({"root": {"id": 1, "name": "Board", "children": [)" + rows + R"(, {"name": "Hint", "active": false}]}})";
}

// Owns a content folder for the length of one benchmark: the constructor writes the template and
// points the application at it, and the destructor deletes it. It must therefore be alive during
// each load that reads from disk.
class Content {
public:
    Content() : _dir(fs::temp_directory_path() / ("tilegame-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(_dir / "Resources/Prefabs");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the first load. It does not create folders, hence the call above.
        std::ofstream(_dir / "Resources/Prefabs/Board.prefab") << TemplateJson();
        engine::Application::SetDataPath(_dir.string());
        engine::Application::SetPersistentDataPath((_dir / "data").string());
    }
    ~Content() {
        // With an error code, remove_all reports a failed delete there and does not throw a
        // filesystem error out of the destructor.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

private:
    fs::path _dir;
};

void BM_TemplateLoadCold(benchmark::State& state) {
    engine::World::Reset();
    Content content;
    for (auto _ : state) {
        // Clearing the store in each pass forces the next Load to read and parse the file again;
        // the clearing is timed as well.
        engine::Resources::ResetForTests();
        auto t = engine::Resources::Load<engine::Template>("Prefabs/Board");
        engine::SceneObject* copy = engine::SceneObject::Instantiate(t->Root());
        benchmark::DoNotOptimize(copy);
        // Destroying the copy at once keeps the world from growing by 200 objects per iteration.
        engine::Object::DestroyImmediate(copy);
    }
    engine::Resources::ResetForTests();
}
BENCHMARK(BM_TemplateLoadCold);

void BM_TemplateLoadCached(benchmark::State& state) {
    engine::World::Reset();
    Content content;
    // This reference lives across the whole loop, so the template stays loaded when each iteration
    // drops its own.
    auto keep = engine::Resources::Load<engine::Template>("Prefabs/Board");
    // An error set before the loop makes it run zero times, so a null template is not dereferenced
    // below.
    if (!keep || keep->ObjectCount() != 200) state.SkipWithError("the template did not load");
    for (auto _ : state) {
        auto t = engine::Resources::Load<engine::Template>("Prefabs/Board");
        engine::SceneObject* copy = engine::SceneObject::Instantiate(t->Root());
        benchmark::DoNotOptimize(copy);
        engine::Object::DestroyImmediate(copy);
    }
    keep.reset();
    engine::Resources::ResetForTests();
}
BENCHMARK(BM_TemplateLoadCached);

void BM_InstancePrefabLoader(benchmark::State& state) {
    engine::World::Reset();
    Content content;
    // Held until after the loop so that the iterations find the template loaded and time only the
    // loader and its copy.
    auto preload = RInstancePrefabLoader::Preload("Prefabs/Board", nullptr);
    for (auto _ : state) {
        auto loader = RInstancePrefabLoader::Load("Prefabs/Board", true, nullptr, nullptr, false);
        benchmark::DoNotOptimize(loader->InstanceAsset());
        AbstractResourceLoader::Release(loader);
        // Collecting right after the release keeps the cost of giving back a loader inside the
        // iteration that made it.
        AbstractResourceLoader::DoGarbageCollect();
    }
    AbstractResourceLoader::Release(preload);
    // The loaders are cleared before the resource store from which they took the template.
    AbstractResourceLoader::ResetForTests();
    engine::Resources::ResetForTests();
}
BENCHMARK(BM_InstancePrefabLoader);

}  // namespace

BENCHMARK_MAIN();
