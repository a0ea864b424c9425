// tilegame: the game runner, in a window or headless; `tilegame --help` lists the flags.
// The data folder is --data, else the setting TILEGAME_DATA_DIR, else a per-user folder. The
// content folder (the built content/, with Resources/ inside) is the setting TILEGAME_CONTENT_DIR,
// else the build's own.
// Without --window or --headless it opens the window when a display is there. Both modes run
// N frames (without --frames, until stopped) on the real clock at the target frame rate and quit
// through the quit notification; closing the window, Ctrl-C, SIGTERM and SIGHUP end the run
// through the same quit step. The client log goes to standard error. A bad argument is a
// message and exit code 2. --trace appends the trace of play to FILE, one JSON object per line.
// The run starts as the app does: the first scene holds the start-up shell, which brings up the
// game root and, through the boot, Home.
// --autoplay plays N levels from Home on the manual clock at full speed, tapping the screen as a
// player would, and prints one line per level; --seed fixes the random seed of the run. In the
// window it draws every frame, and --screenshot-dir keeps one PNG per screen reached.
// --upload-logs (a developer flag) sends the log archives once to TILEGAME_LOG_UPLOAD_URL, an
// HTTPS address, after the boot, and quits.
// --demo plays a demo of what normal play never reaches after the boot and quits: headless on the
// manual clock at full speed, in the window on the real clock; non-zero when the demo went wrong.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/Application.h"
#include "engine/ComponentFields.h"
#include "engine/Log.h"
#include "engine/PhysicsRaycaster.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ScreenCapture.h"
#include "engine/Texture.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/AudioDevice.h"
#include "engine/window/WindowHost.h"
#include "game/core/PathUtils.h"
#include "game/debug/AutoPlayer.h"
#include "game/debug/ClientDebug.h"
#include "game/debug/DebugSetting.h"
#include "game/debug/LogUploadRun.h"
#include "game/debug/ScreenWatch.h"
#include "game/frame/shell/Shell.h"
#include "game/level/board/PlayTrace.h"
#include "game/presentation/demo/DemoRun.h"
#include "game/ui/SortingLayers.h"
#include "platform/sdk/NativeStandIns.h"
#include "platform/sdk/RemoteConfig.h"

