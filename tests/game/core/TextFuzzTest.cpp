// Every parser and the formatter over many random byte strings (fixed seed): nothing may
// crash, read out of range (the sanitizers watch) or throw anything but the game's own errors
// where an operation fails to its caller.
#include <gtest/gtest.h>

#include <charconv>
#include <random>

#include "game/core/CompositeFormat.h"
#include "game/core/Errors.h"
#include "game/core/MathUtils.h"
#include "game/core/StringUtils.h"
#include "game/core/Utf16.h"
#include "game/core/Version.h"
#include "game/frame/log/LogManager.h"
#include "tests/support/TestWorld.h"

namespace {

class TextFuzzTest : public WorldTest {
protected:
    // Each test gets a fresh fixture and so restarts this sequence, which means a failure repeats
    // whether the test runs alone or with the others.
    std::mt19937 rng{20261226};

    // Bytes drawn mostly from the characters the parsers and the formatter care about.
    std::string RandomText(std::size_t maxLength) {
        static const std::string interesting = "0123456789-.,:;{}#<>&=cbis%'\"\\ _|nrX0DFNEGP";
        std::uniform_int_distribution<std::size_t> len(0, maxLength);
        std::uniform_int_distribution<int> pick(0, 9), any(0, 255);
        std::uniform_int_distribution<std::size_t> from(0, interesting.size() - 1);
        std::string s(len(rng), ' ');
        // About seven characters in ten come from the list, which gets past the first checks. The
        // rest are arbitrary bytes, including zero bytes and broken UTF-8.
        for (char& c : s) c = pick(rng) < 7 ? interesting[from(rng)] : static_cast<char>(any(rng));
        return s;
    }
    int RandomInt(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // Runs an operation that may fail to its caller: only as ArgumentError or FormatError.
    template <class F>
    static void OursOnly(F&& f) {
        // Any other exception type leaves this function and fails the surrounding EXPECT_NO_THROW.
        // ArgumentOutOfRangeError passes only because a handler for a base class also catches
        // derived types.
        try {
            f();
        } catch (const ArgumentError&) {
        } catch (const FormatError&) {
        }
    }
};

// Registered so that ToEnum and the formatter have names to look up. The negative member serves as
// the fallback in the parser test.
enum class Probe { Zero = 0, One = 1, Minus = -1 };
GAME_ENUM(Probe, Zero, One, Minus)

TEST_F(TextFuzzTest, ParsersSurviveRandomBytes) {
    for (int round = 0; round < 4000; ++round) {
        std::string s = RandomText(40);
        std::int32_t v = 0;
        // Results are ignored, since only survival counts here. Indices and lengths run from below
        // zero to 45, past the 40-byte limit of the text, so both ends of every range are
        // overstepped. Calls outside OursOnly may not throw at all.
        EXPECT_NO_THROW({
            StringUtils::ToInt(s);
            StringUtils::TryToInt(s, v);
            StringUtils::ToUInt(s);
            StringUtils::ToLong(s);
            StringUtils::ToULong(s);
            StringUtils::ToFloat(s);
            StringUtils::ToBool(s);
            StringUtils::ToIntArray(s, s.substr(0, static_cast<std::size_t>(RandomInt(0, 2))));
            StringUtils::ToIntArray(s, "|");
            StringUtils::ToVector3(s);
            StringUtils::ToEnum(s, Probe::Minus);
            StringUtils::IsNumeric(s);
            StringUtils::ToLimitedPrecisionDecimalString(s, round % 2 == 0);
            OursOnly([&] { StringUtils::HexToColor(s); });
            StringUtils::UITextToRichText(s);
            StringUtils::ShieldColorChars(s);
            StringUtils::EmojiShield(s);
            StringUtils::FilterSpaceStr(s);
            StringUtils::TransformString(s);
            StringUtils::GetUIEmojiTextToLinkImageCount(s);
            StringUtils::InterceptionCompleteText(s, RandomInt(-2, 45), RandomInt(-2, 45));
            OursOnly([&] { StringUtils::Replace(s, s.substr(0, 1), "x", RandomInt(-2, 45), RandomInt(-2, 45)); });
            OursOnly([&] { StringUtils::UndleLineToPascalName(s, RandomInt(-1, 5)); });
            StringUtils::CalcIndexCount(s, u'.', RandomInt(-2, 45));
            StringUtils::GetEncoderLength(s);
            OursOnly([&] { MathUtils::StringToFloat(s); });
            Version::GetVersionNum(s);
            Utf16::Substring(s, static_cast<std::size_t>(RandomInt(0, 45)), static_cast<std::size_t>(RandomInt(0, 45)));
        });
        // Bad input logs in many of these calls, so the captured log is emptied now and then to
        // keep it from growing through all 4000 rounds.
        if (round % 200 == 0) log.Clear();
    }
}

TEST_F(TextFuzzTest, FormatterSurvivesRandomFormats) {
    // Mixes signed, double, float, text, enum and the largest unsigned 64-bit value, so a random
    // hole can meet each kind of argument.
    const std::vector<FormatArg> args{-7, 3.25, 0.1f, "text", Probe::One, std::uint64_t{18446744073709551615ull}};
    for (int round = 0; round < 4000; ++round) {
        std::string format = RandomText(30);
        std::string part = RandomText(8);
        EXPECT_NO_THROW({
            OursOnly([&] { CompositeFormat::Format(format, args); });
            OursOnly([&] { StringUtils::FormatUIString(format, args); });
            OursOnly([&] { LogManager::LogWarningFormat(format, 1, "a"); });
            for (const FormatArg& a : args) CompositeFormat::FormatValue(a, part);
        });
        if (round % 200 == 0) log.Clear();
    }
}

// Complements the random-byte tests: on valid numbers the results must be exact. The first range
// stays within nine digits and so fits 32 bits without wrapping, while the second spans nearly all
// 64-bit values.
TEST_F(TextFuzzTest, ParsersAgreeWithTheStandardReadOnWellFormedCells) {
    for (int round = 0; round < 2000; ++round) {
        std::string digits = std::to_string(std::uniform_int_distribution<std::int64_t>(-999999999, 999999999)(rng));
        std::int32_t expected = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), expected);
        EXPECT_EQ(StringUtils::ToInt(digits), expected) << digits;
        std::int64_t wide = std::uniform_int_distribution<std::int64_t>(INT64_MIN + 1, INT64_MAX)(rng);
        EXPECT_EQ(StringUtils::ToLong(std::to_string(wide)), wide);
        EXPECT_EQ(CompositeFormat::Format("{0}", wide), std::to_string(wide));
    }
    // Well-formed numbers, negative ones included, must not leave a single log entry.
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
