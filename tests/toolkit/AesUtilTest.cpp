/*
 * Checks the AES text functions against fixed cipher texts, then their behaviour on input they
 * cannot handle, and last the settings that replace the default key and IV. The table of vectors
 * serves most of the tests: it gives the expected output, a valid message to spoil, and the proof
 * that the defaults are back. The plain functions and their Try forms are checked side by side
 * because they report failure differently.
 */
#include "toolkit/AesUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "engine/Log.h"
#include "toolkit/ToolkitSettings.h"

using Halvex::AesUtil;

namespace {

// Cipher texts made with `openssl enc -aes-128-cbc -base64`, key = MD5 of the key text.
struct Vector {
    const char* plain;
    // With no value the built-in key or IV is used, which is not the same as an empty key text.
    std::optional<std::string> key, iv;
    const char* cipher;
};

// Other tests pick entries 0 and 1 by index and count on them using the defaults, so new vectors
// belong at the end.
const Vector kVectors[] = {
    {"{\"level\":12,\"name\":\"\xE9\xBA\xBB\xE5\xB0\x86\"}", std::nullopt, std::nullopt,
     "nvoiA5K+6u5qvcoX70NfdCDcdJYC5t7fDhiYa4UkX54="},
    // A whole block of text gets a whole block of padding.
    {"0123456789abcdef", std::nullopt, std::nullopt, "lZlJf2laJ6WUrpzRp++AsVQBKO+WWScy9LP/TIZ2R2o="},
    {"hello tiles", std::string("other-key"), std::string("fedcba9876543210"), "QNJcxajdei3GudH7AKP63w=="},
};

TEST(AesUtilTest, MatchesKnownAnswersBothWays) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.plain);
        EXPECT_EQ(AesUtil::encryptWithAES(v.plain, v.key, v.iv), v.cipher);
        EXPECT_EQ(AesUtil::decryptWithAES(v.cipher, v.key, v.iv), v.plain);
        EXPECT_EQ(AesUtil::TryDecryptWithAES(v.cipher, v.key, v.iv), std::optional<std::string>(v.plain));
    }
    // The ready-key transform takes the digest itself.
    std::vector<std::uint8_t> key = {0x0b, 0xc3, 0xef, 0xfc, 0xf4, 0xdc, 0x2a, 0xe9,
                                     0x15, 0xe5, 0x31, 0x25, 0xfc, 0x1a, 0xc6, 0xb2};
    // Must equal the vector made with the default key text: hashing the key is the only step that
    // separates the two ways in.
    EXPECT_EQ(AesUtil::AESEncrypt("0123456789abcdef", key, AesUtil::IV()), kVectors[1].cipher);
    EXPECT_EQ(AesUtil::AESDecrypt(kVectors[1].cipher, key, AesUtil::IV()), "0123456789abcdef");
}

// Empty text is a case of its own: padding alone would otherwise turn it into a 16-byte block. The
// Try form gives a present but empty string, not the nullopt that means failure.
TEST(AesUtilTest, EmptyTextStaysEmpty) {
    EXPECT_EQ(AesUtil::encryptWithAES(""), "");
    EXPECT_EQ(AesUtil::decryptWithAES(""), "");
    EXPECT_EQ(AesUtil::TryDecryptWithAES(""), std::optional<std::string>(""));
}

// On failure decryptWithAES hands back its input, so its result alone does not show whether
// anything was deciphered. TryDecryptWithAES gives nullopt for the same messages.
TEST(AesUtilTest, WhatCannotBeDecipheredComesBackUnchanged) {
    const std::string good = kVectors[0].cipher;
    struct Case {
        std::string message;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"not base64!", std::nullopt},
        {"AAAA", std::nullopt},                                          // three bytes: no whole block
        {good, std::string("wrong")},                                    // bad padding under another key
        {"nvoiA5K+6u5qvcoX70NfdCDcdJYC5t7fDhiYa4UkX5Q=", std::nullopt},  // damaged last block
        {good, std::string("")},                                         // an empty key text has no key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(AesUtil::decryptWithAES(c.message, c.key), c.message);
        EXPECT_EQ(AesUtil::TryDecryptWithAES(c.message, c.key), std::nullopt);
    }
}

TEST(AesUtilTest, EncryptingWithoutAKeyRaises) {
    EXPECT_THROW(AesUtil::encryptWithAES("x", std::string("")), std::invalid_argument);
    // The default key is fine here; the five-character IV is what raises, as CBC needs one of 16
    // bytes.
    EXPECT_THROW(AesUtil::encryptWithAES("x", std::nullopt, std::string("short")), std::invalid_argument);
    EXPECT_EQ(AesUtil::TryEncryptWithAES("x", std::string("")), std::nullopt);
    EXPECT_EQ(AesUtil::TryEncryptWithAES("hello tiles", std::string("other-key"), std::string("fedcba9876543210")),
              std::optional<std::string>("QNJcxajdei3GudH7AKP63w=="));
}

TEST(AesUtilTest, SettingsOverrideTheDefaultsWithoutLoggingThem) {
    engine::LogCapture log;
    std::map<std::string, std::string> env = {{"HALVEX_AES_KEY", "ci-key"}, {"HALVEX_AES_IV", "00112233445566778899aabbccddeeff"}};
    // Captures the map by reference, so assigning a new map below changes what the second Load
    // finds.
    auto lookup = [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    Halvex::ToolkitSettings::Load(lookup);
    EXPECT_EQ(AesUtil::KEY(), "ci-key");
    EXPECT_EQ(AesUtil::encryptWithAES("hello tiles"), "dhzn44GHwDPvKAZPGJOxKw==");

    // A setting that does not fit keeps the built-in value and is named, never shown.
    env = {{"HALVEX_AES_KEY", ""}, {"HALVEX_AES_IV", "secret-but-no-hex-digits-at-all!"}};
    Halvex::ToolkitSettings::Load(lookup);
    // The key loaded before must be gone too: an unusable setting falls back to the built-in
    // value, not to "ci-key".
    EXPECT_EQ(AesUtil::encryptWithAES(kVectors[0].plain), kVectors[0].cipher);
    // The capture spans both loads, so a count of one also proves that the first, valid load
    // logged no error for this name.
    EXPECT_EQ(log.Count(engine::LogType::Error, "HALVEX_AES_IV"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error, "HALVEX_AES_KEY"), 1);
    for (const std::string& line : log.Messages()) {
        EXPECT_EQ(line.find("secret-but"), std::string::npos) << line;
        EXPECT_EQ(line.find("Qm8"), std::string::npos) << line;
    }
    Halvex::ToolkitSettings::Load(nullptr);
}

}  // namespace