namespace {

enum class Mode { Auto, Window, Headless };

constexpr const char* kFirstScene = "Shell";

struct Options {
    Mode mode = Mode::Auto;
    long frames = -1;
    std::string dataDir;
    long autoplay = 0;  // levels to play; 0: no autoplay
    std::optional<long> seed;
    std::string traceFile;
    std::string screenshot;
    std::string screenshotDir;
    std::string demo;
    bool help = false, version = false;
    bool debug = false, debugLegacyRows = false;
    bool uploadLogs = false;
};

constexpr const char* HelpText =
    "usage: tilegame [--window | --headless] [--frames N] [--data DIR] [--trace FILE] [--screenshot FILE]\n"
    "                [--debug [--debug-legacy-rows]]\n"
    "       tilegame [--window | --headless] --autoplay N [--seed S] [--data DIR] [--trace FILE]\n"
    "       tilegame --autoplay N --screenshot-dir DIR [--seed S] [--data DIR]\n"
    "       tilegame [--window | --headless] --demo NAME [--data DIR]\n"
    "  --window           open the game in a window (the default when a display is there)\n"
    "  --headless         run without a window, sound or display\n"
    "  --frames N         quit after N frames\n"
    "  --data DIR         the folder the game keeps its data in\n"
    "  --trace FILE       append the trace of play to FILE, one JSON object per line\n"
    "  --autoplay N       play N levels from Home on the manual clock, tapping as a player would,\n"
    "                     and print one line per level\n"
    "  --seed S           the random seed of an autoplay run\n"
    "  --screenshot FILE  write the frame drawn after N frames (--frames, else 30) as PNG, then quit;\n"
    "                     opens the window\n"
    "  --screenshot-dir DIR  with --autoplay: write one PNG per screen reached into DIR\n"
    "                     (NN-Screen.png, in the order reached); opens the window\n"
    "  --demo NAME        after the boot, play the demo NAME of what normal play never reaches and quit\n"
    "                     (presentation: the 3D actors, tanks, bullets and effects; login: the login\n"
    "                     scene's opening camera; startup: the loading screen, the language list, the\n"
    "                     rating prompt, the leaderboard popup and Home's rank entry)\n"
    "  --debug            turn the developer tools on for this run: the log console, the frame-rate\n"
    "                     line and the developer panel with its test rows\n"
    "  --debug-legacy-rows  with --debug: the panel also draws the older game's rows\n"
    "  --upload-logs      after the boot, send the log archives once to TILEGAME_LOG_UPLOAD_URL\n"
    "                     (an https:// address) and quit; headless unless --window\n"
    "  --help             print this text\n"
    "  --version          print the version\n"
    "settings: TILEGAME_DATA_DIR (the data folder), TILEGAME_CONTENT_DIR (the built content)\n";

int Usage() {
    std::fputs(HelpText, stderr);
    return 2;
}

// A whole number in [low, high], the whole text; else a message naming the flag.
bool ReadWholeNumber(const char* flag, const char* text, long low, long high, long& out) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (!*text || !end || *end || errno == ERANGE || value < low || value > high) {
        std::fprintf(stderr, "tilegame: %s needs a whole number from %ld to %ld, not \"%s\"\n", flag, low, high, text);
        return false;
    }
    out = value;
    return true;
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
            o.mode = Mode::Headless;
        } else if (a == "--window") {
            o.mode = Mode::Window;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--debug-legacy-rows") {
            o.debugLegacyRows = true;
        } else if (a == "--upload-logs") {
            o.uploadLogs = true;
        } else if (a == "--screenshot" && i + 1 < argc) {
            o.screenshot = argv[++i];
        } else if (a == "--screenshot-dir" && i + 1 < argc) {
            o.screenshotDir = argv[++i];
            if (o.screenshotDir.empty()) {
                std::fprintf(stderr, "tilegame: --screenshot-dir needs a folder, not the empty text\n");
                return false;
            }
        } else if (a == "--demo" && i + 1 < argc) {
            o.demo = argv[++i];
            if (!DemoRun::IsKnown(o.demo)) {
                std::fprintf(stderr, "tilegame: --demo knows no demo \"%s\"\n", o.demo.c_str());
                return false;
            }
        } else if (a == "--frames" && i + 1 < argc) {
            if (!ReadWholeNumber("--frames", argv[++i], 0, LONG_MAX, o.frames)) return false;
        } else if (a == "--autoplay" && i + 1 < argc) {
            if (!ReadWholeNumber("--autoplay", argv[++i], 1, INT_MAX, o.autoplay)) return false;
        } else if (a == "--seed" && i + 1 < argc) {
            long seed = 0;
            if (!ReadWholeNumber("--seed", argv[++i], INT_MIN, INT_MAX, seed)) return false;
            o.seed = seed;
        } else if (a == "--data" && i + 1 < argc) {
            o.dataDir = argv[++i];
            if (o.dataDir.empty()) {
                std::fprintf(stderr, "tilegame: --data needs a folder, not the empty text\n");
                return false;
            }
        } else if (a == "--trace" && i + 1 < argc) {
            o.traceFile = argv[++i];
            if (o.traceFile.empty()) {
                std::fprintf(stderr, "tilegame: --trace needs a file, not the empty text\n");
                return false;
            }
        } else {
            std::fprintf(stderr, "tilegame: unknown or incomplete argument \"%s\"\n", a.c_str());
            return false;
        }
    }
    if (!o.screenshot.empty() && o.mode == Mode::Headless) return false;
    if (!o.screenshot.empty()) {
        o.mode = Mode::Window;
        if (o.frames < 0) o.frames = 30;
        if (o.frames == 0) o.frames = 1;
    }
    if (!o.screenshotDir.empty()) {
        if (!o.autoplay || o.mode == Mode::Headless || !o.screenshot.empty()) {
            std::fprintf(stderr, "tilegame: --screenshot-dir goes with --autoplay in the window, without --screenshot\n");
            return false;
        }
        o.mode = Mode::Window;
    }
    if (o.debugLegacyRows && !o.debug) {
        std::fprintf(stderr, "tilegame: --debug-legacy-rows goes with --debug\n");
        return false;
    }
    if (o.seed && !o.autoplay) {
        std::fprintf(stderr, "tilegame: --seed goes with --autoplay\n");
        return false;
    }
    if (o.autoplay && o.frames >= 0) {
        std::fprintf(stderr, "tilegame: --autoplay plays until its levels are done; leave out --frames\n");
        return false;
    }
    if (o.uploadLogs && (o.autoplay || !o.screenshot.empty() || !o.demo.empty())) {
        std::fprintf(stderr, "tilegame: --upload-logs goes without --autoplay, --demo and --screenshot\n");
        return false;
    }
    if (o.uploadLogs && o.mode == Mode::Auto) o.mode = Mode::Headless;
    if (!o.demo.empty() && (o.autoplay || o.frames >= 0 || !o.screenshot.empty() || !o.screenshotDir.empty())) {
        std::fprintf(stderr, "tilegame: --demo plays until its end; leave out --autoplay, --frames and the screenshots\n");
        return false;
    }
    // An autoplay runs on the manual clock at full speed: headless unless a window is asked for.
    if (o.autoplay && o.mode == Mode::Auto) o.mode = Mode::Headless;
    return true;
}

