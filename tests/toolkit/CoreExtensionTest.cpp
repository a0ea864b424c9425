/*
 * Pins down CoreExtension's helpers for parsing, splitting, padding, time, colour and enum names
 * by giving them fixed inputs and comparing exact results. Several tests walk a table of cases and
 * stream the input into the failure message, so a failing row names itself. The shared fixture's
 * log lets a test check what a helper reported as well as what it returned. Time tests build or
 * read calendar fields in the machine's local zone, so their expectations must hold in whatever
 * zone they run.
 */
#include "toolkit/CoreExtension.h"

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

#include "engine/Clock.h"
#include "game/core/EnumRegistry.h"
#include "tests/support/TestWorld.h"
#include "toolkit/EngineExtension.h"

using Halvex::CoreExtension;
using namespace std::chrono;
using Strings = std::vector<std::string>;

namespace {

using CoreExtensionTest = WorldTest;

// Surrounding spaces and one sign are accepted; anything else that is no whole 32-bit number gives
// 0 and one error line. 2147483647 is the largest int and passes, while 2147483648 is one too many
// and is an error, not a wrapped value.
TEST_F(CoreExtensionTest, ToInt32) {
    const struct {
        const char* text;
        int value;
        bool error;
    } cases[] = {
        {"42", 42, false},   {"-7", -7, false},  {" 12 ", 12, false},           {"+3", 3, false},
        {"abc", 0, true},    {"", 0, true},      {"1.5", 0, true},              {"2147483647", 2147483647, false},
        {"2147483648", 0, true}, {"+-1", 0, true}, {"12a", 0, true},
    };
    for (const auto& c : cases) {
        // The empty text's message is only the prefix that the other failing rows' messages also
        // start with, so entries left from earlier rows could spoil its count.
        log.Clear();
        EXPECT_EQ(CoreExtension::ToInt32(c.text), c.value) << c.text;
        EXPECT_EQ(log.Count(engine::LogType::Error, std::string("toInt32 error:") + c.text), c.error ? 1 : 0) << c.text;
    }
}

TEST_F(CoreExtensionTest, Splitting) {
    // The escaped bytes are the UTF-8 full-width comma, which separates like the ASCII one. The
    // literal is broken after them because "c" would otherwise be read as another hex digit. Empty
    // pieces are dropped.
    EXPECT_EQ(CoreExtension::SplitStr("a,b\xEF\xBC\x8C" "c,,d,"), (Strings{"a", "b", "c", "d"}));
    EXPECT_TRUE(CoreExtension::SplitStr("").empty());
    EXPECT_EQ(CoreExtension::ConfigSplit("1,2"), (Strings{"1", "2"}));
    // Unlike SplitStr, the empty piece between the two bars is kept and becomes 0, as does "x",
    // and neither is logged.
    EXPECT_EQ(CoreExtension::SplitIntArr("1|2||x;4", {"|", ";"}), (std::vector<int>{1, 2, 0, 0, 4}));
    EXPECT_TRUE(log.Entries().empty()) << "SplitIntArr reads quietly";
}

TEST_F(CoreExtensionTest, SplitReward) {
    const struct {
        const char* text;
        bool ok;
        const char* type;
        int value;
    } cases[] = {
        {"coin20", true, "coin", 20}, {"gold", true, "gold", -1}, {"20gem5", true, "gem", 20},
        {"123", false, "unKnown", -1}, {"", false, "unKnown", -1},
    };
    for (const auto& c : cases) {
        // Starting values that no row expects prove that both outputs are written even when the
        // call returns false.
        std::string type = "before";
        int value = 99;
        // The first number counts, so "20gem5" gives 20 and not 5. A name without a number gives
        // -1, and a text without a name fails.
        EXPECT_EQ(CoreExtension::SplitReward(c.text, type, value), c.ok) << c.text;
        EXPECT_EQ(type, c.type) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_EQ(log.Count(engine::LogType::Error, "UnKnown rewards:123"), 1);
}

TEST_F(CoreExtensionTest, ArraysAndPadding) {
    EXPECT_TRUE(CoreExtension::CheckLength(std::vector<int>{1, 2}, Strings{"a", "b"}));
    EXPECT_FALSE(CoreExtension::CheckLength(std::vector<int>{1}, Strings{"a", "b"}));
    // Two empty arrays are refused although their lengths match.
    EXPECT_FALSE(CoreExtension::CheckLength(std::vector<int>{}, std::vector<int>{}));
    EXPECT_TRUE(CoreExtension::deepEqual({{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}));
    EXPECT_FALSE(CoreExtension::deepEqual({{1, 2}, {3, 4}}, {{1, 2}, {3, 5}}));
    EXPECT_FALSE(CoreExtension::deepEqual({{1, 2}}, {{1, 2}, {3, 4}}));

    // Negative values are raised to 0 before padding, and a number of three digits is not cut to
    // two.
    const struct {
        int value;
        const char* text;
    } pads[] = {{-5, "00"}, {0, "00"}, {7, "07"}, {10, "10"}, {123, "123"}};
    for (const auto& p : pads) EXPECT_EQ(CoreExtension::VampZero(p.value), p.text) << p.value;

    // Whole days fall away, so 25 hours show as 01. Milliseconds are cut, not rounded, and the
    // MMSS form drops the hours as well.
    EXPECT_EQ(CoreExtension::GetTimeSpanStr(hours(25) + minutes(3) + seconds(4)), "01:03:04");
    EXPECT_EQ(CoreExtension::GetTimeSpanStr(milliseconds(59999)), "00:00:59");
    EXPECT_EQ(CoreExtension::GetTimeSpanStrMMSS(hours(2) + minutes(5) + seconds(9)), "05:09");
}

TEST_F(CoreExtensionTest, UnixTimes) {
    const auto instant = system_clock::time_point(seconds(1700000000) + milliseconds(999));
    EXPECT_EQ(CoreExtension::ToUnixTime(instant), 1700000000);
    // Rounding down would give -2 here.
    EXPECT_EQ(CoreExtension::ToUnixTime(system_clock::time_point(milliseconds(-1500))), -1) << "toward zero";
    // Where the zone keeps its 1970 offset, the two conversions are each other's reverse.
    std::time_t t0 = 0, t1 = 1700000000;
    std::tm a{}, b{};
    localtime_r(&t0, &a);
    localtime_r(&t1, &b);
    if (a.tm_gmtoff == b.tm_gmtoff) {
        EXPECT_EQ(CoreExtension::ToUnixTime(CoreExtension::ToDateTime(1700000000)), 1700000000);
    }
}

TEST_F(CoreExtensionTest, DaysBetween) {
    // Takes ordinary calendar numbers, while std::tm counts years from 1900 and months from 0. The
    // -1 lets mktime work out daylight saving for that date.
    auto at = [](int year, int mon, int day, int hour) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = mon - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_isdst = -1;
        return system_clock::from_time_t(std::mktime(&tm));
    };
    // Only 50 hours lie between these two, yet the answer is 3 because the dates are subtracted
    // and the hours ignored.
    EXPECT_EQ(CoreExtension::GetToTatalDays(at(2024, 3, 10, 1), at(2024, 3, 7, 23)), 3) << "calendar days in a year";
    // An earlier year in the first argument gives 0, not a negative count.
    EXPECT_EQ(CoreExtension::GetToTatalDays(at(2023, 3, 10, 1), at(2024, 3, 7, 23)), 0);
    // Across a year's end the elapsed time counts, so 36 hours are 1.5 days. The tolerance is one
    // hour.
    EXPECT_NEAR(CoreExtension::GetToTatalDays(at(2025, 1, 1, 12), at(2024, 12, 31, 0)), 1.5, 1.0 / 24);
}

TEST_F(CoreExtensionTest, ConfigTimeOfToday) {
    // The text holds only a time of day and the date comes from the wall clock, so the clock must
    // be pinned before the call.
    engine::WallClock::PinTo(system_clock::from_time_t(1700000000));
    auto t = system_clock::to_time_t(CoreExtension::ConfigStringToDateTime("9:05\xEF\xBC\x9A" "30"));
    std::tm tm{}, today{};
    localtime_r(&t, &tm);
    std::time_t now = 1700000000;
    localtime_r(&now, &today);
    EXPECT_EQ(tm.tm_yday, today.tm_yday);
    EXPECT_EQ(tm.tm_hour, 9);
    EXPECT_EQ(tm.tm_min, 5);
    EXPECT_EQ(tm.tm_sec, 30);
    // All three parts are required, and a part that is no number throws instead of counting as 0.
    EXPECT_THROW(CoreExtension::ConfigStringToDateTime("9:05"), std::invalid_argument);
    EXPECT_THROW(CoreExtension::ConfigStringToDateTime("9:xx:00"), std::invalid_argument);
}

TEST_F(CoreExtensionTest, HtmlColours) {
    const struct {
        const char* text;
        engine::Color color;
    } cases[] = {
        {"#FF0000", {1, 0, 0, 1}},    {"#00ff0080", {0, 1, 0, 128 / 255.0f}}, {"#F00", {1, 0, 0, 1}},
        {"#0F08", {0, 1, 0, 136 / 255.0f}}, {"white", {1, 1, 1, 1}},    {"Grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {"#12345", {0, 0, 0, 0}},     {"#GG0000", {0, 0, 0, 0}},          {"nocolour", {0, 0, 0, 0}},
    };
    // In the short forms each digit is doubled, so alpha 8 becomes 0x88, which is 136. Alpha is 1
    // when left out, names ignore case, and unreadable text gives zero in all four channels, alpha
    // included.
    for (const auto& c : cases) {
        engine::Color got = CoreExtension::parseColorStr(c.text);
        EXPECT_FLOAT_EQ(got.r, c.color.r) << c.text;
        EXPECT_FLOAT_EQ(got.g, c.color.g) << c.text;
        EXPECT_FLOAT_EQ(got.b, c.color.b) << c.text;
        EXPECT_FLOAT_EQ(got.a, c.color.a) << c.text;
    }
}

}  // namespace

namespace toolkit_enum_test {
// No member is 0, so the Fruit{} returned for an unknown name can't be mistaken for a real member.
enum class Fruit { Apple = 3, Pear = 5, Plum = -1 };
GAME_ENUM(Fruit, Apple, Pear, Plum)
enum class Bare { A = 2, B = 4 };
}  // namespace toolkit_enum_test

TEST_F(CoreExtensionTest, ToEnumFindsTheMemberOfExactlyThatName) {
    using toolkit_enum_test::Bare;
    using toolkit_enum_test::Fruit;
    EXPECT_EQ(CoreExtension::ToEnum<Fruit>("Pear"), Fruit::Pear);
    EXPECT_EQ(CoreExtension::ToEnum<Fruit>("Plum"), Fruit::Plum);
    for (const char* text : {"pear", "Pear ", "", "5"}) EXPECT_EQ(CoreExtension::ToEnum<Fruit>(text), Fruit{}) << text;
    EXPECT_EQ(CoreExtension::ToEnum<Bare>("A"), Bare{}) << "an enum without names";
    EXPECT_EQ(Halvex::EngineExtension::ConfigStringToDateTime("1:2:3"), CoreExtension::ConfigStringToDateTime("1:2:3"));
}
