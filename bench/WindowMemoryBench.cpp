// Resident memory of the game in its window on Home, against a bare window of the same size with
// an OpenGL context that only clears and swaps, in the same run. Each is a process of its own
// (the game binary, and this program again with --bare-window) showing 300 frames, about 5 s;
// the figure is the process's resident size 3 s after its start (the game is on Home by then),
// and its peak. The OpenGL driver's own share (Mesa's software
// renderer under Xvfb loads a whole compiler) is in both, so `game_over_bare_MB` is the game's.
// The renderer's bare frame copies its kept picture onto the window, which has the driver compile
// a shader; `clear_only_MB` is a window that only clears and swaps, without the renderer.
// Needs a display: run it as  xvfb-run -a -s "-screen 0 1280x1400x24" build/release/bench/WindowMemoryBench
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "engine/render/GlRenderer.h"
#include "engine/window/WindowHost.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr const char* kBareFlag = "--bare-window";
constexpr const char* kClearOnlyFlag = "--clear-only-window";
constexpr int kFrames = 300;
constexpr int kSampleAfterMs = 3000;
std::string g_self;

// The bare window: the game's window options, the renderer's clear of an empty world, the swap.
int RunBareWindow() {
    engine::WindowHost window;
    if (!window.Open(engine::WindowHost::Options{})) return 1;
    engine::GlRenderer renderer;
    if (!renderer.Initialize()) return 1;
    for (int i = 0; i < kFrames; ++i) {
        window.PumpEvents();
        engine::DrawAndShow(window, renderer);
        ::usleep(16'000);
    }
    return 0;
}

int RunClearOnlyWindow() {
    engine::WindowHost window;
    if (!window.Open(engine::WindowHost::Options{})) return 1;
    for (int i = 0; i < kFrames; ++i) {
        window.PumpEvents();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.Present();
        ::usleep(16'000);
    }
    return 0;
}

struct Resident {
    double at3s = -1, peak = -1;  // MB; negative when the child did not run to its end
};

double VmRssMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return -1;
}

// The resident size of a child 3 s after its start, and its peak.
Resident ResidentOf(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {};
    Resident r;
    double at3s = -1;
    int status = 0;
    rusage usage{};
    for (int waited = 0;; waited += 50) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (done < 0) return {};
        if (at3s < 0 && waited >= kSampleAfterMs) at3s = VmRssMb(pid);
        ::usleep(50'000);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    r.at3s = at3s;
    r.peak = static_cast<double>(usage.ru_maxrss) / 1024;  // kB on Linux
    return r;
}

void BM_WindowResidentMemoryOnHome(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / ("tilegame-window-memory-" + std::to_string(::getpid()));
    Resident bare, clearOnly, game;
    for (auto _ : state) {
        std::error_code ec;
        fs::remove_all(data, ec);
        bare = ResidentOf({g_self, kBareFlag});
        clearOnly = ResidentOf({g_self, kClearOnlyFlag});
        game = ResidentOf({TILEGAME_BINARY, "--window", "--frames", std::to_string(kFrames), "--data", data.string()});
        if (bare.at3s < 0 || clearOnly.at3s < 0 || game.at3s < 0) {
            state.SkipWithError("a window did not open or did not end well (no display?)");
            break;
        }
    }
    state.counters["bare_window_MB"] = bare.at3s;
    state.counters["clear_only_MB"] = clearOnly.at3s;
    state.counters["game_on_home_MB"] = game.at3s;
    state.counters["game_over_bare_MB"] = game.at3s - bare.at3s;
    state.counters["bare_peak_MB"] = bare.peak;
    state.counters["game_peak_MB"] = game.peak;
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_WindowResidentMemoryOnHome)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    g_self = fs::absolute(argv[0]).string();
    if (argc > 1 && std::strcmp(argv[1], kBareFlag) == 0) return RunBareWindow();
    if (argc > 1 && std::strcmp(argv[1], kClearOnlyFlag) == 0) return RunClearOnlyWindow();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
