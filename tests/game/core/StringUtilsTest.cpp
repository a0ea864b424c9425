/*
 * Pins down the text helpers by comparing each result with a literal or independently worked-out
 * value, and then reading the captured log. The log is as much part of the contract as the return
 * value: some bad inputs give a fallback silently, others also write an error or warning, and a
 * third group throws and logs nothing. Because the fixture's log accumulates within a test, the
 * order of calls matters: silent cases come first, or the log is cleared between them. Later tests
 * cover joins that nest or run on several threads, and text widths measured with a real font.
 */
#include "game/core/StringUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/Font.h"
#include "game/frame/log/LogManager.h"
#include "tests/game/assets/loaders/LoaderTestSupport.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/support/TestWorld.h"

using engine::LogType;

class StringUtilsTest : public WorldTest {
protected:
    // Tests compare this whole list, so a missing, extra or reordered error line fails as surely
    // as a wrong text does.
    std::vector<std::string> Errors() const { return ClientLines(log, LogType::Error); }
    std::vector<std::string> Warnings() const { return ClientLines(log, LogType::Warning); }
};

// One parser case: the input, the number expected back, and the complete error line it must leave
// in the log.
struct IntRow {
    const char* text;
    std::int64_t value;
    const char* logged;  // the error line, or null for none
};

// Empty text and a lone minus read as 0, while an unacceptable character gives -1. Values wrap in
// 32 bits: 2147483648 is 2^31 and comes back as -2^31, and 4294967297 is 2^32 + 1 and comes back
// as 1. Only a minus met after the first position logs. In "1a-2" the letter is reached before the
// second minus, so nothing is written.
TEST_F(StringUtilsTest, ToIntReadsTheNarrowSyntaxAndWraps) {
    const IntRow rows[] = {
        {"", 0, nullptr},
        {"-", 0, nullptr},
        {"0", 0, nullptr},
        {"42", 42, nullptr},
        {"-12", -12, nullptr},
        {"007", 7, nullptr},
        {"2147483647", 2147483647, nullptr},
        {"2147483648", -2147483648LL, nullptr},
        {"4294967297", 1, nullptr},
        {"-2147483648", -2147483648LL, nullptr},
        {" 12", -1, nullptr},
        {"+5", -1, nullptr},
        {"1.5", -1, nullptr},
        {"12 ", -1, nullptr},
        {"\xE4\xB8\x80", -1, nullptr},
        {"1-2", -1, " StringToInt error from 1-2"},
        {"--1", -1, " StringToInt error from --1"},
        {"1a-2", -1, nullptr},  // the first bad character decides
    };
    for (const IntRow& r : rows) {
        // Without this, the line logged for "1-2" would still be there at "--1" and break the
        // count of one.
        log.Clear();
        EXPECT_EQ(StringUtils::ToInt(r.text), r.value) << r.text;
        auto errors = Errors();
        if (r.logged) {
            // This has to be an ASSERT, since the next line indexes the first element and would
            // read past an empty vector.
            ASSERT_EQ(errors.size(), 1u) << r.text;
            EXPECT_EQ(errors[0], r.logged);
        } else {
            EXPECT_TRUE(errors.empty()) << r.text;
        }
    }
}

