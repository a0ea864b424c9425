// Cost of one line into a per-kind log file (open, append, size check under the file's lock),
// from one thread and from four threads sharing the file, roll-overs included.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"
#include "game/core/PathUtils.h"
#include "game/frame/log/LogManager.h"

namespace fs = std::filesystem;

namespace {

struct LogFolder {
    fs::path dir = fs::temp_directory_path() / "tilegame-bench-logs";
    LogFolder() {
        fs::create_directories(dir);
        engine::Log::SetEcho(false);
        engine::Application::SetPersistentDataPath(dir.string());
        engine::Application::SetTemporaryCachePath((dir / "cache").string());
        PathUtils::ResetForTests();
    }
    ~LogFolder() { fs::remove_all(dir); }
};

LogFolder& Folder() {
    static LogFolder folder;
    return folder;
}

void BM_OutPutLogLine(benchmark::State& state) {
    Folder();
    const std::string message = "E/[ClientLog]:26 10:01:12 345:a typical line of about eighty characters " +
                                std::to_string(state.thread_index());
    LogManager* logs = LogManager::Instance();
    for (auto _ : state) logs->OutPutLog(message, "at GameRoot.Update()", ClientLogType::Error);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OutPutLogLine)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
