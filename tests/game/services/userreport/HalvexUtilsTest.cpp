#include "game/services/userreport/HalvexUtils.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/TestWorld.h"
#include "toolkit/ToolkitSettings.h"

using ThirdInnerSdk::Base::HalvexUtils;

namespace {

class HalvexUtilsTest : public WorldTest {
protected:
    void TearDown() override {
        Halvex::ToolkitSettings::Load(nullptr);
        WorldTest::TearDown();
    }
};

HalvexUtils::Bytes BytesOf(std::string_view s) { return {s.begin(), s.end()}; }

}  // namespace

TEST_F(HalvexUtilsTest, TextAndByteFormsUnderTheShippedSettings) {
    // Made with `openssl enc -aes-128-cbc -base64`, key = MD5 of the key text.
    const std::string cipher = "lZlJf2laJ6WUrpzRp++AsVQBKO+WWScy9LP/TIZ2R2o=";
    EXPECT_EQ(HalvexUtils::encryptWithAES("0123456789abcdef"), cipher);
    EXPECT_EQ(HalvexUtils::decryptWithAES(cipher), std::optional<std::string>("0123456789abcdef"));

    // Byte sizes: a 15-byte input fills one block, 16 bytes take a second one for the padding.
    struct Case {
        std::size_t plain, cipher;
    };
    for (Case c : {Case{0, 16}, Case{15, 16}, Case{16, 32}, Case{100, 112}}) {
        HalvexUtils::Bytes plain(c.plain, 0x5a);
        auto enciphered = HalvexUtils::getAnotherByte(plain);
        ASSERT_TRUE(enciphered);
        EXPECT_EQ(enciphered->size(), c.cipher) << c.plain;
        EXPECT_EQ(HalvexUtils::findAnotherByte(*enciphered), plain);
    }
    // The empty text stays empty (no padding block), with a warning.
    EXPECT_EQ(HalvexUtils::encryptWithAES(""), "");
    EXPECT_EQ(HalvexUtils::decryptWithAES(""), std::optional<std::string>(""));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
    EXPECT_FALSE(HalvexUtils::MD5Byte(""));
    EXPECT_EQ(HalvexUtils::MD5Byte("Qm8!Tz2@bvnw57")->size(), 16u);
}

TEST_F(HalvexUtilsTest, FailuresAnswerNothing) {
    auto good = *HalvexUtils::getAnotherByte(BytesOf("level text"));
    auto cut = good;
    cut.pop_back();
    auto flipped = good;
    flipped.back() ^= 0x01;  // the padding no longer reads
    auto key = *HalvexUtils::MD5Byte("other");
    EXPECT_FALSE(HalvexUtils::findAnotherByte(cut));
    EXPECT_FALSE(HalvexUtils::findAnotherByte(flipped));
    EXPECT_FALSE(HalvexUtils::findAnotherByte({}));
    EXPECT_FALSE(HalvexUtils::findTheContent(good, key, HalvexUtils::Bytes(15, 0)));  // an IV of 15 bytes
    EXPECT_FALSE(HalvexUtils::getTheContent(good, HalvexUtils::Bytes(3, 0), HalvexUtils::IV()));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);  // the byte forms leave reporting to the caller

    // The text form logs and answers nothing, the message is not passed off as plain text.
    EXPECT_FALSE(HalvexUtils::decryptWithAES("not base64 at all!"));
    EXPECT_FALSE(HalvexUtils::decryptWithAES("QUJD"));  // Base64, but not whole blocks
    EXPECT_EQ(log.Count(engine::LogType::Error, "decryptWithAES"), 2);
}

TEST_F(HalvexUtilsTest, TheKeyAndIvAreSettingsAndNeverLogged) {
    std::map<std::string, std::string> env = {{"HALVEX_AES_KEY", "ci-key"}, {"HALVEX_AES_IV", "00112233445566778899aabbccddeeff"}};
    Halvex::ToolkitSettings::Load([&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(HalvexUtils::KEY(), "ci-key");
    EXPECT_EQ(HalvexUtils::encryptWithAES("hello tiles"), "dhzn44GHwDPvKAZPGJOxKw==");
    EXPECT_FALSE(HalvexUtils::decryptWithAES("lZlJf2laJ6WUrpzRp++AsVQBKO+WWScy9LP/TIZ2R2o="));
    for (const std::string& line : log.Messages()) {
        EXPECT_EQ(line.find("ci-key"), std::string::npos) << line;
        EXPECT_EQ(line.find("Qm8"), std::string::npos) << line;
    }
}
