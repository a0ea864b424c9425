/*
 * Pins the edge cases of the number helpers: comparison, division, clamped sums, rounding, bits,
 * parsing, random picks and trigonometry in degrees. Division and addition answer extreme input
 * with zero or a value at the type's limit, while rounding and parsing throw on bad arguments and
 * log nothing. The random helpers draw on the engine's shared generator, so those tests seed it
 * first and check ranges and contents, not exact picks.
 */
#include "game/core/MathUtils.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>

#include "tests/game/core/ClientLogLines.h"
#include "tests/support/TestWorld.h"

namespace {

class MathUtilsTest : public WorldTest {};

TEST_F(MathUtilsTest, EqualityUsesTheSmallestFloatAsTolerance) {
    EXPECT_TRUE(MathUtils::IsEqual(0.1f, 0.1f));
    // Neighbouring floats at 1 are about 1.2e-7 apart, far more than the tolerance.
    EXPECT_FALSE(MathUtils::IsEqual(1.0f, std::nextafter(1.0f, 2.0f)));
    // This is the smallest positive float, the tolerance itself, so a difference equal to it still
    // counts as equal.
    EXPECT_TRUE(MathUtils::IsEqual(0.0f, 1.401298e-45f));
    EXPECT_FALSE(MathUtils::IsEqual(0.1 + 0.2, 0.3));
    // Doubles share the float tolerance of about 1.4e-45: 1e-46 lies under it, and 1e-44 in the
    // next line over it.
    EXPECT_TRUE(MathUtils::IsEqual(1e-46, 0.0));
    EXPECT_FALSE(MathUtils::IsEqual(1e-44, 0.0));
}

TEST_F(MathUtilsTest, IsBetweenTwoInEitherOrder) {
    EXPECT_TRUE(MathUtils::IsBetweenTwo(5, 10, 0));
    EXPECT_TRUE(MathUtils::IsBetweenTwo(5, 0, 10));
    // Both ends belong to the range.
    EXPECT_TRUE(MathUtils::IsBetweenTwo(0, 10, 0));
    EXPECT_TRUE(MathUtils::IsBetweenTwo(10, 10, 0));
    EXPECT_FALSE(MathUtils::IsBetweenTwo(11, 10, 0));
    EXPECT_FALSE(MathUtils::IsBetweenTwo(-1, 0, 10));
}

TEST_F(MathUtilsTest, DivisionsGiveZeroForAZeroDenominator) {
    EXPECT_EQ(MathUtils::SafeDivideFloat(1, 0), 0.0f);
    // A denominator within the equality tolerance counts as zero, which avoids a huge or infinite
    // quotient.
    EXPECT_EQ(MathUtils::SafeDivideFloat(1, 1e-45f), 0.0f);
    EXPECT_EQ(MathUtils::SafeDivideFloat(1, 4), 0.25f);
    EXPECT_EQ(MathUtils::SafeDivideDouble(3, 0), 0.0);
    EXPECT_EQ(MathUtils::SafeDivideDouble(3, 2), 1.5);
    EXPECT_EQ(MathUtils::SafeDivideInt(7, 0), 0);
    // Integer division cuts toward zero, so -3.5 becomes -3, not -4.
    EXPECT_EQ(MathUtils::SafeDivideInt(-7, 2), -3);
    // The true quotient, 2147483648, does not fit in an int, and the plain division would be
    // undefined in C++. The helper gives INT_MIN instead.
    EXPECT_EQ(MathUtils::SafeDivideInt(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(MathUtils::SafeDivideInt(9, -1), -9);
    EXPECT_EQ(MathUtils::SafeDivideLong(INT64_MIN, -1), INT64_MIN);
    EXPECT_EQ(MathUtils::SafeDivideLong(-9, 4), -2);
}

TEST_F(MathUtilsTest, OverflowChecksAndClampedAdditions) {
    EXPECT_TRUE(MathUtils::IsIntAddOverflow(2147483647, 1));
    EXPECT_TRUE(MathUtils::IsIntAddOverflow(INT_MIN, -1));
    // Numbers of opposite sign cannot overflow; this sum is -1.
    EXPECT_FALSE(MathUtils::IsIntAddOverflow(INT_MIN, INT_MAX));
    EXPECT_EQ(MathUtils::SafeAddInt(2147483647, 1), 2147483647);
    // A negative overflow clamps to the minimum, not to the maximum.
    EXPECT_EQ(MathUtils::SafeAddInt(-2147483648, -1), -2147483648);
    EXPECT_EQ(MathUtils::SafeAddInt(-5, 3), -2);
    // 60000 does not fit in a short and is clamped.
    EXPECT_EQ(MathUtils::SafeAddShort(30000, 30000), 32767);
    EXPECT_EQ(MathUtils::SafeAddShort(-30000, -30000), -32768);
    EXPECT_EQ(MathUtils::SafeAddShort(100, 200), 300);
    EXPECT_TRUE(MathUtils::IsShortAddOverflow(32767, 1));
    EXPECT_TRUE(MathUtils::IsLongAddOverflow(INT64_MAX, 1));
    EXPECT_EQ(MathUtils::SafeAddLong(INT64_MAX, INT64_MAX), INT64_MAX);
    EXPECT_EQ(MathUtils::SafeAddLong(INT64_MIN, -1), INT64_MIN);
    EXPECT_EQ(MathUtils::SafeAddLong(1LL << 40, 1), (1LL << 40) + 1);
}

TEST_F(MathUtilsTest, MinMaxTakesBoundsInEitherOrder) {
    // The value comes first, then the two bounds in whichever order.
    EXPECT_EQ(MathUtils::MinMax(5.0f, 10.0f, 0.0f), 5.0f);
    EXPECT_EQ(MathUtils::MinMax(-3.0f, 10.0f, 0.0f), 0.0f);
    EXPECT_EQ(MathUtils::MinMax(12.0f, 0.0f, 10.0f), 10.0f);
    // Above 2^24 a float cannot hold every integer; the integer form stays exact.
    EXPECT_EQ(MathUtils::MinMax(16777217, 0, 20000000), 16777217);
    EXPECT_EQ(MathUtils::MinMax(std::int64_t{1} << 60, std::int64_t{0}, INT64_MAX), std::int64_t{1} << 60);
    EXPECT_EQ(MathUtils::MinMax(-7, 5, -5), -5);
}

TEST_F(MathUtilsTest, HoldPrecisionRoundsTiesToEven) {
    EXPECT_EQ(MathUtils::HoldPrecision(2.5f, 0), 2.0f);
    EXPECT_EQ(MathUtils::HoldPrecision(3.5f, 0), 4.0f);
    EXPECT_EQ(MathUtils::HoldPrecision(1.23456f, 2), 1.23f);
    // -1.25 is exact in binary and so a real tie, which goes to the even digit 2.
    EXPECT_EQ(MathUtils::HoldPrecision(-1.25f, 1), -1.2f);
    // A float this large has no decimals to round. Scaled by 10^15 it would pass the float range,
    // yet it must come back unchanged.
    EXPECT_EQ(MathUtils::HoldPrecision(3e30f, 15), 3e30f);
    engine::Vector3 v = MathUtils::HoldPrecision(engine::Vector3(1.26f, 2.5f, -0.04f), 1);
    EXPECT_EQ(v.x, 1.3f);
    EXPECT_EQ(v.y, 2.5f);
    // Zero and negative zero compare equal, so the sign is not checked here.
    EXPECT_EQ(v.z, -0.0f);
    EXPECT_TRUE(log.Entries().empty());
    // Digits may run from 0 to 15; both neighbours of that range throw.
    EXPECT_THROW(MathUtils::HoldPrecision(1.5f, 16), ArgumentOutOfRangeError);
    EXPECT_THROW(MathUtils::HoldPrecision(1.5f, -1), ArgumentOutOfRangeError);
    EXPECT_THROW(MathUtils::HoldPrecision(engine::Vector2(1, 2), 16), ArgumentOutOfRangeError);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MathUtilsTest, BitsAndFlags) {
    // In C++ -3 % 2 is -1, so a comparison of the remainder with 1 would miss negative odd
    // numbers.
    EXPECT_TRUE(MathUtils::IsOdd(-3));
    EXPECT_FALSE(MathUtils::IsOdd(-4));
    // 1 is true, but 2 is not: this differs from the language's own conversion.
    EXPECT_FALSE(MathUtils::IntToBool(2));
    EXPECT_TRUE(MathUtils::IntToBool(1));
    EXPECT_EQ(MathUtils::BoolToInt(true), 1);
    EXPECT_EQ(MathUtils::GetIntSomeBit(0b100, 2), 1);
    EXPECT_EQ(MathUtils::GetIntSomeBit(0b100, 34), 1);  // bit number modulo 32
    // The sign bit must read as 1, not as the -1 that a plain right shift of a negative number
    // gives.
    EXPECT_EQ(MathUtils::GetIntSomeBit(INT_MIN, 31), 1);
    EXPECT_EQ(MathUtils::GetIntSomeBit(1, -32), 1);
    int src = 0;
    // The call changes src and returns the new value, so these three lines build on one another:
    // bit 31 gives INT_MIN, bit 0 adds one, and clearing bit 31 leaves 1.
    EXPECT_EQ(MathUtils::SetIntSomeBit(src, 31, true), INT_MIN);
    EXPECT_EQ(MathUtils::SetIntSomeBit(src, 0, true), INT_MIN + 1);
    EXPECT_EQ(MathUtils::SetIntSomeBit(src, 31, false), 1);
    EXPECT_EQ(src, 1);
}

TEST_F(MathUtilsTest, StringToFloatIsTheStandardParse) {
    EXPECT_EQ(MathUtils::StringToFloat("1.5"), 1.5f);
    EXPECT_EQ(MathUtils::StringToFloat(" -2e3 "), -2000.0f);
    EXPECT_EQ(MathUtils::StringToFloat("+0.25"), 0.25f);
    EXPECT_EQ(MathUtils::StringToFloat("0.1"), 0.1f);
    // A number too large for a float becomes infinity and does not throw.
    EXPECT_TRUE(std::isinf(MathUtils::StringToFloat("1e40")));
    EXPECT_TRUE(log.Entries().empty());
    for (const char* bad : {"1.5x", "", "  ", "0x10", "+-1", "1,5"})
        EXPECT_THROW(MathUtils::StringToFloat(bad), FormatError) << bad;
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MathUtilsTest, RandomPicksThroughTheEngineGenerator) {
    engine::Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        // The upper end is excluded, so the results are 3, 4 or 5.
        int n = MathUtils::Random(3, 6);
        EXPECT_GE(n, 3);
        EXPECT_LT(n, 6);
        // Each vector is a range from x to y; one range is picked, then a value in it. The range
        // {10, 10} can give nothing but 10.
        float f = MathUtils::Random(std::vector<engine::Vector2>{{1, 2}, {10, 10}});
        EXPECT_TRUE((f >= 1 && f <= 2) || f == 10) << f;
    }
    EXPECT_EQ(MathUtils::Random(4, 4), 4);
    EXPECT_EQ(MathUtils::Random(std::vector<engine::Vector2>{}), 0.0f);
    EXPECT_EQ(MathUtils::Random(std::vector<int>{}), 0);
    EXPECT_EQ(MathUtils::Random(std::vector<int>{9}), 9);
}

TEST_F(MathUtilsTest, RandomDrawTakesElementsOutOfTheList) {
    engine::Random::InitState(11);
    std::vector<int> five{1, 2, 3, 4, 5};
    // The three drawn elements leave the source list, so both lists together must make up the
    // original five.
    std::vector<int> drawn = MathUtils::Random(five, 3);
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_EQ(five.size(), 2u);
    std::vector<int> all = drawn;
    all.insert(all.end(), five.begin(), five.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{1, 2, 3, 4, 5}));
    std::vector<int> two{1, 2};
    // Asking for more than there is returns the whole list in order and leaves the source
    // untouched. A count of 0, below, gives the whole list as well.
    EXPECT_EQ(MathUtils::Random(two, 3), (std::vector<int>{1, 2}));
    EXPECT_EQ(two, (std::vector<int>{1, 2}));
    EXPECT_EQ(MathUtils::Random(two, 0), (std::vector<int>{1, 2}));
}

TEST_F(MathUtilsTest, DegreeTrigonometry) {
    // Radius first, then degrees. The sum is done in double and narrowed last; exact equality
    // depends on that.
    EXPECT_EQ(MathUtils::Sin(2, 30), static_cast<float>(2 * std::sin(30 * 3.141592653589793 / 180)));
    EXPECT_NEAR(MathUtils::Cos(1, 60), 0.5f, 1e-7f);
    EXPECT_NEAR(MathUtils::Sin(1, 180), 0.0f, 1e-7f);
    EXPECT_DOUBLE_EQ(MathUtils::AngleOfPoint({0, 0}, {1, 1}), 45.0);
    EXPECT_DOUBLE_EQ(MathUtils::AngleOfPoint({0, 0}, {-1, 0}), 180.0);
    // The angle is that of the line from the first point to the second, so straight down is -90,
    // not 270.
    EXPECT_DOUBLE_EQ(MathUtils::AngleOfPoint({1, 1}, {1, 0}), -90.0);
}

}  // namespace