// The same rules as ToInt with a 64-bit wrap: 2^63 - 1 fits, and 2^63 turns into INT64_MIN.
// 2147483648, which ToInt wraps to a negative number, passes through unchanged here.
TEST_F(StringUtilsTest, ToLongWrapsIn64BitsAndLogsItsOwnName) {
    EXPECT_EQ(StringUtils::ToLong("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StringUtils::ToLong("9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StringUtils::ToLong("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StringUtils::ToLong("2147483648"), 2147483648LL);
    EXPECT_EQ(StringUtils::ToLong("x"), -1);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(StringUtils::ToLong("5-"), -1);
    EXPECT_EQ(Errors(), std::vector<std::string>{" ToLong error from 5-"});
}

// Failure is the -1 of the signed parsers seen as unsigned, so for ToUInt it equals the valid
// reading of "4294967295", and a caller cannot tell the two apart by value. One past the maximum
// wraps to 0. Even a leading minus counts as misplaced here and logs.
TEST_F(StringUtilsTest, UnsignedParsersGiveAllBitsOnBadInput) {
    EXPECT_EQ(StringUtils::ToUInt(""), 0u);
    EXPECT_EQ(StringUtils::ToUInt("4294967295"), 4294967295u);
    EXPECT_EQ(StringUtils::ToUInt("4294967296"), 0u);
    EXPECT_EQ(StringUtils::ToUInt("1a"), 4294967295u);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(StringUtils::ToUInt("-1"), 4294967295u);
    EXPECT_EQ(StringUtils::ToULong("18446744073709551616"), 0u);
    EXPECT_EQ(StringUtils::ToULong("1-"), UINT64_MAX);
    // The letter decides before the minus is reached, so this call adds nothing to the two lines
    // expected below.
    EXPECT_EQ(StringUtils::ToULong("a-"), UINT64_MAX);
    EXPECT_EQ(Errors(), (std::vector<std::string>{" ToUInt error from -1", " ToULong error from 1-"}));
}

// The return value reports success, but the output is written either way. On failure it holds the
// digits read so far without their sign: "-12x4" stops at the x and leaves 12, not -12.
TEST_F(StringUtilsTest, TryToIntReportsFailureAndKeepsTheDigitsRead) {
    // Starts at a value no case produces, so that the 0 for empty text is seen to be written and
    // not merely left over.
    std::int32_t v = 99;
    EXPECT_TRUE(StringUtils::TryToInt("", v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(StringUtils::TryToInt("-35", v));
    EXPECT_EQ(v, -35);
    EXPECT_FALSE(StringUtils::TryToInt("-12x4", v));
    EXPECT_EQ(v, 12);
    EXPECT_TRUE(Errors().empty());
    EXPECT_FALSE(StringUtils::TryToInt("7-", v));
    EXPECT_EQ(v, 7);
    EXPECT_EQ(Errors(), std::vector<std::string>{" StringTryToInt error from 7-"});
}

// The reference walk of the float parser, written out step by step in single precision.
float ReferenceFloat(const char* s) {
    // A weight of 0 means the walk is still in the whole part, where each digit shifts the sum by
    // ten. After a point, each digit is scaled by a weight that shrinks tenfold. The walk handles
    // neither signs nor bad characters, so it suits only plain decimals.
    float sum = 0, weight = 0;
    for (const char* p = s; *p; ++p) {
        if (*p == '.') {
            // A second point restarts the weight instead of ending the number, which is why
            // "1.2.3" reads as 1 + 0.2 + 0.3 = 1.5 in the table below.
            weight = 0.1f;
        } else if (weight == 0) {
            sum = sum * 10.0f + static_cast<float>(*p - '0');
        } else {
            // The volatile forces the product to be rounded to a float before it is added.
            // Otherwise the compiler could fuse the multiply and the add into one rounding and
            // change the last bit, which the bitwise comparison would report.
            volatile float step = weight * static_cast<float>(*p - '0');
            sum = sum + step;
            weight = weight * 0.1f;
        }
    }
    return sum;
}

TEST_F(StringUtilsTest, ToFloatIsBitExactInSinglePrecision) {
    struct Row {
        const char* text;
        float value;
    };
    const Row rows[] = {
        {"", 0.0f},        {"0", 0.0f},       {"-0.25", -0.25f}, {"1.2.3", 1.5f}, {"1e3", -1.0f},
        {"+1", -1.0f},     {" 1", -1.0f},     {"12.", 12.0f},    {".5", 0.5f},   {"-", -0.0f},
        {"3.14159", ReferenceFloat("3.14159")}, {"0.1", 0.1f},
        {"123456.789", ReferenceFloat("123456.789")},
        {"0.3", ReferenceFloat("0.3")},
    };
    // Comparing bits and not values separates -0.0 from 0.0, which == treats as equal. A lone "-"
    // must give the negative zero and empty text the positive one.
    for (const Row& r : rows)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(StringUtils::ToFloat(r.text)), std::bit_cast<std::uint32_t>(r.value)) << r.text;
    // The weights drift from powers of ten: 0.3 built as 0 + 0.1f * 3 is not the nearest float.
    EXPECT_EQ(StringUtils::ToFloat("0.3"), 0.1f * 3.0f);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(StringUtils::ToFloat("5-"), -1.0f);
    EXPECT_EQ(Errors(), std::vector<std::string>{" ToFloat error from 5-"});
}

TEST_F(StringUtilsTest, ToFloatKeepsReadingEveryFractionDigit) {
    // After about 45 fraction digits the weight underflows to zero and digits count as whole
    // ones again; the parser must still end without harm.
    std::string longFraction = "0." + std::string(60, '1');
    // By the reference walk, the first digits bring the sum to about 0.111. Once the weight has
    // become 0, each of the roughly fifteen ones left multiplies it by ten, ending near 1e14, far
    // below the largest float. The checks therefore only bound the result.
    float v = StringUtils::ToFloat(longFraction);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_GT(v, 0.1f);
}

// Surrounding whitespace and letter case are ignored. Anything other than the two words reads as
// false, and the error line is then the only way to tell it from a real "false".
TEST_F(StringUtilsTest, ToBoolAcceptsEitherWordInAnyCase) {
    EXPECT_TRUE(StringUtils::ToBool("TRUE"));
    EXPECT_TRUE(StringUtils::ToBool("True"));
    EXPECT_FALSE(StringUtils::ToBool(" false "));
    EXPECT_TRUE(StringUtils::ToBool("\ttrue\n"));
    EXPECT_TRUE(Errors().empty());
    // Digits are not booleans here, so "1" is false and logs. For empty text the message simply
    // ends after "from ".
    EXPECT_FALSE(StringUtils::ToBool("1"));
    EXPECT_FALSE(StringUtils::ToBool(""));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "String '1' was not recognized as a valid Boolean. StringToBool error from 1",
                            "String '' was not recognized as a valid Boolean. StringToBool error from ",
                        }));
}

// Positions are kept, so a caller can rely on the index: an empty piece becomes 0 and an
// unreadable one -1. Each empty piece logs one line naming the whole text, while the unreadable
// "x" logs nothing. Empty input or an empty separator gives an empty array in silence.
TEST_F(StringUtilsTest, ToIntArrayKeepsOneElementPerPiece) {
    EXPECT_EQ(StringUtils::ToIntArray("1|2||4", "|"), (std::vector<int>{1, 2, 0, 4}));
    EXPECT_EQ(Errors(), std::vector<std::string>{"Can't convert [1|2||4] to int array"});
    log.Clear();
    EXPECT_EQ(StringUtils::ToIntArray("", "|"), std::vector<int>{});
    EXPECT_EQ(StringUtils::ToIntArray("1|2", ""), std::vector<int>{});
    EXPECT_EQ(StringUtils::ToIntArray("10::-3::x", "::"), (std::vector<int>{10, -3, -1}));
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(StringUtils::ToIntArray("|5|", "|"), (std::vector<int>{0, 5, 0}));
    // "|5|" splits into an empty piece, "5" and another empty piece, hence two lines.
    EXPECT_EQ(Errors().size(), 2u);
}

// A wrong number of pieces gives the zero vector without a log line. Only empty text logs, so a
// zero result alone does not show whether the input was valid.
TEST_F(StringUtilsTest, ToVector3NeedsExactlyThreePieces) {
    EXPECT_EQ(StringUtils::ToVector3("1,2,3"), engine::Vector3(1, 2, 3));
    EXPECT_EQ(StringUtils::ToVector3("-0.5,0,2.25"), engine::Vector3(-0.5f, 0, 2.25f));
    EXPECT_EQ(StringUtils::ToVector3("1,2"), engine::Vector3::zero());
    EXPECT_EQ(StringUtils::ToVector3("1,2,3,4"), engine::Vector3::zero());
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(StringUtils::ToVector3(""), engine::Vector3::zero());
    EXPECT_EQ(Errors(), std::vector<std::string>{"StringToVector3 error from "});
}

// GAME_ENUM registers the member names that ToEnum looks up. The values begin at -1, so "None"
// must be found as a real member and not mistaken for a failed lookup.
enum class Fruit { None = -1, Apple = 0, Pear = 1, Plum = 2 };
GAME_ENUM(Fruit, None, Apple, Pear, Plum)

TEST_F(StringUtilsTest, ToEnumMatchesExactMemberNames) {
    // In the matching cases the fallback differs from the expected member, so a lookup that failed
    // could not pass by accident.
    EXPECT_EQ(StringUtils::ToEnum("Pear", Fruit::None), Fruit::Pear);
    EXPECT_EQ(StringUtils::ToEnum("None", Fruit::Apple), Fruit::None);
    EXPECT_EQ(StringUtils::ToEnum("pear", Fruit::Apple), Fruit::Apple);
    // "1" is Pear's number, but only names match, so the fallback comes back.
    EXPECT_EQ(StringUtils::ToEnum("1", Fruit::Apple), Fruit::Apple);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(StringUtils::ToEnum("", Fruit::Plum), Fruit::Plum);
    EXPECT_EQ(Errors(), std::vector<std::string>{" StringToEnum error from "});
}

// Looser than the parsers: empty text passes, and so do several points. A minus after the first
// position is refused with a warning instead of an error, while the letter in "1e5" is refused
// silently.
TEST_F(StringUtilsTest, IsNumericAllowsPointsAnywhereAndALeadingMinus) {
    EXPECT_TRUE(StringUtils::IsNumeric(""));
    EXPECT_TRUE(StringUtils::IsNumeric("1.2.3"));
    EXPECT_TRUE(StringUtils::IsNumeric("-5"));
    EXPECT_FALSE(StringUtils::IsNumeric("1e5"));
    EXPECT_TRUE(Warnings().empty());
    EXPECT_FALSE(StringUtils::IsNumeric("1-2"));
    EXPECT_EQ(Warnings(), std::vector<std::string>{"IsNumeric StringToInt error from 1-2"});
    // A stricter check than IsNumeric, which accepts both a negative number and empty text.
    EXPECT_TRUE(StringUtils::IsValidTabString("0"));
    EXPECT_FALSE(StringUtils::IsValidTabString("-1"));
    EXPECT_FALSE(StringUtils::IsValidTabString(""));
}

// The low setting keeps two decimals and rounds halves away from zero, so -1.005 becomes -1.01.
// The high setting turns 0.123456789 into 0.1234568, seven significant digits, and the same limit
// makes 123456789 into 123456800 under the low one. Trailing zeros go, a result rounded to zero
// loses its sign, and "x" shows the parser's failure value of -1.
TEST_F(StringUtilsTest, LimitedPrecisionDecimalString) {
    struct Row {
        const char* text;
        bool high;
        const char* expected;
    };
    const Row rows[] = {
        {"1.23456", false, "1.23"}, {"0.5", false, "0.5"},       {"2.0", false, "2"},
        {"-1.005", false, "-1.01"}, {"1.23456", true, "1.23456"}, {"0.123456789", true, "0.1234568"},
        {"-0.001", false, "0"},     {"", false, "0"},              {"x", false, "-1"},
        {"123456789", false, "123456800"},
    };
    for (const Row& r : rows) EXPECT_EQ(StringUtils::ToLimitedPrecisionDecimalString(r.text, r.high), r.expected) << r.text;
    EXPECT_TRUE(Errors().empty());
    // Fifty nines exceed the largest float, about 3.4e38. The call answers with empty text and one
    // error line instead of throwing.
    EXPECT_EQ(StringUtils::ToLimitedPrecisionDecimalString(std::string(50, '9'), false), "");
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find(" StringToLimitedPrecisionDecimalString error from 999"), std::string::npos);
}

