/*
 * Drives the composite formatter with tables of format string, arguments and expected text,
 * following the .NET conventions for format items. ExpectRows runs the valid tables, which are
 * split by kind of argument: general items and text, integers, floating values and enums.
 * Optionals go through the variadic form of Format instead. The last test covers malformed input:
 * FormatError has to reach the caller, the output string has to stay as it was, and no error may
 * be logged.
 */
#include "game/core/CompositeFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "tests/game/core/ClientLogLines.h"
#include "tests/support/TestWorld.h"

namespace {

// Wind is negative so that the enum rows also cover a value below zero, both by name and in
// hexadecimal.
enum class Suit { Dot = 0, Bamboo = 1, Character = 2, Wind = -1 };
GAME_ENUM(Suit, Dot, Bamboo, Character, Wind)
enum class Loose { A = 3 };

class CompositeFormatTest : public WorldTest {};

struct Row {
    std::string format;
    std::vector<FormatArg> args;
    std::string expected;
};

// The format string is added to a failure, since the line number alone would not tell which row of
// a table broke.
void ExpectRows(const std::vector<Row>& rows) {
    for (const Row& r : rows) EXPECT_EQ(CompositeFormat::Format(r.format, r.args), r.expected) << r.format;
}

TEST_F(CompositeFormatTest, ItemsAlignmentAndBraces) {
    ExpectRows({
        {"{0}-{1}", {1, 2}, "1-2"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{{0}} {0}", {7}, "{0} 7"},
        {"}}{{", {}, "}{"},
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"[{0,2}]", {12345}, "[12345]"},
        {"[{0,4}]", {"\xE4\xB8\x80\xE4\xBA\x8C"}, "[  \xE4\xB8\x80\xE4\xBA\x8C]"},  // pads in UTF-16 units
        {"[{0 , 3 :D2}]", {5}, "[ 05]"},
        {"{0}", {true}, "True"},
        {"{0}", {nullptr}, ""},
        {"{0:D5}", {"text ignores formats"}, "text ignores formats"},
        {"no items", {1}, "no items"},
    });
}

// Hexadecimal takes its width from the argument's type: -1 gives eight digits as an int but
// sixteen as a 64-bit value. A comma after the last digit placeholder divides by a thousand, so
// 1234567 rounds to 1235. Placeholders fill from the right and surplus digits go in front, so
// 123456 under 00-00 becomes 1234-56.
TEST_F(CompositeFormatTest, IntegerFormats) {
    ExpectRows({
        {"{0}", {30}, "30"},
        {"{0}", {0}, "0"},
        {"{0}", {-1000000}, "-1000000"},
        {"{0:D2}", {5}, "05"},
        {"{0:D2}", {-5}, "-05"},
        {"{0:D2}", {123}, "123"},
        {"{0:d}", {std::int64_t{-9223372036854775807 - 1}}, "-9223372036854775808"},
        {"{0:X2}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
        {"{0:X}", {-1}, "FFFFFFFF"},
        {"{0:X}", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
        {"{0:X2}", {std::uint8_t{10}}, "0A"},
        {"{0:X}", {std::int16_t{-2}}, "FFFE"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N}", {-1234}, "-1,234.00"},
        {"{0:F1}", {3}, "3.0"},
        {"{0:000}", {7}, "007"},
        {"{0:#,##0}", {1234567}, "1,234,567"},
        {"{0:0,}", {1234567}, "1235"},
        {"{0:00-00}", {1234}, "12-34"},
        {"{0:00-00}", {123456}, "1234-56"},
        {"{0:#}", {0}, ""},
        {"{0:'only'}", {5}, "only"},
        {"{0:.00}", {1.5}, "1.50"},
        {"{0:#,##0.00}", {-1234}, "-1,234.00"},
        {"{0:\\#0}", {5}, "#5"},
        {"{0:P0}", {1}, "100 %"},
        {"{0:E2}", {12345}, "1.23E+004"},
        {"{0:G}", {std::uint64_t{18446744073709551615ull}}, "18446744073709551615"},
        {"{0:G3}", {123456}, "1.23E+05"},
    });
}

// With no format the shortest digits that read back as the same value are written: 0.1f gives 0.1,
// while 0.1 + 0.2 as a double needs seventeen digits. Fixed formats round those decimal digits
// half away from zero, so 0.125 gives 0.13, and a result that rounds to zero loses its minus sign.
// Semicolons separate positive, negative and zero sections; -1.25 takes the second and shows as
// (1.3) without a sign of its own.
TEST_F(CompositeFormatTest, FloatingFormats) {
    ExpectRows({
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {1.0f / 3.0f}, "0.33333334"},
        {"{0}", {0.1 + 0.2}, "0.30000000000000004"},
        {"{0}", {-0.0f}, "0"},
        {"{0}", {1e9f}, "1E+09"},
        {"{0}", {123456789.0f}, "123456790"},
        {"{0}", {1e15}, "1E+15"},
        {"{0}", {1e14}, "100000000000000"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {0.00001f}, "1E-05"},
        {"{0}", {1.5e-7}, "1.5E-07"},
        {"{0}", {std::numeric_limits<double>::infinity()}, "Infinity"},
        {"{0}", {std::numeric_limits<float>::quiet_NaN()}, "NaN"},
        {"{0:F2}", {2.675f}, "2.68"},  // its shortest digits are 2.675: half away from zero
        {"{0:F2}", {-0.001}, "0.00"},
        {"{0:F0}", {2.5}, "3"},
        {"{0:f1}", {99.96}, "100.0"},
        {"{0:F5}", {0.5f}, "0.50000"},
        {"{0:N2}", {1234567.891}, "1,234,567.89"},
        {"{0:#0.00}", {1.5f}, "1.50"},
        {"{0:#0.00}", {0.125}, "0.13"},
        {"{0:#0.00}", {-12.3456}, "-12.35"},
        {"{0:0.000}", {2.0f}, "2.000"},
        {"{0:0.##}", {2.0}, "2"},
        {"{0:0.##}", {0.5}, "0.5"},
        {"{0:#.##}", {0.5}, ".5"},
        {"{0:0.#;(0.#);zero}", {-1.25}, "(1.3)"},
        {"{0:0.#;(0.#);zero}", {0.0}, "zero"},
        {"{0:0%}", {0.256}, "26%"},
        {"{0:'n='0.0}", {3.14159}, "n=3.1"},
        {"{0:E3}", {-0.000123456}, "-1.235E-004"},
        {"{0:R}", {0.1f}, "0.1"},
        {"{0:P1}", {0.1234f}, "12.3 %"},
    });
}

// Names are known only for enums listed with GAME_ENUM. Loose is not listed, and 9 matches no
// member of Suit, so both fall back to the number.
TEST_F(CompositeFormatTest, EnumsWriteTheirMemberNames) {
    ExpectRows({
        {"{0}", {Suit::Bamboo}, "Bamboo"},
        {"{0}", {Suit::Wind}, "Wind"},
        {"{0:D}", {Suit::Character}, "2"},
        {"{0:X}", {Suit::Wind}, "FFFFFFFF"},
        {"{0}", {static_cast<Suit>(9)}, "9"},
        {"{0}", {Loose::A}, "3"},
    });
}

TEST_F(CompositeFormatTest, OptionalsAndTextFormsFillItems) {
    std::optional<int> some = 4, none;
    EXPECT_EQ(CompositeFormat::Format("{0}|{1}", some, none), "4|");
}

TEST_F(CompositeFormatTest, BadFormatsThrowToTheCallerWithoutALogLine) {
    struct Bad {
        std::string format;
        std::vector<FormatArg> args;
        const char* reason;
    };
    // An index too large for an integer counts as a malformed string, while a readable index past
    // the arguments, such as {1} with one argument, has its own message. D and X refuse floating
    // values even though they are valid for integers.
    const Bad rows[] = {
        {"{0", {1}, "Input string was not in a correct format."},
        {"a}b", {1}, "Input string was not in a correct format."},
        {"{x}", {1}, "Input string was not in a correct format."},
        {"{}", {1}, "Input string was not in a correct format."},
        {"{0,}", {1}, "Input string was not in a correct format."},
        {"{0:{1}}", {1, 2}, "Input string was not in a correct format."},
        {"{99999999999}", {1}, "Input string was not in a correct format."},
        {"{1}", {1}, "Index (zero based) must be greater than or equal to zero and less than the size of the argument list."},
        {"{0:D2}", {1.5}, "Format specifier was invalid."},
        {"{0:X}", {1.5f}, "Format specifier was invalid."},
        {"{0:Z}", {1}, "Format specifier was invalid."},
        {"{0:Q}", {Suit::Dot}, "Format specifier was invalid."},
    };
    for (const Bad& r : rows) {
        try {
            CompositeFormat::Format(r.format, r.args);
            ADD_FAILURE() << "no error for " << r.format;
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()), std::string(r.reason) + " Format: " + r.format);
        }
    }
    std::string out = "kept";
    // The first item is valid and only the trailing brace fails, so this shows that text already
    // formatted is not left in the output.
    EXPECT_THROW(CompositeFormat::AppendFormat(out, "{0} {", std::vector<FormatArg>{1}), FormatError);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
