/*
 * Checks that text stored as UTF-8 is measured, cut and searched in UTF-16 units, so a character
 * above U+FFFF counts as two. Malformed input and split pairs must turn into U+FFFD, so results
 * are always valid UTF-8.
 */
#include "game/core/Utf16.h"

#include <gtest/gtest.h>

namespace {

const std::string kSmile = "\xF0\x9F\x98\x80";  // U+1F600, two units
const std::string kOne = "\xE4\xB8\x80";       // U+4E00, one unit

TEST(Utf16Test, CountsUnitsNotBytes) {
    EXPECT_EQ(Utf16::Length(""), 0u);
    EXPECT_EQ(Utf16::Length("abc"), 3u);
    EXPECT_EQ(Utf16::Length(kOne + "a"), 2u);
    EXPECT_EQ(Utf16::Length(kSmile), 2u);
    EXPECT_EQ(Utf16::Length("\xC3\xA9"), 1u);
}

TEST(Utf16Test, SubstringAndIndexInUnits) {
    EXPECT_EQ(Utf16::Substring(kOne + "ab" + kSmile + "c", 1, 2), "ab");
    // The units are: kOne 0, a 1, b 2, the smile 3 and 4, c 5.
    EXPECT_EQ(Utf16::Substring(kOne + "ab" + kSmile + "c", 3, 2), kSmile);
    EXPECT_EQ(Utf16::Substring("abc", 1), "bc");
    // A start beyond the end gives an empty string, and a length that is too long is cut to what
    // is left.
    EXPECT_EQ(Utf16::Substring("abc", 5, 2), "");
    EXPECT_EQ(Utf16::Substring("abc", 2, 100), "c");
    EXPECT_EQ(Utf16::IndexOf(kSmile + "x" + kSmile + "x", "x"), 2u);
    EXPECT_EQ(Utf16::IndexOf(kSmile + "x" + kSmile + "x", "x", 3), 5u);
    EXPECT_EQ(Utf16::IndexOf("abc", "z"), std::u16string::npos);
}

TEST(Utf16Test, CuttingAPairInTwoGivesAReplacementNotBrokenBytes) {
    EXPECT_EQ(Utf16::Substring(kSmile, 0, 1), "\xEF\xBF\xBD");
    // The literal is split so that the a is not read as another hex digit of the escape.
    EXPECT_EQ(Utf16::Substring(kSmile + "a", 1), "\xEF\xBF\xBD" "a");
}

TEST(Utf16Test, InvalidBytesReadAsOneReplacementEach) {
    // A stray continuation byte, a cut-off sequence, an overlong form, an encoded surrogate.
    EXPECT_EQ(Utf16::Length("\x80"), 1u);
    // One unit for the a and one for each of the two stranded bytes.
    EXPECT_EQ(Utf16::Length("a\xE4\xB8"), 3u);
    EXPECT_EQ(Utf16::Length("\xC0\xAF"), 2u);
    EXPECT_EQ(Utf16::ToUtf8(Utf16::FromUtf8("\xED\xA0\x80")), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf16Test, RemoveSurrogatesDropsEverythingAboveTheBasicPlane) {
    EXPECT_EQ(Utf16::RemoveSurrogates("a" + kSmile + kOne + kSmile), "a" + kOne);
    EXPECT_EQ(Utf16::RemoveSurrogates(""), "");
}

TEST(Utf16Test, RoundTrip) {
    std::string text = "x" + kOne + kSmile + "\xC3\xA9";
    EXPECT_EQ(Utf16::ToUtf8(Utf16::FromUtf8(text)), text);
    EXPECT_EQ(Utf16::FromUtf8(kSmile), (std::u16string{0xD83D, 0xDE00}));
}

}  // namespace
