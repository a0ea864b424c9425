/*
 * Checks a Bloom filter from its sizing formulas and hashes up to adding and finding items.
 * Capacity and error rate decide the number of bits and hash rounds, and the item's hash picks the
 * bits. Unusable sizes or a type without a hash are logged, and such a filter contains nothing.
 */
#include "game/core/BloomFilter.h"

#include "tests/support/TestWorld.h"

namespace {

class BloomFilterTest : public WorldTest {};

TEST_F(BloomFilterTest, SizingFromCapacityAndErrorRate) {
    EXPECT_EQ(BloomFilterMath::BestM(1000, 0.01f), 9586);
    EXPECT_EQ(BloomFilterMath::BestK(1000, 0.01f), 7);
    EXPECT_FLOAT_EQ(BloomFilterMath::BestErrorRate(4), 0.25f);
    // The bit count for this input exceeds a 32-bit int, and -1 reports that.
    EXPECT_EQ(BloomFilterMath::BestM(2000000000, 1e-30f), -1);
}

TEST_F(BloomFilterTest, Hashes) {
    EXPECT_EQ(BloomFilterMath::HashString("a"), static_cast<std::int32_t>(0xca2e9442u));
    // UTF-16 units: the euro sign is one unit, the emoji two.
    EXPECT_EQ(BloomFilterMath::HashString("\xE2\x82\xAC"), -1705268311);
    EXPECT_EQ(BloomFilterMath::HashString("\xF0\x9F\x98\x80"), -2009918598);
    EXPECT_EQ(BloomFilterMath::HashInt32(0), -895235421);
    EXPECT_EQ(BloomFilterMath::HashInt32(1), 316017654);
    EXPECT_EQ(BloomFilterMath::HashInt32(-1), -1118438376);
}

TEST_F(BloomFilterTest, AddedItemsAreContained) {
    BloomFilter<std::string> words(1000, 0.01f);
    EXPECT_EQ(words.Truthiness(), 0);
    EXPECT_FALSE(words.Contains("tile"));
    words.Add("tile");
    EXPECT_TRUE(words.Contains("tile"));
    EXPECT_GT(words.Truthiness(), 0);
    // One item sets at most 7 of the 9586 bits, fewer if some of its positions coincide.
    EXPECT_LE(words.Truthiness(), 7.0f / 9586);

    BloomFilter<std::int32_t> numbers(100);
    for (int i = 0; i < 100; ++i) numbers.Add(i * 7);
    // Added items must always be found; false positives are possible, so absent numbers are not
    // tested.
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(numbers.Contains(i * 7));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(BloomFilterTest, BadSizesAndMissingHashAreLoggedAndUnusable) {
    BloomFilter<std::int32_t> none(0);
    none.Add(3);
    EXPECT_FALSE(none.Contains(3));
    // Logged once in all: Add and Contains do not repeat it.
    EXPECT_EQ(log.Count(engine::LogType::Error, "capacity0capacity must be > 0"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "errorRate must be between 0 and 1, exclusive. Was "), 1);

    BloomFilter<double> doubles(10, 0.1f);
    doubles.Add(1.5);
    EXPECT_FALSE(doubles.Contains(1.5));
    EXPECT_EQ(log.Count(engine::LogType::Error, "Please provide a hash function for your type T"), 1);

    // With a hash supplied, the same type works: 1.5 hashes to 1500.
    BloomFilter<double> given(10, 0.1f, [](const double& d) { return static_cast<std::int32_t>(d * 1000); });
    given.Add(1.5);
    EXPECT_TRUE(given.Contains(1.5));
}

}  // namespace
