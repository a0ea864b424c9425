/*
 * Checks DES encryption in CBC mode, with base64 text on the encrypted side, against answers from
 * an outside tool. The plain calls throw on bad input, while the Try forms turn the same failures
 * into an empty optional.
 */
#include "toolkit/DESUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>

using Halvex::DESUtil;

namespace {

const std::vector<std::uint8_t> kKey = {'1', '2', '3', '4', '5', '6', '7', '8'};
const std::vector<std::uint8_t> kIv = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};

TEST(DESUtilTest, MatchesKnownAnswersBothWays) {
    // From `openssl enc -des-cbc -provider legacy -provider default -base64`.
    const std::pair<const char*, const char*> vectors[] = {
        {"Mahjong \xE9\xBA\xBB\xE9\x9B\x80!", "91chCkVIpYFODGr1CghhdA=="},
        {"", "WCm8Y3ZhCYk="},  // padding only
    };
    // The first text is 15 bytes, so one byte of padding completes two 8-byte blocks. An empty
    // text still produces a whole block.
    for (auto [plain, cipher] : vectors) {
        EXPECT_EQ(DESUtil::DESEncrypt(plain, kKey, kIv), cipher);
        EXPECT_EQ(DESUtil::DESDecrypt(cipher, kKey, kIv), plain);
    }
}

TEST(DESUtilTest, BadInputRaisesAndTheTryFormsAnswerNothing) {
    // DES ignores the lowest bit of each key byte, so the changed last character must differ in a
    // higher bit, as it does here.
    const std::vector<std::uint8_t> otherKey = {'1', '2', '3', '4', '5', '6', '7', '0'};
    const std::vector<std::uint8_t> shortKey = {'1', '2', '3'};
    EXPECT_THROW(DESUtil::DESDecrypt("91chCkVIpYFODGr1CghhdA==", otherKey, kIv), std::runtime_error);
    EXPECT_THROW(DESUtil::DESDecrypt("not base64", kKey, kIv), std::runtime_error);
    // Valid base64, but its three bytes are no whole cipher block.
    EXPECT_THROW(DESUtil::DESDecrypt("AAAA", kKey, kIv), std::runtime_error);
    EXPECT_THROW(DESUtil::DESEncrypt("x", shortKey, kIv), std::invalid_argument);
    EXPECT_THROW(DESUtil::DESEncrypt("x", kKey, shortKey), std::invalid_argument);
    EXPECT_EQ(DESUtil::TryDESDecrypt("91chCkVIpYFODGr1CghhdA==", otherKey, kIv), std::nullopt);
    EXPECT_EQ(DESUtil::TryDESEncrypt("x", shortKey, kIv), std::nullopt);
    // An empty plaintext is a success and must stay distinct from nullopt.
    EXPECT_EQ(DESUtil::TryDESDecrypt("WCm8Y3ZhCYk=", kKey, kIv), std::optional<std::string>(""));
}

}  // namespace
