/*
 * Checks the digest forms of MD5Util against known values: lower-case hex from GetMD5Hash,
 * optional upper-case hex from MD5Encrypt and raw bytes from MD5Byte. Empty input gives a digest
 * in the first form but no value in the other two.
 */
#include "toolkit/MD5Util.h"

#include <gtest/gtest.h>

using Halvex::MD5Util;
using Halvex::TextEncoding;

namespace {

TEST(MD5UtilTest, DigestForms) {
    EXPECT_EQ(MD5Util::GetMD5Hash("hello"), "5d41402abc4b2a76b9719d911017c592");
    EXPECT_EQ(MD5Util::GetMD5Hash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MD5Util::MD5Encrypt("hello"), std::optional<std::string>("5D41402ABC4B2A76B9719D911017C592"));
    // Length 16 keeps the first 16 digits, not the middle ones.
    EXPECT_EQ(MD5Util::MD5Encrypt("hello", 16), std::optional<std::string>("5D41402ABC4B2A76"));
    // Of the lengths tried only 16 shortens the text; 8 gives the full 32 digits.
    EXPECT_EQ(MD5Util::MD5Encrypt("hello", 8), std::optional<std::string>("5D41402ABC4B2A76B9719D911017C592"));
    EXPECT_EQ(MD5Util::MD5Encrypt(""), std::nullopt);
    EXPECT_EQ(MD5Util::MD5Encrypt("", 16), std::nullopt);
    EXPECT_EQ(MD5Util::MD5Byte("", TextEncoding::UTF8), std::nullopt);
}

TEST(MD5UtilTest, EncodingChoosesTheBytes) {
    const char* tiles = "\xE9\xBA\xBB\xE5\xB0\x86";
    EXPECT_EQ(MD5Util::MD5Encrypt(tiles, TextEncoding::UTF8), std::optional<std::string>("697B38158AFA896B48D8B605112771F6"));
    // The same text gives another digest here, because it is converted to the chosen encoding
    // before hashing.
    EXPECT_EQ(MD5Util::MD5Encrypt(tiles, TextEncoding::Unicode), std::optional<std::string>("EB154E0F0F1FB8FE6AE8A79D69880434"));
    auto bytes = MD5Util::MD5Byte("hello", TextEncoding::ASCII);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 16u);
    // First and last byte match the ends of the hex form of "hello", 5d...92.
    EXPECT_EQ((*bytes)[0], 0x5d);
    EXPECT_EQ((*bytes)[15], 0x92);
}

}  // namespace
