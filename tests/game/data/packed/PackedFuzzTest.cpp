// Random and mutated bytes through both readers: each is read or refused, never a crash, a read
// out of range or an exception other than the readers' own.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "game/data/packed/ConfigUnPacker.h"
#include "game/data/packed/TableUnPacker.h"
#include "tests/game/data/packed/PackedBytes.h"
#include "tests/support/TestWorld.h"

namespace {

class PackedFuzzTest : public WorldTest {};

// The fixed seed gives both tests the same 7500 inputs: 1500 of random bytes and 1500 edited
// copies of each of the four seeds.
std::vector<std::string> Inputs() {
    std::mt19937 random(20261226);
    // Gives 0 to n - 1. n must not be 0, since n - 1 would wrap to the largest size_t; the empty
    // check in the edit loop keeps to this.
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    auto byte = [&] {
        // Mostly the values that make lengths and counts interesting.
        static const int special[] = {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFF};
        return static_cast<char>(below(2) ? special[below(6)] : static_cast<int>(below(256)));
    };
    // Valid files, so that a few edits can leave the head whole and reach the checks behind it.
    const std::string seeds[] = {
        PackTables({{"items", {{"1", "x", ""}, {"2", "\xE4\xB8\xAD", "x"}}}, {"empty", {}}, {"shop", {{"x"}}}}),
        PackTables({{"t", {{"a"}}}}),
        PackConfigs({{"client", "{\"a\":1}"}, {"ui", "[]"}}),
        PackConfigs({}),
    };
    std::vector<std::string> inputs;
    for (int i = 0; i < 1500; ++i) {
        std::string bytes(below(48), '\0');
        for (char& b : bytes) b = byte();
        inputs.push_back(std::move(bytes));
    }
    for (const std::string& seed : seeds) {
        for (int i = 0; i < 1500; ++i) {
            std::string bytes = seed;
            for (std::size_t edits = 1 + below(4); edits > 0; --edits) {
                switch (below(4)) {
                    case 0: bytes[below(bytes.size())] = byte(); break;
                    // May cut the string to nothing: below(size + 1) includes 0.
                    case 1: bytes.resize(below(bytes.size() + 1)); break;
                    case 2: bytes.insert(below(bytes.size() + 1), 1, byte()); break;
                    // Erases only while at least two bytes remain, so this edit cannot empty the
                    // string.
                    default: if (bytes.size() > 1) bytes.erase(below(bytes.size()), 1); break;
                }
                // An empty string has no byte to overwrite, and below(0) would be out of range, so
                // the remaining edits are dropped.
                if (bytes.empty()) break;
            }
            inputs.push_back(std::move(bytes));
        }
    }
    return inputs;
}

TEST_F(PackedFuzzTest, TableReaderReadsOrRefusesAnyBytes) {
    int read = 0;
    for (const std::string& bytes : Inputs()) {
        std::istringstream in(bytes);
        TableUnPacker reader(in);
        try {
            reader.UnpackAll();
        } catch (const PackedDataException&) {
        }
        // The first reader has used up its stream, so the second gets a fresh one over the same
        // bytes.
        std::istringstream again(bytes);
        TableUnPacker safe(again);
        bool ok = false;
        ASSERT_NO_THROW(ok = safe.TryUnpackAll());
        if (!ok) continue;
        ++read;
        ASSERT_EQ(safe.TableNames().size(), static_cast<std::size_t>(safe.TableCount()));
        for (const auto& rows : safe.TableContents())
            for (const auto& row : rows) {
                // Row 0 exists here: the loop body runs only when the table has a row.
                ASSERT_EQ(row.size(), rows[0].size());
                for (std::uint16_t index : row) ASSERT_LT(index, safe.StringCache().size());
            }
    }
    // Without one accepted input the checks in the loop would not run and the test would pass on
    // refusals alone.
    EXPECT_GT(read, 0) << "the mutations should leave some files readable";
}

TEST_F(PackedFuzzTest, ConfigReaderReadsOrRefusesAnyBytes) {
    int read = 0;
    for (const std::string& bytes : Inputs()) {
        std::istringstream in(bytes);
        try {
            ConfigUnPacker::UnPackAllConfigs(&in);
        } catch (const PackedDataException&) {
        }
        std::istringstream again(bytes);
        std::optional<DataPacker::ConfigsData> configs;
        ASSERT_NO_THROW(configs = ConfigUnPacker::TryUnPackAllConfigs(&again));
        if (configs) ++read;
    }
    EXPECT_GT(read, 0);
}

}  // namespace
