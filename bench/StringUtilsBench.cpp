// The table-cell parsers against std::from_chars on the same column of cells.
#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "game/core/StringUtils.h"

namespace {

// A column as the tables ship it: ids, counts, the empty-cell -1, weights and "|" lists.
struct Column {
    std::vector<std::string> ints, floats, arrays;
    Column() {
        // The fixed seed gives the same cells on each run with the same standard library, so
        // figures can be compared between runs.
        std::mt19937 rng(42);
        std::uniform_int_distribution<int> id(100000, 999999), count(0, 99), pick(0, 9);
        std::uniform_int_distribution<int> whole(0, 500), frac(0, 99);
        for (int i = 0; i < 4096; ++i) {
            int kind = pick(rng);
            // kind is 0 to 9: 0-4 give a six-digit id (half the cells), 5-8 a count below 100
            // (40%), and 9 the "-1" (10%).
            ints.push_back(kind < 5 ? std::to_string(id(rng)) : kind < 9 ? std::to_string(count(rng)) : "-1");
            // The fraction is not padded: whole 12 with frac 5 gives "12.5", and with frac 50
            // gives "12.50".
            floats.push_back(std::to_string(whole(rng)) + "." + std::to_string(frac(rng)));
            std::string list;
            // pick % 5 is 0 to 4, so a list has 1 to 5 ids and is never empty.
            int n = 1 + pick(rng) % 5;
            for (int k = 0; k < n; ++k) list += (k ? "|" : "") + std::to_string(id(rng));
            arrays.push_back(list);
        }
    }
};

// The column is built on the first call and then shared, so each parser and its from_chars
// counterpart read identical cells.
const Column& Cells() {
    static const Column column;
    return column;
}

void BM_ToInt(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& cell : Cells().ints) benchmark::DoNotOptimize(StringUtils::ToInt(cell));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Cells().ints.size()));
}

void BM_FromCharsInt(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& cell : Cells().ints) {
            // from_chars leaves the value untouched when it fails, so starting at 0 makes an
            // unreadable cell count as 0.
            int v = 0;
            std::from_chars(cell.data(), cell.data() + cell.size(), v);
            benchmark::DoNotOptimize(v);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Cells().ints.size()));
}

void BM_ToFloat(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& cell : Cells().floats) benchmark::DoNotOptimize(StringUtils::ToFloat(cell));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Cells().floats.size()));
}

void BM_FromCharsFloat(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& cell : Cells().floats) {
            float v = 0;
            std::from_chars(cell.data(), cell.data() + cell.size(), v);
            benchmark::DoNotOptimize(v);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Cells().floats.size()));
}

void BM_ToIntArray(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& cell : Cells().arrays) benchmark::DoNotOptimize(StringUtils::ToIntArray(cell, "|"));
    // An item is a whole cell, not a number in it: 4096 per iteration, as in the other benchmarks.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Cells().arrays.size()));
}

// Splits and parses in one pass, without making substrings. For "12|7" the first call stops at the
// bar and stores 12, p moves past the bar, and the second call reaches the end and stores 7.
void BM_FromCharsIntArray(benchmark::State& state) {
    for (auto _ : state)
        for (const std::string& cell : Cells().arrays) {
            std::vector<int> out;
            const char* p = cell.data();
            const char* end = p + cell.size();
            while (true) {
                int v = 0;
                auto res = std::from_chars(p, end, v);
                out.push_back(v);
                // The test comes after the push, so an empty cell still gives one 0, and a
                // trailing bar adds a final 0.
                if (res.ptr >= end) break;
                // Steps over the one character that stopped the parse without checking that it is
                // a bar.
                p = res.ptr + 1;
            }
            benchmark::DoNotOptimize(out);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Cells().arrays.size()));
}

BENCHMARK(BM_ToInt);
BENCHMARK(BM_FromCharsInt);
BENCHMARK(BM_ToFloat);
BENCHMARK(BM_FromCharsFloat);
BENCHMARK(BM_ToIntArray);
BENCHMARK(BM_FromCharsIntArray);

}  // namespace

BENCHMARK_MAIN();