// A null part adds nothing, a bool is written as "True", and a float takes its shortest form.
// LinkTextWithEndString puts the separator after the last part as well, while
// LinkTextWithSplitString puts it only between parts.
TEST_F(StringUtilsTest, JoiningOperations) {
    EXPECT_EQ(StringUtils::LinkText("a", nullptr, 5, true, 1.5f), "a5True1.5");
    // A typed null pointer is a different argument type from the nullptr literal above, so it
    // needs its own check.
    const char* none = nullptr;
    EXPECT_EQ(StringUtils::LinkText(none, "x"), "x");
    std::vector<std::string> parts{"a", "b", "c"};
    EXPECT_EQ(StringUtils::LinkTextWithEndString(";", parts), "a;b;c;");
    EXPECT_EQ(StringUtils::LinkTextWithSplitString(", ", parts), "a, b, c");
    EXPECT_EQ(StringUtils::LinkTextWithSplitString(", ", std::vector<std::string>{}), "");
    EXPECT_EQ(StringUtils::GetPerText("5"), "(5%)");
    EXPECT_EQ(StringUtils::GetBracketsText("1", "9"), "(1/9)");
    EXPECT_EQ(StringUtils::GetBracketsText(-1, 9), "(-1/9)");
    // One argument gives square brackets, where two give round ones with a slash.
    EXPECT_EQ(StringUtils::GetBracketsText("x"), "[x]");
    EXPECT_EQ(StringUtils::GetDivideText(3, 4), "3/4");
    EXPECT_EQ(StringUtils::GetColonText("a", "b"), "a:b");
    EXPECT_EQ(StringUtils::GetBlankText("a", "b"), "a b");
    // Besides filling the holes, FormatUIString turns "#n" into a line break.
    EXPECT_EQ(StringUtils::FormatUIString("{0}#n{1:D2}", "x", 7), "x\n07");
    EXPECT_EQ(StringUtils::FormatUIString(""), "");
}

