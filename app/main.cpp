// tilegame: the game runner.
//   tilegame --headless --frames N [--data DIR]
// The data folder is --data, else the setting TILEGAME_DATA_DIR, else a per-user folder. The
// content folder (the built content/, with Resources/ inside) is the setting TILEGAME_CONTENT_DIR,
// else the build's own.
// Headless runs N frames (without --frames, until stopped) on the real clock at the target
// frame rate and quits through the quit notification; Ctrl-C, SIGTERM and SIGHUP end the run
// through the same quit step. The client log goes to standard error. A bad argument is a
// message and exit code 2.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/Application.h"
#include "engine/Runtime.h"
#include "engine/SceneObject.h"
#include "game/core/PathUtils.h"
#include "game/frame/context/ContextEntranceUtils.h"
#include "game/frame/context/GameRoot.h"
#include "game/ui/SortingLayers.h"
#include "platform/sdk/NativeStandIns.h"

namespace {

struct Options {
    bool headless = false;
    long frames = -1;
    std::string dataDir;
};

int Usage() {
    std::fprintf(stderr, "usage: tilegame --headless --frames N [--data DIR]\n");
    return 2;
}

// Set by a stop signal; the frame loop ends at its next turn and the quit step runs.
std::atomic<bool> g_stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnStopSignal(int) { g_stopRequested.store(true); }

void CatchStopSignals() {
    struct sigaction action{};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tilegame";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tilegame";
    return (std::filesystem::temp_directory_path() / "tilegame").string();
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames" && i + 1 < argc) {
            const char* text = argv[++i];
            char* end = nullptr;
            errno = 0;
            o.frames = std::strtol(text, &end, 10);
            if (!*text || !end || *end || errno == ERANGE || o.frames < 0) {
                std::fprintf(stderr, "tilegame: --frames needs a whole number from 0 to %ld, not \"%s\"\n", LONG_MAX, text);
                return false;
            }
        } else if (a == "--data" && i + 1 < argc) {
            o.dataDir = argv[++i];
            if (o.dataDir.empty()) {
                std::fprintf(stderr, "tilegame: --data needs a folder, not the empty text\n");
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

// What the start-up shell does before it hands over: the sorting layers, the UI canvas, then
// the game root carrying it.
void StartLikeTheShell() {
    SortingLayers::Define();
    engine::SceneObject* canvas = engine::SceneObject::Create("UICanvas");
    canvas->SetTag(TagName(Tag::UIRoot));
    engine::SceneObject* root = engine::SceneObject::Create("GameRoot");
    root->AddComponent<GameRoot>();
    canvas->GetTransform()->SetParent(root->GetTransform(), false);
}

}  // namespace

int main(int argc, char** argv) {
    CatchStopSignals();
    Options options;
    if (!Parse(argc, argv, options)) return Usage();
    if (!options.headless) {
        std::fprintf(stderr, "tilegame: the window runner is not built yet; use --headless\n");
        return 2;
    }
    std::string data = options.dataDir;
    if (const char* setting = std::getenv("TILEGAME_DATA_DIR"); data.empty() && setting && *setting) data = setting;
    if (data.empty()) data = DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    if (ec) {
        std::fprintf(stderr, "tilegame: cannot create the data folder %s: %s\n", data.c_str(), ec.message().c_str());
        return 1;
    }
    engine::Application::SetPersistentDataPath(data);
    const char* content = std::getenv("TILEGAME_CONTENT_DIR");
    engine::Application::SetDataPath(content && *content ? content : TILEGAME_CONTENT_DIR);
    engine::Application::SetTemporaryCachePath((std::filesystem::temp_directory_path() / "tilegame-cache").string());
    PathUtils::Initialize();

    engine::Runtime& runtime = engine::Runtime::Get();
    runtime.SetClock(std::make_unique<engine::RealClock>());
    // The desktop has no Java side; the stand-ins answer for the classes the game names.
    sdk::NativeStandIns::RegisterAll();
    StartLikeTheShell();

    auto next = std::chrono::steady_clock::now();
    for (long frame = 0; (options.frames < 0 || frame < options.frames) && !engine::Application::IsQuitRequested() && !g_stopRequested.load();
         ++frame) {
        int fps = engine::Application::TargetFrameRate();
        if (fps > 0) {
            next += std::chrono::microseconds(1000000 / fps);
            std::this_thread::sleep_until(next);
        }
        runtime.Step();
    }
    runtime.Quit();
    return 0;
}
