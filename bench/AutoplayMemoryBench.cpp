// Resident memory of a long headless run: the autoplayer plays 100 levels from Home on the
// manual clock (with hearts enough for every start), and the counters give the resident size
// and the heap in use after the 10th and after the 100th level. A level played leaves nothing
// behind, so the two stay close.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include <malloc.h>
#include <unistd.h>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/ComponentFields.h"
#include "engine/PhysicsRaycaster.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/core/PathUtils.h"
#include "game/debug/AutoPlayer.h"
#include "game/level/models/PlayerModel.h"
#include "game/ui/SortingLayers.h"
#include "game/ui/screens/UIModel.h"
#include "platform/sdk/NativeStandIns.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60;

// The heap in use in kB: unlike the resident size it does not shrink when a loaded machine
// pages the process out.
double HeapKb() { return static_cast<double>(mallinfo2().uordblks) / 1024; }

// VmRSS of this process in kB, 0 when it cannot be read.
double ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
    return 0;
}

void BM_ResidentMemoryOverAHundredLevels(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / ("tilegame-memory-bench-" + std::to_string(::getpid()));
    fs::create_directories(data);
    engine::Application::SetPersistentDataPath(data.string());
    engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
    engine::Application::SetTemporaryCachePath((data / "cache").string());
    PathUtils::Initialize();
    engine::Runtime::Get().SetClock(std::make_unique<engine::ManualClock>());
    sdk::NativeStandIns::RegisterAll();
    engine::DescribeComponent<engine::PhysicsRaycaster>();
    SortingLayers::Define();
    engine::SceneManager::LoadScene("Shell");
    // Hearts enough for every level start: a run out of hearts stops at the heart shop.
    for (int i = 0; i < 600 && !UIModel::Instance()->IsUIActive(UIDefine::Name::Home); ++i)
        engine::Runtime::Get().Step(kFrame);
    PlayerModel::Instance()->SetItemCnt(GameItem::Heart, 1000, true);

    constexpr int kLevels = 100, kEarly = 10;
    double afterEarly = 0, afterAll = 0, heapEarly = 0, heapAll = 0;
    int played = 0;
    for (auto _ : state) {
        AutoPlayer player(kLevels, [&](const AutoPlayer::LevelResult&) {
            if (++played != kEarly) return;
            afterEarly = ResidentKb();
            heapEarly = HeapKb();
        });
        while (player.BeforeFrame()) engine::Runtime::Get().Step(kFrame);
        afterAll = ResidentKb();
        heapAll = HeapKb();
        if (!player.Done() || played < kLevels) state.SkipWithError("the autoplay stopped before its levels were played");
    }
    engine::Runtime::Get().Quit();
    state.counters["levels"] = played;
    state.counters["rss_after_10_MB"] = afterEarly / 1024;
    state.counters["rss_after_100_MB"] = afterAll / 1024;
    state.counters["heap_after_10_MB"] = heapEarly / 1024;
    state.counters["heap_after_100_MB"] = heapAll / 1024;
    state.counters["heap_growth_per_level_kB"] = played > kEarly ? (heapAll - heapEarly) / (played - kEarly) : 0;
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_ResidentMemoryOverAHundredLevels)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