// Start and count are measured in UTF-16 units, and a match counts only if it lies wholly inside
// the range. For "aaaa" with start 1 and count 2, the units at 1 and 2 change and the outer two
// stay.
TEST_F(StringUtilsTest, ReplaceOnlyInsideTheRange) {
    EXPECT_EQ(StringUtils::Replace("aaaa", "a", "b", 1, 2), "abba");
    EXPECT_EQ(StringUtils::Replace("abab", "ab", "X", 1, 3), "abX");  // "ab" at 0 starts outside
    EXPECT_EQ(StringUtils::Replace("abab", "ab", "X", 0, 3), "Xab");  // the second one ends outside
    // The emoji takes two units, so start 2 is the first "a". The literal is split because a hex
    // escape would otherwise swallow the letters that follow it.
    EXPECT_EQ(StringUtils::Replace("\xF0\x9F\x98\x80" "aa", "a", "b", 2, 2), "\xF0\x9F\x98\x80" "bb");
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(StringUtils::Replace("abc", "c", "d", 0, 3), "abd");
    EXPECT_THROW(StringUtils::Replace("abc", "a", "b", 2, 5), ArgumentOutOfRangeError);
    EXPECT_THROW(StringUtils::Replace("abc", "a", "b", -1, 1), ArgumentOutOfRangeError);
    // The emoji is four bytes but only two units, so a count of 3 runs past the end.
    EXPECT_THROW(StringUtils::Replace("\xF0\x9F\x98\x80", "a", "b", 0, 3), ArgumentOutOfRangeError);
    EXPECT_THROW(StringUtils::Replace("abc", "", "b", 0, 1), ArgumentError);
    // Bad ranges and an empty search text reach the caller as exceptions alone, with no log line.
    EXPECT_TRUE(Errors().empty());
}

