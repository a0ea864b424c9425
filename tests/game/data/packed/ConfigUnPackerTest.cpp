/*
 * Packs config files in memory and reads them back, either pair by pair after the head or all in
 * one call. Damaged files are made by overwriting or cutting a good one at fixed offsets, so those
 * tests depend on the exact layout: a 4-byte longest string size, a 2-byte pair count, then each
 * name and content behind a 4-byte length.
 */
#include "game/data/packed/ConfigUnPacker.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/game/data/packed/PackedBytes.h"
#include "tests/support/TestWorld.h"

namespace {

class ConfigUnPackerTest : public WorldTest {};

// Gives the refusal's message, or an empty string when the bytes are accepted. Any other kind of
// exception passes through and fails the test.
std::string RefusalOf(const std::string& bytes) {
    std::istringstream in(bytes);
    try {
        ConfigUnPacker::UnPackAllConfigs(&in);
    } catch (const PackedDataException& e) {
        return e.what();
    }
    return "";
}

TEST_F(ConfigUnPackerTest, PairsReadBackOneCallEach) {
    // The last pair has empty content yet must still return true: the result, not an empty text,
    // marks the end.
    const DataPacker::ConfigsData configs{{"client", "{\"a\":1}"}, {"ui", "[1,2]"}, {"game", ""}};
    std::istringstream in(PackConfigs(configs));
    ConfigUnPacker reader(in);
    reader.UnpackHead();
    EXPECT_EQ(reader.ConfigCount(), 3);
    std::string name, content;
    for (const auto& [wantName, wantContent] : configs) {
        ASSERT_TRUE(reader.UnPackSingleConfig(name, content));
        EXPECT_EQ(name, wantName);
        EXPECT_EQ(content, wantContent);
    }
    // Reading past the end is repeated to show that it keeps answering false, clears stale output
    // and leaves the count at 3.
    for (int i = 0; i < 2; ++i) {
        name = content = "stale";
        EXPECT_FALSE(reader.UnPackSingleConfig(name, content));
        EXPECT_EQ(name, "");
        EXPECT_EQ(content, "");
    }
    EXPECT_EQ(reader.UnpackedConfigCount(), 3);
}

TEST_F(ConfigUnPackerTest, EmptyFileHoldsNoPairs) {
    std::istringstream in(PackConfigs({}));
    ConfigUnPacker reader(in);
    reader.UnpackHead();
    std::string name = "x", content = "y";
    EXPECT_FALSE(reader.UnPackSingleConfig(name, content));
    EXPECT_EQ(name + content, "");
    std::istringstream again(PackConfigs({}));
    // A file without pairs gives an empty list, which differs from the nullopt of a refusal.
    EXPECT_EQ(ConfigUnPacker::UnPackAllConfigs(&again), DataPacker::ConfigsData{});
}

TEST_F(ConfigUnPackerTest, ReadsAJsonTextOfSeveralMegabytesWhole) {
    // The text is 3145730 bytes long, far beyond what a 16-bit length could hold.
    std::string json = "[" + std::string(3 * 1024 * 1024, '1') + "]";
    std::istringstream in(PackConfigs({{"small", "{}"}, {"level", json}}));
    auto configs = ConfigUnPacker::UnPackAllConfigs(&in);
    ASSERT_TRUE(configs);
    ASSERT_EQ(configs->size(), 2u);
    EXPECT_EQ((*configs)[1].second, json);
}

TEST_F(ConfigUnPackerTest, AFailedPairIsStillCounted) {
    std::string bytes = PackConfigs({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    // Offset 16 is the 6-byte head plus the first pair's 4 + 1 + 4 + 1 bytes.
    PutInt32(bytes, 16, 0x7FFFFFFF);  // the name length of the second pair
    std::istringstream in(bytes);
    ConfigUnPacker reader(in);
    reader.UnpackHead();
    std::string name, content;
    EXPECT_TRUE(reader.UnPackSingleConfig(name, content));
    EXPECT_THROW(reader.UnPackSingleConfig(name, content), PackedDataException);
    // The outputs held "a" and "1" from the first pair, so a failed read must clear them before it
    // throws.
    EXPECT_EQ(name + content, "");
    EXPECT_EQ(reader.UnpackedConfigCount(), 2);
}

TEST_F(ConfigUnPackerTest, RefusesDamagedFiles) {
    const std::string good = PackConfigs({{"a", "12"}});  // 6-byte head, then 5 + 6 bytes
    // Each patch starts from a new copy of the good file, so damage never adds up. Offset 0 is the
    // longest string size, 4 the pair count and 11 the content length.
    auto patched = [&](std::size_t at, std::uint32_t value, bool wide) {
        std::string bytes = good;
        if (wide) PutInt32(bytes, at, value);
        else PutUInt16(bytes, at, static_cast<std::uint16_t>(value));
        return bytes;
    };
    EXPECT_EQ(RefusalOf(patched(0, 0x40000000, true)),
              "Longest string size 1073741824 does not fit in a file of 17 bytes");
    EXPECT_EQ(RefusalOf(patched(4, 65535, false)), "65535 configs do not fit in a file of 17 bytes");
    EXPECT_EQ(RefusalOf(patched(11, 3, true)), "String of 3 bytes is longer than the longest string size 2");
    // Lengths are signed, so 0xFFFFFFF0 reads as -16.
    EXPECT_EQ(RefusalOf(patched(11, 0xFFFFFFF0, true)), "String length -16 is negative");
    for (std::size_t size = 0; size < good.size(); ++size)
        EXPECT_NE(RefusalOf(good.substr(0, size)), "") << "cut at " << size;

    // Built by hand, because the packer itself refuses a repeated config name.
    std::string twice = Bytes({1, 0, 0, 0, 2, 0});
    for (int i = 0; i < 2; ++i) twice += Bytes({1, 0, 0, 0, 'a', 1, 0, 0, 0, '1'});
    EXPECT_EQ(RefusalOf(twice), "Config a occurs twice");
}

TEST_F(ConfigUnPackerTest, TryUnPackAllConfigsLogsTheRefusal) {
    EXPECT_EQ(ConfigUnPacker::TryUnPackAllConfigs(nullptr), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);

    // The content length fills bytes 11 to 14, so a cut to 14 bytes leaves three of its four.
    std::istringstream in(PackConfigs({{"a", "1"}}).substr(0, 14));  // inside the content length
    EXPECT_EQ(ConfigUnPacker::TryUnPackAllConfigs(&in), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Packed config file refused: PackedDataException: Unexpected end of data"),
              1);
}

}  // namespace
