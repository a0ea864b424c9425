// Saving the player record the way the game does after every change: the whole record as
// about 20 KB of JSON text under one key, then a flush. Reports saves per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// A record shaped like the player's: a few scalars, per-level results and item counts.
std::string SaveText(int revision) {
    nlohmann::json record = {{"RoleID", 100}, {"Level", 250}, {"Coin", 12345}, {"Revision", revision}};
    for (int level = 1; level <= 500; ++level)
        record["LevelStars"].push_back({{"ID", level}, {"Star", level % 4}, {"BestTime", 60.5 + level}});
    for (int item = 1; item <= 120; ++item) record["Items"][std::to_string(item)] = item * 3;
    return record.dump();
}

class BenchFolder {
public:
    BenchFolder() : _path(fs::temp_directory_path() / ("tilegame-bench-" + std::to_string(getpid()))) {
        fs::create_directories(_path);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    std::string File() const { return (_path / "prefs.db").string(); }

private:
    fs::path _path;
};

void SetAndFlush(benchmark::State& state, engine::KeyValueStore& store) {
    // Two revisions, so every save writes a changed text of the same size.
    const std::string texts[2] = {SaveText(1), SaveText(2)};
    state.counters["bytes"] = static_cast<double>(texts[0].size());
    int i = 0;
    for (auto _ : state) {
        store.SetString("100", texts[i++ & 1]);
        if (!store.Flush()) state.SkipWithError("flush failed");
    }
    state.counters["saves/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SaveRecordToFile(benchmark::State& state) {
    BenchFolder folder;
    auto store = engine::KeyValueStore::OpenFile(folder.File());
    SetAndFlush(state, *store);
}
BENCHMARK(BM_SaveRecordToFile)->UseRealTime();

void BM_SaveRecordInMemory(benchmark::State& state) {
    auto store = engine::KeyValueStore::OpenMemory();
    SetAndFlush(state, *store);
}
BENCHMARK(BM_SaveRecordInMemory)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