// An installed game keeps its content in ../share/tilegame/content beside its program; a built
// one uses the build's.
std::string DefaultContentDir() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path installed = self.parent_path().parent_path() / "share" / "tilegame" / "content";
        if (std::filesystem::is_directory(installed / "Resources", ec)) return installed.string();
    }
    return TILEGAME_CONTENT_DIR;
}

bool DisplayThere() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

bool WritePng(const engine::Texture2D& image, const std::string& path) {
    engine::Bytes png = image.EncodeToPng();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && !png.empty() && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (f && std::fclose(f) != 0) ok = false;
    return ok;
}

// Paces the loop to the target frame rate (no pacing when it is not set).
class Pacer {
public:
    void Wait() {
        int fps = engine::Application::TargetFrameRate();
        if (fps <= 0) return;
        _next += std::chrono::microseconds(1000000 / fps);
        auto now = std::chrono::steady_clock::now();
        // After a stall (a dragged or hidden window) start afresh instead of racing to catch up.
        if (_next < now - std::chrono::milliseconds(250)) _next = now;
        std::this_thread::sleep_until(_next);
    }

private:
    std::chrono::steady_clock::time_point _next = std::chrono::steady_clock::now();
};

// The project's sorting layers, then the first scene with the start-up shell.
bool StartAsTheAppDoes() {
    // The board scene names the 3D ray caster, which no code of the runner touches otherwise.
    engine::DescribeComponent<engine::PhysicsRaycaster>();
    SortingLayers::Define();
    return engine::SceneManager::LoadScene(kFirstScene) != nullptr;
}

// Frames on the manual clock outrun the stand-ins' real milliseconds: before each frame such a
// run takes the answers already due (the ad stand-in's) or already asked for (the push and the
// remote configuration stand-ins'), so that a run with zero ad delays plays alike every time.
void TakeStandInAnswers() {
    sdk::NativeStandIns::Ads().Drain();
    sdk::NativeStandIns::Push().Drain();
    sdk::RemoteConfig::Drain();
}

