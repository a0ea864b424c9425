// Reading a packed table file of 20 tables and 50,000 cells, next to reading its bytes from disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/data/packed/DataPacker.h"
#include "game/data/packed/TableUnPacker.h"

namespace {

constexpr int kTables = 20;
constexpr int kRows = 250;
// Column 0 holds the id, so a row has nine value cells.
constexpr int kColumns = 10;  // 20 x 250 x 10 = 50,000 cells

// Ids are unique per table; the other cells repeat the way spreadsheet values do.
std::string PackedBytes() {
    DataPacker::TablesData tables;
    for (int t = 0; t < kTables; ++t) {
        DataPacker::Rows rows;
        for (int r = 0; r < kRows; ++r) {
            // The step of 1000 keeps the ids of different tables apart as long as kRows is at most
            // 1000: table 3 has 3000 to 3249.
            DataPacker::Row row{std::to_string(t * 1000 + r)};
            // At most 400 different texts come out of this. Row 2, column 3 gives 14 + 39 = 53, so
            // "value_53"; row 60, column 1 gives 433 % 400, so "value_33".
            for (int c = 1; c < kColumns; ++c) row.push_back("value_" + std::to_string((r * 7 + c * 13) % 400));
            rows.push_back(std::move(row));
        }
        tables.emplace_back("table_" + std::to_string(t), std::move(rows));
    }
    std::stringstream out;
    DataPacker().PackTable(out, tables);
    return out.str();
}

const std::filesystem::path& PackedFile() {
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() / "PackedTableBench.bytes";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is handed out. An older file of that name is overwritten.
        std::ofstream(p, std::ios::binary) << PackedBytes();
        return p;
    }();
    return path;
}

void BM_ReadFileBytes(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(PackedFile(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        benchmark::DoNotOptimize(bytes.str());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(PackedFile())));
}
BENCHMARK(BM_ReadFileBytes);

void BM_UnpackAllFromFile(benchmark::State& state) {
    for (auto _ : state) {
        // Unpacking consumes the stream, so each pass opens the file and builds a reader anew, and
        // both are in the time.
        std::ifstream in(PackedFile(), std::ios::binary);
        TableUnPacker reader(in);
        reader.UnpackAll();
        benchmark::DoNotOptimize(reader.TableContents().data());
    }
    state.SetItemsProcessed(state.iterations() * kTables * kRows * kColumns);
}
BENCHMARK(BM_UnpackAllFromFile);

// The same work without the file: the bytes are packed once before the loop. The string stream
// still copies them on each pass, and that copy is measured too.
void BM_UnpackAllFromMemory(benchmark::State& state) {
    const std::string bytes = PackedBytes();
    for (auto _ : state) {
        std::istringstream in(bytes);
        TableUnPacker reader(in);
        reader.UnpackAll();
        benchmark::DoNotOptimize(reader.TableContents().data());
    }
    state.SetItemsProcessed(state.iterations() * kTables * kRows * kColumns);
}
BENCHMARK(BM_UnpackAllFromMemory);

}  // namespace

BENCHMARK_MAIN();
