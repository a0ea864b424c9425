// Cost of the level files and of the solver on the shipped levels: reading (decipher and parse)
// and building the largest layout, dealing and solving the largest level, and the data build's
// check of it (20 seeds).
#include <benchmark/benchmark.h>

#include <fstream>

#include "engine/Application.h"
#include "engine/Resources.h"
#include "game/data/TableLoader.h"
#include "game/data/tables/TableTemplates.h"
#include "game/level/board/LevelSolver.h"
#include "game/level/leveldata/GameDataManager.h"
#include "game/level/leveldata/LayoutReader.h"
#include "game/level/leveldata/LevelKeys.h"

namespace {

// What the benchmarks need from the level files, gathered once by Levels(). The map is a copy,
// because the manager's current map changes with every later ResetCurrentData, including the calls
// BuildLargestLayout times.
struct Shipped {
    int level = 0;  // the level with the most tiles
    std::vector<std::uint8_t> stored;  // its layout file as stored
    MapDataVO map;
    std::vector<board::FaceRow> faces;
    int type = 0;
};

// The static is filled on the first call and shared from then on. Each benchmark calls this,
// directly or through Setup(), before its timed loop, so the scan over all levels is not part of a
// measured time.
const Shipped& Levels() {
    static Shipped shipped = [] {
        Shipped s;
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
        auto& data = *GameDataManager::Instance();
        data.Init();
        int dummyMap = 0, dummyStep = 1;
        // Levels count from 1, and one whose layout cannot be built is passed over. The comparison
        // is strict, so of two levels with equally many tiles the lower number stays: with counts
        // 90, 120, 120 level 2 is kept.
        for (int level = 1; level <= data.RowCount(); ++level) {
            if (!data.ResetCurrentData(level, {dummyMap, dummyStep, nullptr})) continue;
            if (data.CurrentLevelMap()->TileCount() > s.map.TileCount()) {
                s.level = level;
                s.map = *data.CurrentLevelMap();
            }
        }
        // The layout file is named after the row's Map value, not after the level number.
        std::string name = std::to_string(data.LevelRow(s.level)->Map);
        s.stored = engine::Resources::Load<engine::TextAsset>(GameDataManager::ResourcePathOf(name))->GetBytes();

        std::ifstream file(std::string(TILEGAME_CONTENT_DIR) + "/Resources/Bytes/PublicTableData.bytes", std::ios::binary);
        TableLoader::TableDefines defines;
        for (const char* table : {"Mahjong", "level_integral"}) defines.emplace(table, TableLoader::TableTemplate(table));
        TableUnPacker unPacker(file);
        // Static, so that the loaded tables outlive this lambda, which runs only once.
        static LoadedTables tables;
        TableLoader::LoadTablesWith(defines, unPacker, tables);
        TableLoader::PostImportRows(tables);
        s.faces = board::FaceRowsOf(TableTemplateMahjong::MahjongTemplates);
        // This table is keyed by LevelRowId(level), so the plain level number must not be used as
        // its key. PostImportRows has to come before this lookup and the one for the faces.
        s.type = TableTemplateLevelIntegral::LevelDatas[LevelKeys::LevelRowId(s.level)]->Type;
        return s;
    }();
    return shipped;
}

// Map points into the static Shipped, so a setup may be kept and used after this function returns.
board::LevelSetup Setup() {
    const Shipped& s = Levels();
    board::LevelSetup setup;
    setup.PlayerLevel = s.level;
    setup.LevelType = s.type;
    setup.Difficulty = GameDataManager::Instance()->LevelRow(s.level)->Difficulty;
    setup.Map = &s.map;
    setup.Faces = s.faces;
    return setup;
}

void ReadLargestLayoutFile(benchmark::State& state) {
    const Shipped& s = Levels();
    for (auto _ : state) {
        std::string error;
        auto text = GameDataManager::DecipherText(s.stored, error);
        benchmark::DoNotOptimize(LayoutReader::Parse(*text, error));
    }
    state.counters["tiles"] = s.map.TileCount();
}
BENCHMARK(ReadLargestLayoutFile);

// The per-level step: the cached text parsed and built into a fresh layout.
void BuildLargestLayout(benchmark::State& state) {
    const Shipped& s = Levels();
    auto& data = *GameDataManager::Instance();
    // Made once outside the loop, so that the time is that of ResetCurrentData alone.
    int map = 0, step = 1;
    TableTemplateLevelIntegral row(1);
    for (auto _ : state) benchmark::DoNotOptimize(data.ResetCurrentData(s.level, {map, step, &row}));
}
BENCHMARK(BuildLargestLayout);

void DealLargestLevel(benchmark::State& state) {
    board::LevelSetup setup = Setup();
    std::uint32_t seed = 0;
    // The seed grows with each pass (1, 2, 3 and so on), so the time is an average over different
    // deals instead of the cost of one.
    for (auto _ : state) benchmark::DoNotOptimize(board::DealLevel(setup, ++seed));
}
BENCHMARK(DealLargestLevel);

void SolveLargestLevel(benchmark::State& state) {
    board::LevelSetup setup = Setup();
    // Dealt once with the fixed seed 1, so every pass solves the same tiles and runs stay
    // comparable.
    auto tiles = board::DealLevel(setup, 1);
    std::int64_t nodes = 0;
    for (auto _ : state) {
        auto result = board::SolvePicks(tiles, 20000);
        nodes = result.Nodes;
        benchmark::DoNotOptimize(result);
    }
    // The node count of the last pass, not a sum over the passes.
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(SolveLargestLevel)->Unit(benchmark::kMillisecond);

void CheckLargestLevel(benchmark::State& state) {
    board::LevelSetup setup = Setup();
    // The setup is built before the loop; dealing and solving inside CheckLevel are both in the
    // time.
    for (auto _ : state) benchmark::DoNotOptimize(board::CheckLevel(setup, 20, 20000));
}
BENCHMARK(CheckLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