// The autoplayer's run: frames on the manual clock as fast as they go, one line per level on
// standard output. Non-zero when a level could not be played to its end.
// In the window every frame is drawn; with a screenshot folder each screen reached is kept.
int Autoplay(const Options& options, engine::WindowHost* window, engine::GlRenderer* renderer) {
    constexpr float kFrame = 1.0f / 60;
    engine::Runtime& runtime = engine::Runtime::Get();
    ScreenWatch watch;
    int shots = 0;
    bool written = true;
    AutoPlayer player(static_cast<int>(options.autoplay), [](const AutoPlayer::LevelResult& r) {
        std::printf("level=%d result=%s seconds=%.2f stars=%d taps=%d\n", r.Level, r.Result.c_str(), r.Seconds, r.Stars, r.Taps);
        std::fflush(stdout);
    });
    const bool shooting = window && !options.screenshotDir.empty();
    while (written && !engine::Application::IsQuitRequested() && !g_stopRequested.load()) {
        // Taking pictures, the player waits for each new screen's picture before it taps on.
        const bool hold = shooting && watch.Settling() && !player.Touching();
        if (!hold && !player.BeforeFrame()) break;
        if (window) window->PumpEvents();
        TakeStandInAnswers();
        runtime.Step(kFrame);
        if (!window) continue;
        engine::DrawAndShow(*window, *renderer);
        if (std::string screen = watch.AfterFrame(); !screen.empty() && !options.screenshotDir.empty()) {
            char number[16];
            std::snprintf(number, sizeof number, "%02d-", ++shots);
            const std::string path = (std::filesystem::path(options.screenshotDir) / (number + screen + ".png")).string();
            written = WritePng(*renderer->ReadPixels(window->DrawableWidth(), window->DrawableHeight()), path);
            if (written) engine::Log::Info("tilegame: wrote " + path);
            else engine::Log::Error("tilegame: cannot write the screenshot " + path);
        }
    }
    runtime.Quit();
    if (!written) return 1;
    if (!player.Done()) {
        std::fprintf(stderr, "tilegame: the autoplay was stopped after %zu levels\n", player.Results().size());
        return 1;
    }
    if (!player.AllPlayable()) {
        std::fprintf(stderr, "tilegame: a level could not be played to its end: %s\n", player.Results().back().Result.c_str());
        return 1;
    }
    return 0;
}

