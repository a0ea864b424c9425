// The game headless on the manual clock: a cold start from process start to Home's first frame,
// and one frame of a level in play with a full board.
//
// A cold start happens once per process, so each run starts this program again (fork and exec
// of itself with --start-to-home DATA) and times it from the spawn to the child's exit, which
// comes right after the first frame that shows Home. Loading, static set-up, the first scene,
// the tables and the boot are all inside the figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/ComponentFields.h"
#include "engine/Find.h"
#include "engine/PhysicsRaycaster.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/core/PathUtils.h"
#include "game/level/board/Game3DControl.h"
#include "game/level/models/GameModel.h"
#include "game/level/models/MatchModel.h"
#include "game/level/models/PlayerModel.h"
#include "game/ui/SortingLayers.h"
#include "game/ui/screens/UIModel.h"
#include "platform/sdk/NativeStandIns.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60;
constexpr const char* kChildFlag = "--start-to-home";

fs::path DataFolder(const std::string& name) {
    return fs::temp_directory_path() / ("tilegame-startup-bench-" + std::to_string(::getpid()) + "-" + name);
}

// The app's own start: the content, a data folder, the manual clock, the first scene.
void StartTheGame(const fs::path& data) {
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
}

// Frames until Home is shown; -1 when it never is.
int RunToHome(int maxFrames) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
        engine::Runtime::Get().Step(kFrame);
        if (UIModel::Instance()->IsUIActive(UIDefine::Name::Home)) return frame;
    }
    return -1;
}

void BM_ColdStartToHome(benchmark::State& state) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    int run = 0;
    for (auto _ : state) {
        const std::string data = DataFolder("cold-" + std::to_string(run++)).string();
        char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(kChildFlag), const_cast<char*>(data.c_str()),
                        nullptr};
        pid_t child = 0;
        int status = 0;
        const bool spawned = ::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ) == 0;
        if (spawned) ::waitpid(child, &status, 0);
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(data, ec);
        state.ResumeTiming();
        if (!spawned || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not reach Home");
            break;
        }
    }
}
BENCHMARK(BM_ColdStartToHome)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_FrameOfALevelInPlay(benchmark::State& state) {
    fs::path data = DataFolder("frame");
    StartTheGame(data);
    if (RunToHome(600) < 0) {
        state.SkipWithError("the game did not reach Home");
        return;
    }
    // The board scene loads behind Home; then a later level for a full board, laid out with
    // its clock running.
    for (int i = 0; i < 600 && !engine::FindObjectOfType<Game3DControl>(); ++i) engine::Runtime::Get().Step(kFrame);
    for (int i = 0; i < 60; ++i) engine::Runtime::Get().Step(kFrame);
    PlayerModel::Instance()->SetLevel(static_cast<int>(state.range(0)));
    MatchModel::Instance()->HomeGotoNextLevel();
    for (int i = 0; i < 600 && GameModel::Instance()->IsPaused; ++i) engine::Runtime::Get().Step(kFrame);
    for (int i = 0; i < 120; ++i) engine::Runtime::Get().Step(kFrame);
    auto* board = engine::FindObjectOfType<Game3DControl>();
    if (!board || board->BoardTiles().empty() || GameModel::Instance()->IsPaused) {
        state.SkipWithError("the level did not start");
        return;
    }
    state.counters["tiles"] = static_cast<double>(board->BoardTiles().size());
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) engine::Runtime::Get().Step(kFrame);
    // The share of a 60 fps frame's 16.67 ms that one frame of the level takes, in percent.
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["budget_pct"] = 100.0 * spent.count() / static_cast<double>(state.iterations()) / kFrame;
    engine::Runtime::Get().Quit();
    std::error_code ec;
    fs::remove_all(data, ec);
}
// Level 68 has the largest layout; 3000 frames are 50 s of play, inside its clock.
BENCHMARK(BM_FrameOfALevelInPlay)->Arg(68)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The child of a cold start: up to Home's first frame, then out.
    if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0) {
        StartTheGame(argv[2]);
        const int frames = RunToHome(600);
        ::_exit(frames > 0 ? 0 : 1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
