// Round trip of a request through the worker thread and the frame hand-over, on a local file so
// that no server's speed is measured.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/WebRequest.h"

namespace {

void FileGetRoundTrip(benchmark::State& state) {
    engine::Log::SetEcho(false);
    auto path = std::filesystem::temp_directory_path() / "webrequest-bench.bin";
    std::ofstream(path, std::ios::binary) << std::string(static_cast<std::size_t>(state.range(0)), 'x');
    std::string url = "file://" + path.string();
    for (auto _ : state) {
        auto request = engine::WebRequest::Get(url);
        request->Send();
        while (!request->IsDone()) {
            engine::WebRequest::WaitForCompletions(1.0);
            engine::Runtime::Get().Step(0.016f);
        }
        benchmark::DoNotOptimize(request->Text().size());
    }
    engine::WebRequest::ShutdownAll();
    std::filesystem::remove(path);
}
BENCHMARK(FileGetRoundTrip)->Arg(1024)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