// A demo's run: headless on the manual clock as fast as frames go, in the window on the real
// clock at the target frame rate. Non-zero when the demo did not reach its end well.
int Demo(const Options& options, engine::WindowHost* window, engine::GlRenderer* renderer) {
    constexpr float kFrame = 1.0f / 60;
    // Ten minutes of game time: far past any demo's end.
    constexpr long kMostFrames = 60L * 600;
    engine::Runtime& runtime = engine::Runtime::Get();
    // A demo that logged an error or an exception did not go well, whatever it says itself.
    std::atomic<int> errors{0};
    const int sink = engine::Log::AddSink([&errors](const engine::LogEntry& entry) {
        if (entry.type == engine::LogType::Error || entry.type == engine::LogType::Exception || entry.type == engine::LogType::Assert)
            errors.fetch_add(1);
    });
    if (!DemoRun::Start(options.demo)) return 2;
    Pacer pacer;
    for (long frame = 0; frame < kMostFrames && !engine::Application::IsQuitRequested() && !g_stopRequested.load(); ++frame) {
        if (!window) {
            TakeStandInAnswers();
            runtime.Step(kFrame);
            continue;
        }
        pacer.Wait();
        window->PumpEvents();
        runtime.Step();
        engine::DrawAndShow(*window, *renderer);
    }
    const bool succeeded = DemoRun::Succeeded();
    runtime.Quit();
    engine::Log::RemoveSink(sink);
    if (!succeeded) std::fprintf(stderr, "tilegame: the demo %s did not end well\n", options.demo.c_str());
    if (errors.load() > 0) std::fprintf(stderr, "tilegame: the demo %s logged %d errors\n", options.demo.c_str(), errors.load());
    return succeeded && errors.load() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CatchStopSignals();
    Options options;
    if (!Parse(argc, argv, options)) return Usage();
    if (options.help) {
        std::fputs(HelpText, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tilegame %s\n", TILEGAME_VERSION);
        return 0;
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
    engine::Application::SetDataPath(content && *content ? content : DefaultContentDir());
    engine::Application::SetStreamingAssetsPath(engine::Application::DataPath() + "/StreamingAssets");
    engine::Application::SetTemporaryCachePath((std::filesystem::temp_directory_path() / "tilegame-cache").string());
    engine::Application::SetVersion(TILEGAME_VERSION);
    PathUtils::Initialize();
    ClientDebug::SetDebugRun(options.debug);
    DebugSetting::s_ShowLegacyRows = options.debugLegacyRows;
    if (!options.traceFile.empty() && !PlayTrace::Open(options.traceFile)) {
        std::fprintf(stderr, "tilegame: cannot open the trace file %s\n", options.traceFile.c_str());
        return 1;
    }

    // The window opens before the game starts, so the screen has its size from the first frame.
    engine::WindowHost window;
    bool windowed = options.mode == Mode::Window || (options.mode == Mode::Auto && DisplayThere());
    if (windowed) {
        engine::WindowHost::Options w;
        w.placementFolder = data;
        w.vsync = options.screenshot.empty();
        if (!window.Open(w)) {
            if (options.mode == Mode::Window) return 1;
            engine::Log::Warning("tilegame: no window; running headless");
            windowed = false;
        }
    }
    auto renderer = std::make_unique<engine::GlRenderer>();
    if (windowed && !renderer->Initialize()) return 1;
    // A frame the game reads (the blur behind popups) is drawn at once and read from the game area.
    if (windowed)
        engine::ScreenCapture::SetFrameReader([&] {
            return renderer->CaptureFrame(window.DrawableWidth(), window.DrawableHeight(), window.GameArea());
        });
    if (!options.screenshotDir.empty()) {
        std::filesystem::create_directories(options.screenshotDir, ec);
        if (ec) {
            std::fprintf(stderr, "tilegame: cannot create the folder %s: %s\n", options.screenshotDir.c_str(), ec.message().c_str());
            return 1;
        }
    }
    engine::AudioDevice audio;
    if (windowed) audio.Open();

    engine::Runtime& runtime = engine::Runtime::Get();
    if (options.autoplay > 0 || (!options.demo.empty() && !windowed)) {
        runtime.SetClock(std::make_unique<engine::ManualClock>());
    } else {
        runtime.SetClock(std::make_unique<engine::RealClock>());
    }
    // The desktop has no Java side; the stand-ins answer for the classes the game names.
    sdk::NativeStandIns::RegisterAll();
    if (!StartAsTheAppDoes()) {
        std::fprintf(stderr, "tilegame: the first scene \"%s\" is missing from the content folder\n", kFirstScene);
        return 1;
    }
    // The start seeded the random generator with the clock; a seeded run starts over from the seed.
    if (options.seed) engine::Random::InitState(static_cast<std::int32_t>(*options.seed));

    if (options.autoplay > 0) {
        int result = Autoplay(options, windowed ? &window : nullptr, renderer.get());
        engine::ScreenCapture::SetFrameReader(nullptr);
        audio.Close();
        renderer.reset();
        window.Close();
        return result;
    }

    if (!options.demo.empty()) {
        int result = Demo(options, windowed ? &window : nullptr, renderer.get());
        engine::ScreenCapture::SetFrameReader(nullptr);
        audio.Close();
        renderer.reset();
        window.Close();
        return result;
    }

    Pacer pacer;
    int status = 0;
    std::optional<LogUploadRun> upload;
    if (options.uploadLogs) upload.emplace();
    for (long frame = 0; (options.frames < 0 || frame < options.frames) && !engine::Application::IsQuitRequested() && !g_stopRequested.load();
         ++frame) {
        if (options.screenshot.empty()) pacer.Wait();
        if (upload && !upload->BeforeFrame()) break;
        window.PumpEvents();
        runtime.Step();
        if (!windowed) continue;
        engine::DrawAndShow(window, *renderer);
        if (!options.screenshot.empty() && frame + 1 == options.frames) {
            auto image = renderer->ReadPixels(window.DrawableWidth(), window.DrawableHeight());
            if (WritePng(*image, options.screenshot)) {
                engine::Log::Info("tilegame: wrote " + options.screenshot);
            } else {
                engine::Log::Error("tilegame: cannot write the screenshot " + options.screenshot);
                status = 1;
            }
        }
    }
    if (upload && !upload->Ran()) status = 1;
    runtime.Quit();
    engine::ScreenCapture::SetFrameReader(nullptr);
    audio.Close();
    renderer.reset();  // while its context is still there
    window.Close();
    return status;
}