// The number says how many leading letters of the first word go upper case. Later words get one
// capital, so "ui_config" with 2 gives "UIConfig". The other letters are lowered, and outer spaces
// and empty pieces vanish. The number must lie between 1 and the length of the first word: "ui"
// allows 2 but not 3. Empty text returns before that limit applies.
TEST_F(StringUtilsTest, UndleLineToPascalName) {
    EXPECT_EQ(StringUtils::UndleLineToPascalName("ui_config", 2), "UIConfig");
    EXPECT_EQ(StringUtils::UndleLineToPascalName("level_integral", 1), "LevelIntegral");
    EXPECT_EQ(StringUtils::UndleLineToPascalName(" LEVEL__a_ ", 1), "LevelA");
    EXPECT_EQ(StringUtils::UndleLineToPascalName("", 1), "");
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(StringUtils::UndleLineToPascalName("ui_x", 2), "UIX");
    EXPECT_THROW(StringUtils::UndleLineToPascalName("ui_x", 0), ArgumentOutOfRangeError);
    EXPECT_THROW(StringUtils::UndleLineToPascalName("ui_x", 3), ArgumentOutOfRangeError);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(StringUtilsTest, RichTextTags) {
    EXPECT_EQ(StringUtils::FormatBlank("x"), "<b>x</b>");
    EXPECT_EQ(StringUtils::FormatItalic("x"), "<i>x</i>");
    EXPECT_EQ(StringUtils::FormatColor("x", "#FF0000"), "<color=#FF0000>x</color>");
    // An empty text, an empty colour or a zero size yields an empty string, not the bare text, so
    // the content disappears along with the tag.
    EXPECT_EQ(StringUtils::FormatColor("", "#FF0000"), "");
    EXPECT_EQ(StringUtils::FormatColor("x", ""), "");
    // A channel of 0.5 is 127.5 on the 255 scale and rounds to 128, hex 80. Alpha is left out of
    // the tag.
    EXPECT_EQ(StringUtils::FormatColor("x", engine::Color(1, 0.5f, 0)), "<color=#FF8000>x</color>");
    EXPECT_EQ(StringUtils::FormatSize("x", 30), "<size=30>x</size>");
    EXPECT_EQ(StringUtils::FormatSize("x", 0), "");
    EXPECT_EQ(StringUtils::FormatImage("coin", 32, 1.5f), "<quad name=coin size=32 width=1.5 />");
    EXPECT_EQ(StringUtils::FormatLink("go", "http://a"), "<a href=http://a>[go]</a>");
}

// The part after "&" is the text, and the comma-separated options before it are each optional. The
// nesting is fixed: colour innermost, then size, with bold outside. A size of 0 removes the whole
// piece, text included, as FormatSize does. A tag without "&" is left as it stands.
TEST_F(StringUtilsTest, UITextToRichTextMarkup) {
    struct Row {
        const char* in;
        const char* out;
    };
    const Row rows[] = {
        {"<c=#FF0000,s=30,b,&Hi>", "<b><size=30><color=#FF0000>Hi</color></size></b>"},
        {"<c=#red,&Hi>", "<color=#red>Hi</color>"},
        {"a <c=#00ff00,&x> b <c=s=0,&gone>!", "a <color=#00ff00>x</color> b !"},
        {"<c=,i,&y>", "<i>y</i>"},
        {"<c=#FFF,&two\nlines>", "<color=#FFF>two\nlines</color>"},
        {"<c=#FF0000,&x><c=#FF0000,&x>", "<color=#FF0000>x</color><color=#FF0000>x</color>"},
        {"plain <c=nothing>", "plain <c=nothing>"},
    };
    for (const Row& r : rows) EXPECT_EQ(StringUtils::UITextToRichText(r.in), r.out) << r.in;
    // Drops only the colour and still converts the other options.
    EXPECT_EQ(StringUtils::ShieldColorChars("<c=#FF0000,s=30,&Hi>"), "<size=30>Hi</size>");
}

TEST_F(StringUtilsTest, ColourHexBothWays) {
    EXPECT_EQ(StringUtils::ColorToHex(engine::Color(1, 0, 0.5f, 1)), "FF0080FF");
    // 127.5 and 382.5 round to even; a channel above 255 keeps all its digits.
    EXPECT_EQ(StringUtils::ColorToHex(engine::Color(0.5f, 1.5f, 0, 0)), "8017E0000");
    // Digits run red, green, blue, alpha and may be of either case: 80 is 128 and cc is 204, each
    // divided by 255.
    engine::Color c = StringUtils::HexToColor("FF8000cc");
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 128.0f / 255);
    EXPECT_FLOAT_EQ(c.a, 204.0f / 255);
    EXPECT_TRUE(Errors().empty());
    // Length is judged separately from content: four or seven characters give a range error, while
    // eight characters with a bad digit or a space among them give a FormatError.
    EXPECT_THROW(StringUtils::HexToColor("FF80"), ArgumentOutOfRangeError);
    EXPECT_THROW(StringUtils::HexToColor("FF8000c"), ArgumentOutOfRangeError);
    EXPECT_THROW(StringUtils::HexToColor("GG0000FF"), FormatError);
    EXPECT_THROW(StringUtils::HexToColor("FF8000 c"), FormatError);
    EXPECT_TRUE(Errors().empty());
}

