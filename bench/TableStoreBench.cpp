// Reading a packed file of 20 tables and 50,000 cells into the table store (rows made and
// filled through the cell reader, ids indexed), next to reading the same bytes from disk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include "game/core/FileUtils.h"
#include "game/data/TableLoader.h"
#include "game/data/TableStore.h"
#include "game/data/packed/DataPacker.h"
#include "game/data/packed/TableUnPacker.h"

namespace {

// Builds a packed table file once, then times reading its bytes and, separately, reading and
// loading them into a fresh store. PackedBytes makes the cells, and PackedFile writes them to a
// temporary file that both benchmarks read. BenchDefines ties each table name to its own row type,
// and BenchStore hands that map to the table loader. The table names, the column order and the row
// type's parse order must agree between the writing and the reading side.
constexpr int kTables = 20;
constexpr int kRows = 250;
constexpr int kColumns = 10;  // 20 x 250 x 10 = 50,000 cells

// A row of every common cell type; one row type per table, as the game has.
template <int N>
class BenchRow : public TableTemplateBase {
public:
    using TableTemplateBase::TableTemplateBase;
    int Count = 0, Level = 0;
    float Weight = 0, Price = 0;
    bool Enabled = false;
    std::string Name, Path, Note;
    std::vector<int> Items;

    // The Parse calls pass the row index but no column, so their order has to follow the cells
    // pushed in PackedBytes. The nine calls here match cells two to ten; the first cell, the id,
    // is left to the base.
    void MapData(ITableSerializer& s) override {
        TableTemplateBase::MapData(s);
        s.Parse(_lineIndex, Count).Parse(_lineIndex, Weight).Parse(_lineIndex, Name).Parse(_lineIndex, Enabled);
        s.Parse(_lineIndex, Items).Parse(_lineIndex, Path).Parse(_lineIndex, Level).Parse(_lineIndex, Price);
        s.Parse(_lineIndex, Note);
    }
};

// The fold over N calls add once per number, from 0 up, so each BenchRow<N> is registered and
// mapped as a type of its own.
template <int... N>
TableLoader::TableDefines Defines(std::integer_sequence<int, N...>) {
    TableLoader::TableDefines defines;
    // The row passed in is a throwaway that only carries its type to decltype; its contents are
    // not used.
    auto add = [&](auto row, int n) {
        using Row = decltype(row);
        ReflectionUtils::Register<Row>("BenchRow" + std::to_string(n)).template Constructor<int>().template Base<TableTemplateBase>();
        // The key must equal the name PackedBytes gives the table, such as "table_3" for n = 3.
        defines.emplace("table_" + std::to_string(n), ReflectionUtils::TypeOf<Row>());
    };
    (add(BenchRow<N>(0), N), ...);
    return defines;
}

// The static local makes the registration of the 20 row types happen only once, however often the
// map is asked for.
const TableLoader::TableDefines& BenchDefines() {
    static const TableLoader::TableDefines defines = Defines(std::make_integer_sequence<int, kTables>());
    return defines;
}

// Ids are unique per table; the other cells repeat the way spreadsheet values do.
std::string PackedBytes() {
    DataPacker::TablesData tables;
    for (int t = 0; t < kTables; ++t) {
        DataPacker::Rows rows;
        for (int r = 0; r < kRows; ++r) {
            // With t = 2 and r = 100, v is 726 % 400 = 326: the row gets id 2100, then 326,
            // "26.5", "name_326", "false" and "2|1|3". Ids of different tables stay apart as long
            // as kRows is at most 1000.
            int v = (r * 7 + t * 13) % 400;
            rows.push_back({std::to_string(t * 1000 + r), std::to_string(v), std::to_string(v % 50) + ".5",
                            "name_" + std::to_string(v), v % 2 ? "true" : "false",
                            std::to_string(v % 9) + "|" + std::to_string(v % 5) + "|3", "Prefabs/Item_" + std::to_string(v % 40),
                            std::to_string(v % 30), "0.99", "note " + std::to_string(v % 25)});
        }
        tables.emplace_back("table_" + std::to_string(t), std::move(rows));
    }
    std::stringstream out;
    DataPacker().PackTable(out, tables);
    return out.str();
}

const std::string& PackedFile() {
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "TableStoreBench.bytes").string();
        std::string bytes = PackedBytes();
        FileUtils::WriteAllBytes(p, FileUtils::Bytes(bytes.begin(), bytes.end()));
        return p;
    }();
    return path;
}

class BenchStore : public TableStore {
public:
    void Load(TableUnPacker& unPacker) { TableLoader::LoadTablesWith(BenchDefines(), unPacker, _loadedDatas); }
    std::size_t TableCount() const { return _loadedDatas.size(); }
};

void BM_ReadFileBytes(benchmark::State& state) {
    for (auto _ : state) {
        auto bytes = FileUtils::ReadAllBytes(PackedFile());
        benchmark::DoNotOptimize(bytes->data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(PackedFile())));
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMicrosecond);

void BM_LoadFileIntoTableStore(benchmark::State& state) {
    // Called ahead of the loop so that registering the row types is not timed.
    BenchDefines();
    for (auto _ : state) {
        auto bytes = FileUtils::ReadAllBytes(PackedFile());
        std::istringstream in(std::string(bytes->begin(), bytes->end()));
        TableUnPacker unPacker(in);
        // A new store per iteration makes each load start from empty; its destruction is part of
        // the timed work too.
        BenchStore store;
        store.Load(unPacker);
        if (store.TableCount() != kTables) state.SkipWithError("tables missing");
        benchmark::DoNotOptimize(store.GetTableRowCount(BenchDefines().begin()->second));
    }
    state.SetItemsProcessed(state.iterations() * kTables * kRows * kColumns);
}
BENCHMARK(BM_LoadFileIntoTableStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
