// Cost of packing a log-sized file with the LZMA layout, of the atomic whole-file write, and of
// the path joiner every path goes through.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "game/core/FileUtils.h"
#include "game/core/LZMAFile.h"
#include "game/core/PathUtils.h"

namespace fs = std::filesystem;

namespace {

// A log-like text: repeated lines with changing numbers.
std::string LogText(std::size_t size) {
    std::string s;
    // The factor 7919 scatters the level numbers, 0, 919, 838 and so on, so that neighbouring
    // lines differ in more than one digit.
    for (int i = 0; s.size() < size; ++i)
        s += "I/[ClientLog]:26 10:0" + std::to_string(i % 10) + ":12 345:level " + std::to_string(i * 7919 % 1000) + " ok\n";
    // The loop ends up to one line past the wanted size; the cut makes the length exact, even if
    // it falls inside a line.
    s.resize(size);
    return s;
}

// A working directory that lives as long as the benchmark function: made on construction, removed
// with its contents on return. The name is fixed, so two of these must not be alive at once.
struct Scratch {
    fs::path dir = fs::temp_directory_path() / "tilegame-bench";
    Scratch() { fs::create_directories(dir); }
    ~Scratch() { fs::remove_all(dir); }
    std::string operator/(const char* name) const { return (dir / name).string(); }
};

void BM_LZMACompressLog(benchmark::State& state) {
    Scratch s;
    std::string text = LogText(static_cast<std::size_t>(state.range(0)));
    FileUtils::WriteAllBytes(s / "in.log", FileUtils::Bytes(text.begin(), text.end()));
    for (auto _ : state) benchmark::DoNotOptimize(LZMAFile::Compress(s / "in.log", s / "in.log.lzma"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LZMACompressLog)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_LZMADeCompressLog(benchmark::State& state) {
    Scratch s;
    std::string text = LogText(static_cast<std::size_t>(state.range(0)));
    FileUtils::WriteAllBytes(s / "in.log", FileUtils::Bytes(text.begin(), text.end()));
    // Compressed once outside the loop, so that only unpacking is timed.
    LZMAFile::Compress(s / "in.log", s / "in.log.lzma");
    for (auto _ : state) benchmark::DoNotOptimize(LZMAFile::DeCompress(s / "in.log.lzma", s / "out.log"));
    // Counts the unpacked size, as the compression benchmark does, which makes the two rates
    // comparable.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LZMADeCompressLog)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_WriteAllText(benchmark::State& state) {
    Scratch s;
    std::string text = LogText(static_cast<std::size_t>(state.range(0)));
    // From the second iteration on, the write replaces an existing file.
    for (auto _ : state) FileUtils::WriteAllText(s / "record.json", text);
}
BENCHMARK(BM_WriteAllText)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_CombinePath(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(PathUtils::CombinePath("/data/archive", "1.2.3/", "updatetable.bytes"));
}
BENCHMARK(BM_CombinePath);

}  // namespace

// Written out in place of BENCHMARK_MAIN so that the log echo is off before the first benchmark
// runs.
int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
