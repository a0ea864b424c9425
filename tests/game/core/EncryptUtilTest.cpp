/*
 * Tests XXTEA on bytes, text, Base64 and whole files against fixed cipher texts, so a change that
 * breaks both directions in the same way is still caught. Refused input gives an empty optional
 * from the in-memory calls. The file call instead logs an error for a missing file and throws when
 * the file cannot be replaced. The temporary folder keeps the file tests away from real content.
 */
#include "game/core/EncryptUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

using Bytes = XXTEA::Bytes;

class EncryptUtilTest : public WorldTest {
protected:
    TempFolder folder;
};

// Copies the characters without a closing zero, so the byte count is exactly the text's length.
Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Known answers computed with a separate implementation while writing this test.
TEST_F(EncryptUtilTest, XxteaMatchesKnownAnswers) {
    struct Case {
        const char* name;
        std::string data, key;
        Bytes cipher;
    };
    // The key is always brought to 16 bytes: shorter ones are padded and longer ones cut. That is
    // why the last two rows, whose keys differ only after the sixteenth character, share one
    // cipher text.
    const Case cases[] = {
        {"full key", "hello", "1234567890abcdef",
         {0xE0, 0x6B, 0xC3, 0x2F, 0x01, 0xCD, 0x87, 0x0E, 0xAC, 0xF1, 0xA0, 0x0F}},
        {"short key padded", "hello", "key", {0x6E, 0x3C, 0xFF, 0x4B, 0x67, 0xF7, 0x5E, 0x4C, 0x6B, 0xD3, 0xC8, 0x6E}},
        {"long key cut", "12345678", "0123456789abcdefXYZ",
         {0xC3, 0xC8, 0xC8, 0x73, 0x8E, 0xF8, 0xD7, 0x87, 0x00, 0x16, 0x41, 0x0A}},
        {"same key uncut", "12345678", "0123456789abcdef",
         {0xC3, 0xC8, 0xC8, 0x73, 0x8E, 0xF8, 0xD7, 0x87, 0x00, 0x16, 0x41, 0x0A}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XXTEA::Encrypt(c.data, c.key), c.cipher) << c.name;
        EXPECT_EQ(XXTEA::Decrypt(c.cipher, c.key), B(c.data)) << c.name;
        EXPECT_EQ(XXTEA::DecryptToString(c.cipher, c.key), c.data) << c.name;
    }
    // The widely published sample of the byte-array form, UTF-8 text included.
    EXPECT_EQ(XXTEA::EncryptToBase64String("Hello World! 你好，中国！", "1234567890"),
              "QncB1C0rHQoZ1eRiPM4dsZtRi9pNrp7sqvX76cFXvrrIHXL6");
    EXPECT_EQ(XXTEA::DecryptBase64StringToString("QncB1C0rHQoZ1eRiPM4dsZtRi9pNrp7sqvX76cFXvrrIHXL6", "1234567890"),
              "Hello World! 你好，中国！");
    EXPECT_EQ(XXTEA::EncryptToBase64String(B("tile game text"), "Rob_Pel"), "qVtoj3rMMFP5jJhjEy2encovhNE=");
}

TEST_F(EncryptUtilTest, XxteaEdgesAndRefusals) {
    EXPECT_TRUE(XXTEA::Encrypt(Bytes{}, "k").empty());
    EXPECT_EQ(XXTEA::Decrypt(Bytes{}, "k"), Bytes{});
    EXPECT_EQ(XXTEA::Encrypt(B("12345"), "k").size(), 12u);  // two data words and the length word

    // Zero bytes and bytes above 0x7F in both data and key show that nothing is treated as text or
    // cut at a zero. Nine bytes are no whole number of words, so the exact length must come back
    // from the stored length word.
    Bytes binary = {0x00, 0xFF, 0x80, 0x7F, 0x01, 0x02, 0x03, 0x04, 0x05};
    Bytes binaryKey = {0xFF, 0x00, 0x01};
    EXPECT_EQ(XXTEA::Decrypt(XXTEA::Encrypt(binary, binaryKey), binaryKey), binary);

    const Bytes cipher = {0x6E, 0x3C, 0xFF, 0x4B, 0x67, 0xF7, 0x5E, 0x4C, 0x6B, 0xD3, 0xC8, 0x6E};
    EXPECT_EQ(XXTEA::Decrypt(cipher, "kez"), std::nullopt);  // the stored length does not fit
    // Eight of the twelve bytes are still whole words, so the refusal cannot come from the size
    // alone.
    EXPECT_EQ(XXTEA::Decrypt(Bytes(cipher.begin(), cipher.begin() + 8), "key"), std::nullopt);
    // The first string uses characters outside the Base64 alphabet, the second has a length that
    // is no multiple of four.
    EXPECT_EQ(XXTEA::DecryptBase64String("@@@@", "key"), std::nullopt);
    EXPECT_EQ(XXTEA::DecryptBase64String("abc", "key"), std::nullopt);
}

TEST_F(EncryptUtilTest, XxteaDecryptOfAFileEnciphersItInPlace) {
    const std::string path = folder / "lib.bytes";
    std::ofstream(path, std::ios::binary) << "hot update";
    // This call enciphers the plain file, whatever its name suggests.
    EncryptUtil::XXTEADecrypt(path, EncryptUtil::HOT_UPDATE_LIBRARY_ENCRYPT_KEY());
    std::ifstream in(path, std::ios::binary);
    Bytes content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Ten bytes of text fill three words, and the length word makes four, so the file grows to 16
    // bytes.
    EXPECT_EQ(content, (Bytes{0xB1, 0x1A, 0xDC, 0xFB, 0x82, 0xC8, 0xA1, 0x89, 0x4A, 0x2C, 0xA2, 0xC2, 0xC1, 0x47, 0x0F, 0x66}));

    const std::string missing = folder / "missing.bytes";
    EncryptUtil::XXTEADecrypt(missing, "k");
    EXPECT_EQ(log.Count(engine::LogType::Error, missing + " not exist "), 1);
    // The failed call must not leave an empty file behind at the missing path.
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(EncryptUtilTest, XxteaDecryptOfAFileThatCannotBeReplacedThrowsTheFileSystemsError) {
    // The system lets the process read its own status but never write beside it.
    EXPECT_THROW(EncryptUtil::XXTEADecrypt("/proc/self/status", "k"), fs::filesystem_error);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(EncryptUtilTest, DesDecryptAnswersNothingAndTheKeyIsASetting) {
    EXPECT_EQ(EncryptUtil::DESDecrypt(B("any bytes")), std::nullopt);
    EXPECT_EQ(EncryptUtil::DESDecrypt(Bytes{}), std::nullopt);
    EXPECT_EQ(EncryptUtil::HOT_UPDATE_LIBRARY_ENCRYPT_KEY(), "Rob_Pel");
    EncryptUtil::SetHotUpdateLibraryEncryptKey("other");
    EXPECT_EQ(EncryptUtil::HOT_UPDATE_LIBRARY_ENCRYPT_KEY(), "other");
}

}  // namespace