// Digits are cut off, never rounded: 12345 loses its last four and becomes "1W", and 99999999
// becomes "9999W" and not "1Y". At nine digits, eight are cut and the unit changes to Y. The flag
// keeps a five-digit number whole, so 123456 is shortened but 12345 is not.
TEST_F(StringUtilsTest, ShowMillionUnitsCutsDigits) {
    EXPECT_EQ(StringUtils::ShowMillionUnits(1234, false), "1234");
    EXPECT_EQ(StringUtils::ShowMillionUnits(12345, false), "1W");
    EXPECT_EQ(StringUtils::ShowMillionUnits(12345, true), "12345");
    EXPECT_EQ(StringUtils::ShowMillionUnits(123456, true), "12W");
    EXPECT_EQ(StringUtils::ShowMillionUnits(99999999, false), "9999W");
    EXPECT_EQ(StringUtils::ShowMillionUnits(123456789, false), "1Y");
    EXPECT_EQ(StringUtils::ShowMillionUnits(-1234, false), "-W");  // the sign counts as a unit
}

TEST_F(StringUtilsTest, EmojiAndUtf16Counting) {
    const std::string smile = "\xF0\x9F\x98\x80";
    // The emoji goes, while the other multi-byte character stays, so the filter cannot simply drop
    // non-ASCII text.
    EXPECT_EQ(StringUtils::EmojiShield("a" + smile + "b\xE4\xB8\x80"), "ab\xE4\xB8\x80");
    // The answer is 6 although this text is 5 bytes of UTF-8, so the string's own size cannot
    // stand in for this call.
    EXPECT_EQ(StringUtils::GetEncoderLength("a" + smile), 6);
    EXPECT_EQ(StringUtils::GetEncoderLength(""), 0);
    EXPECT_EQ(StringUtils::KeywordShield("x"), "x");
    // A code is "#" followed by three digits. "#001", "#345" and "#678" count, the last leaving
    // its 9 as plain text, while "#12" is one digit short.
    EXPECT_EQ(StringUtils::GetUIEmojiTextToLinkImageCount("#001hi#12#345#6789"), 3);
    EXPECT_EQ(StringUtils::CalcIndexCount("a.b.c.", u'.', 2), 2);
    EXPECT_EQ(StringUtils::CalcIndexCount(smile + "..", u'.', 2), 2);
}

