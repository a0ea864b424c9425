// Reading and binding the shipped configs, as the game does once at start-up.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/Application.h"
#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/data/ConfigManager.h"
#include "game/data/packed/DataPacker.h"

namespace {

// Packs the JSON configs of the source tree into one file under a scratch directory, then times
// ConfigManager::ReInit on it. The data paths have to be set before PathUtils is asked for the
// target, since the packed file must lie where the manager looks for it. The source root comes
// from the environment when set there, otherwise from the build.
std::filesystem::path SourceRoot() {
    if (const char* dir = std::getenv("TILEGAME_SOURCE_DIR")) return dir;
    return TILEGAME_SOURCE_ROOT;
}

void BM_ReInitShippedConfigs(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path data = fs::temp_directory_path() / "tilegame-config-bench";
    fs::remove_all(data);
    engine::Application::SetPersistentDataPath((data / "persistent").generic_string());
    engine::Application::SetDataPath((data / "content").generic_string());
    PathUtils::ResetForTests();

    DataPacker::ConfigsData configs;
    fs::path root = SourceRoot() / "content" / "configs";
    // The directory iterator does not descend, so the scenes folder needs its own entry; a file
    // x.json in it is packed as Configs/Scenes/x, while one at the top keeps its bare stem.
    for (const auto& [folder, prefix] : {std::pair<std::string, std::string>{"", ""}, {"scenes", "Configs/Scenes/"}})
        for (const auto& entry : fs::directory_iterator(root / folder))
            if (entry.path().extension() == ".json")
                configs.emplace_back(prefix + entry.path().stem().string(),
                                     FileUtils::ReadAllText(entry.path().generic_string()));
    std::stringstream packed;
    DataPacker().PackConfig(packed, configs);
    std::string bytes = packed.str();
    std::string target = PathUtils::GetFullPathFromResourcePath(PathUtils::AllConfigFileResourcePath());
    fs::create_directories(fs::path(target).parent_path());
    FileUtils::WriteAllBytes(target, FileUtils::Bytes(bytes.begin(), bytes.end()));

    ConfigManager manager;
    for (auto _ : state) {
        manager.ReInit();
        benchmark::DoNotOptimize(manager.UIConfig.get());
    }
    // The rate counts packed bytes, not the size of the JSON sources.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    fs::remove_all(data);
}
BENCHMARK(BM_ReInitShippedConfigs);

}  // namespace

BENCHMARK_MAIN();
