/*
 * Covers the toolkit's text helpers: UUIDs, tag stripping, random texts and compression. Random
 * output can't be compared with fixed values, so its length and character set are checked instead.
 * ZipUtils turns text into Base64 of a GZip stream and back, and is tested by round trips and by
 * damaged input.
 */
#include "toolkit/StringUtils.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/TestWorld.h"
#include "toolkit/RandomStringBuilderUtil.h"
#include "toolkit/ZipUtils.h"

using Halvex::StringUtils;

namespace {

TEST(ToolkitStringUtilsTest, UuidForm) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string id = StringUtils::GetUUID();
        ASSERT_EQ(id.size(), 36u);
        // The dashes split the id into groups of 8, 4, 4, 4 and 12 digits.
        for (std::size_t p : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[p], '-');
        // Version 4 marks a random UUID; the digit at 19 holds the variant, whose top bits 10
        // allow only 8, 9, a or b.
        EXPECT_EQ(id[14], '4');
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos);
        for (char c : id) EXPECT_TRUE(c == '-' || std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'));
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 50u);
}

TEST(ToolkitStringUtilsTest, TextTests) {
    const struct {
        const char* text;
        bool json;
    } cases[] = {{"{}", true}, {" \r\n[1,2]\n", true}, {"{\"a\":1", false}, {"", false}, {"{]", false}, {"\t{}", false}};
    for (const auto& c : cases) EXPECT_EQ(StringUtils::IsJson(c.text), c.json) << c.text;

    // A tag needs something between its brackets, so "<>" stays.
    EXPECT_EQ(StringUtils::RemoveHtmlFlag("<b>bold</b> and <color=#fff>white</color> <>x"), "bold and white <>x");
    EXPECT_EQ(StringUtils::GetHemlFlagStr("xx<a>link</a>yy", "<a>", "</a>"), "<a>link</a>");
    EXPECT_EQ(StringUtils::GetHemlFlagStr("xx<a>link", "<a>", "</a>"), "");
    // Both marks are present, but the end comes before the start, which counts as no match.
    EXPECT_EQ(StringUtils::GetHemlFlagStr("</a>x<a>", "<a>", "</a>"), "");
}

TEST(ToolkitStringUtilsTest, RandomTexts) {
    std::string mixed = Halvex::RandomStringBuilderUtil::Create(64);
    ASSERT_EQ(mixed.size(), 64u);
    for (char c : mixed) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    std::string digits = Halvex::RandomStringBuilderUtil::CreateNum(16);
    ASSERT_EQ(digits.size(), 16u);
    for (char c : digits) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << c;
    EXPECT_EQ(Halvex::RandomStringBuilderUtil::Create(0), "");
}

TEST(ZipUtilsTest, RoundTripAndErrors) {
    // The explicit length carries the last text past its embedded zero byte, where a plain C
    // string would stop.
    for (std::string text : {std::string("a"), std::string(10000, 'z'), std::string("mixed \xE7\x89\x8C text\n\0end", 18)})
        EXPECT_EQ(Halvex::ZipUtils::ungzip(Halvex::ZipUtils::gzip(text)), text);
    EXPECT_EQ(Halvex::ZipUtils::gzip(""), "");
    EXPECT_EQ(Halvex::ZipUtils::ungzip(""), "");
    // A GZip stream starts with its magic bytes 1f 8b.
    EXPECT_EQ(Halvex::ZipUtils::gzip("x").substr(0, 2), "H4");
    EXPECT_THROW(Halvex::ZipUtils::ungzip("!!!"), std::runtime_error);
    // Well-formed Base64, but it doesn't begin with H4, so its content is no GZip stream.
    EXPECT_THROW(Halvex::ZipUtils::ungzip("aGVsbG8="), std::runtime_error);
    std::string cut = Halvex::ZipUtils::gzip(std::string(5000, 'q'));
    // Half the length is rounded down to a multiple of 4, for example 60 to 30 to 28. The rest is
    // still whole Base64 groups, so the error comes from the cut stream and not from the decoding.
    EXPECT_THROW(Halvex::ZipUtils::ungzip(cut.substr(0, cut.size() / 2 / 4 * 4)), std::runtime_error);
}

}  // namespace