// Start and length are in UTF-16 units, and a cut that would split a "#" code drops its beginning
// too: four units of "ab#123" are "ab#1", which shrinks to "ab". The same happens to a tail with
// only two digits. A length past the end is clamped, but a start at the end or below zero gives
// empty text and an error.
TEST_F(StringUtilsTest, InterceptionCompleteTextKeepsEmojiCodesWhole) {
    EXPECT_EQ(StringUtils::InterceptionCompleteText("ab#123", 0, 4), "ab");
    EXPECT_EQ(StringUtils::InterceptionCompleteText("abcd#1", 0, 4), "abcd");
    EXPECT_EQ(StringUtils::InterceptionCompleteText("abcdef", 2, 100), "cdef");
    EXPECT_EQ(StringUtils::InterceptionCompleteText("\xE4\xB8\x80\xE4\xBA\x8C#12", 1, 3), "\xE4\xBA\x8C");
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(StringUtils::InterceptionCompleteText("abc", 3, 1), "");
    EXPECT_EQ(StringUtils::InterceptionCompleteText("abc", -1, 1), "");
    EXPECT_EQ(Errors(), (std::vector<std::string>{"startIndex >= faceText.Length", "startIndex >= faceText.Length"}));
}

TEST_F(StringUtilsTest, SmallTextHelpers) {
    // Inner whitespace goes as well as outer, including the three-byte ideographic space. The
    // literal is split before "d" because d is a hex digit and would join the escape.
    EXPECT_EQ(StringUtils::FilterSpaceStr("  a b\t\nc \xE3\x80\x80" "d "), "abcd");
    EXPECT_EQ(StringUtils::TransformString("a&nb&rc"), "a\nb c");
    // Without a separator both split helpers return the whole text, while a trailing separator
    // leaves an empty last piece.
    EXPECT_EQ(StringUtils::GetLastSplitString("a.b.c", '.'), "c");
    EXPECT_EQ(StringUtils::GetLastSplitString("abc.", '.'), "");
    EXPECT_EQ(StringUtils::GetLastSplitString("abc", '.'), "abc");
    EXPECT_EQ(StringUtils::GetSplitStringExceptFirst("a.b.c", '.'), "b.c");
    EXPECT_EQ(StringUtils::GetSplitStringExceptFirst("abc", '.'), "abc");
    EXPECT_EQ(StringUtils::GetSplitStringExceptFirst("", '.'), "");
}

// The text and byte overloads must agree on the same three bytes, and the expected values are the
// well-known digests of "" and "abc".
TEST_F(StringUtilsTest, Md5Hex) {
    EXPECT_EQ(StringUtils::GetMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(StringUtils::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    const std::uint8_t bytes[] = {'a', 'b', 'c'};
    EXPECT_EQ(StringUtils::GetMD5(std::span<const std::uint8_t>(bytes)), "900150983cd24fb0d6963f7d28e17f72");
    const std::uint8_t hash[] = {0x00, 0x0f, 0xa0, 0xff};
    // This call formats without hashing: four bytes become eight lower-case digits, and 0x0f keeps
    // its leading zero.
    EXPECT_EQ(StringUtils::GetMD5FromHash(hash), "000fa0ff");
}

// A part whose text form logs: the log's joins nest on the same thread and must not clobber
// the outer line.
struct ChattyPart {
    std::string ToString() const {
        LogManager::LogInfo("inner");
        return "outer-part";
    }
};

// Converting the middle part starts a second join while the outer one is still being built. If
// both wrote to one unprotected buffer, "before-" would be lost or "inner" would turn up inside
// the error line.
TEST_F(StringUtilsTest, NestedJoinsOnOneThreadStayApart) {
    LogManager::LogError("before-", ChattyPart{}, "-after");
    EXPECT_EQ(ClientLines(log, LogType::Log), std::vector<std::string>{"inner"});
    EXPECT_EQ(Errors(), std::vector<std::string>{"before-outer-part-after"});
}

TEST_F(StringUtilsTest, JoinsFromManyThreadsNeverMix) {
    std::vector<std::thread> threads;
    std::atomic<int> bad{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &bad] {
            for (int i = 0; i < 500; ++i) {
                std::string expected = std::to_string(t) + ":" + std::to_string(i) + ":" + std::to_string(t);
                // Mismatches are counted, not asserted, inside the worker. The expected text comes
                // from std::to_string, so it cannot share a fault with the join being tested.
                if (StringUtils::LinkText(t, ":", i, ":", t) != expected) ++bad;
            }
        });
    }
    // All threads must finish before the counter is read and before it goes out of scope, since
    // each worker holds a reference to it.
    for (auto& th : threads) th.join();
    EXPECT_EQ(bad.load(), 0);
}

class StringUtilsFontTest : public LoaderTest {
protected:
    // The advance of one character, read from the font file itself.
    float Advance(char32_t ch, int size) const {
        // Reads the font directly from the content folder and not through the game's loader, so
        // the expected widths do not depend on the path under test.
        std::ifstream in(std::string(TILEGAME_CONTENT_DIR) + "/Resources/Fonts/DejaVuSans.ttf", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto font = engine::Font::FromOutline("DejaVuSans", engine::Bytes(bytes.begin(), bytes.end()));
        engine::CharacterInfo info;
        // A font that cannot be read and a character it lacks both give 0, so callers must first
        // check that known characters have a width.
        return font && font->GetCharacterInfo(ch, size, info) ? info.advance : 0.0f;
    }
    // Collects every callback in a list, so that a missing or repeated answer shows up as a wrong
    // size. The list is returned straight after the call, so the answer has to arrive before
    // GetStrWight returns.
    std::vector<float> Widths(std::string_view text, const std::string& font, int size) const {
        std::vector<float> widths;
        StringUtils::GetStrWight(text, font, size, [&](float w) { widths.push_back(w); });
        return widths;
    }
};

TEST_F(StringUtilsFontTest, GetStrWightSumsTheAdvancesOfEveryCharacter) {
    CopyContent("Fonts/DejaVuSans.ttf");
    // Guards the table below: if the font could not be read, every expected width would be 0 and
    // could match a measurement that had failed too.
    ASSERT_GT(Advance(U'W', 24), Advance(U'i', 24));
    ASSERT_GT(Advance(U'\U0001F600', 24), 0.0f);  // one character, two UTF-16 units
    struct Row {
        const char* text;
        int size;
        float expected;
    } rows[] = {
        {"", 24, 0.0f},
        {"W", 24, Advance(U'W', 24)},
        {"iW i", 24, 2 * Advance(U'i', 24) + Advance(U'W', 24) + Advance(U' ', 24)},
        {"iW i", 48, 2 * Advance(U'i', 48) + Advance(U'W', 48) + Advance(U' ', 48)},
        // UTF-8 read as characters, not bytes; a character beyond the font adds nothing.
        {"\xC3\xA9\xE4\xB8\xAD", 24, Advance(U'\u00E9', 24) + Advance(U'\u4E2D', 24)},
        {"a\xF0\x9F\x98\x80", 24, Advance(U'a', 24) + Advance(U'\U0001F600', 24)},
    };
    for (const Row& row : rows) {
        auto widths = Widths(row.text, "Fonts/DejaVuSans", row.size);
        ASSERT_EQ(widths.size(), 1u) << row.text;
        EXPECT_FLOAT_EQ(widths[0], row.expected) << row.text << " at " << row.size;
    }
    EXPECT_GT(Widths("iW i", "Fonts/DejaVuSans", 48)[0], Widths("iW i", "Fonts/DejaVuSans", 24)[0]);
}

// Even on failure the callback runs exactly once, so code waiting for a width still gets an
// answer.
TEST_F(StringUtilsFontTest, GetStrWightAnswersZeroOnceWhenTheFontIsMissing) {
    EXPECT_EQ(Widths("Hello", "Fonts/None", 24), std::vector<float>{0.0f});
    EXPECT_TRUE(log.Contains("fail to Load"));
}

namespace {

// The whole part is followed by a space, then tenths and hundredths with their own unit signs.
// Runs of zeros shrink to one zero sign, as in 10005.5. A missing tenth is written as a zero sign
// in 1001.01 but left out of 0.05, where there is no whole part. Without a whole part the space
// goes too, so 0 gives empty text.
TEST_F(StringUtilsTest, ArabNumberToChnWritesMoneyStyleNumeralsWithZerosCollapsedAndTheSignKept) {
    const std::pair<double, const char*> cases[] = {
        {12, "一十二 "},
        {100, "一百 "},
        {10005.5, "一万零五 五角"},
        {1001.01, "一千零一 零一分"},
        {1000000, "一百万 "},
        {100010000, "一亿零一万 "},
        {0.05, "五分"},
        {0, ""},
        {-12, "负一十二 "},
        {-0.5, "负五角"},
    };
    for (const auto& [number, text] : cases) EXPECT_EQ(StringUtils::ArabNumberToChn(number), text) << number;
}

}  // namespace
