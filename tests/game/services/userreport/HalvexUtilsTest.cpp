/*
 * Checks the text cipher against values made with an outside tool, then the identifier helpers and
 * the guarded calls. The text form wraps the byte form in Base64: encryptWithAES and
 * decryptWithAES log their failures, while getAnotherByte, findAnotherByte and their relatives
 * only return an empty optional. Key and IV come from the toolkit settings, which are shared
 * state, so the fixture loads them anew after each test.
 */
#include "game/services/userreport/HalvexUtils.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/Application.h"
#include "engine/NativeBridge.h"
#include "game/level/models/GameModel.h"
#include "tests/game/core/ClientLogLines.h"
#include "tests/support/TestWorld.h"
#include "toolkit/ToolkitSettings.h"

using ThirdInnerSdk::Base::HalvexUtils;

namespace {

class HalvexUtilsTest : public WorldTest {
protected:
    void TearDown() override {
        // One test loads a key from its own map. Without this reload the fixed ciphertexts of the
        // other tests would no longer match.
        Halvex::ToolkitSettings::Load(nullptr);
        WorldTest::TearDown();
    }
};

HalvexUtils::Bytes BytesOf(std::string_view s) { return {s.begin(), s.end()}; }

// Two lowercase digits per byte, high half first: 0x5a gives "5a".
std::string Hex(const HalvexUtils::Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) out += {digits[b >> 4], digits[b & 15]};
    return out;
}

}  // namespace

TEST_F(HalvexUtilsTest, TextAndByteFormsUnderTheShippedSettings) {
    // Made with `openssl enc -aes-128-cbc -base64`, key = MD5 of the key text.
    const std::string cipher = "lZlJf2laJ6WUrpzRp++AsVQBKO+WWScy9LP/TIZ2R2o=";
    // The 16 characters fill a block and the padding takes another; those 32 bytes make 44
    // characters of Base64.
    EXPECT_EQ(HalvexUtils::encryptWithAES("0123456789abcdef"), cipher);
    EXPECT_EQ(HalvexUtils::decryptWithAES(cipher), std::optional<std::string>("0123456789abcdef"));

    // Byte sizes: a 15-byte input fills one block, 16 bytes take a second one for the padding.
    struct Case {
        std::size_t plain, cipher;
    };
    // Padding is always added, so the size is the next multiple of 16 above the input: 100 bytes
    // become 112, and even an empty input becomes 16.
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
    EXPECT_EQ(ClientLines(log, engine::LogType::Warning),
              (std::vector<std::string>{"encryptWithAES: the message is empty", "decryptWithAES: the message is empty"}));
    // The digest is of the encoding's bytes.
    EXPECT_FALSE(HalvexUtils::MD5Byte("", Halvex::TextEncoding::UTF8));
    EXPECT_EQ(Hex(*HalvexUtils::MD5Byte("abc", Halvex::TextEncoding::UTF8)), "900150983cd24fb0d6963f7d28e17f72");
    // Unicode here means two bytes per character, low byte first. The length 6 is passed
    // explicitly because the text contains zero bytes, and a plain C string would end after the
    // "a".
    EXPECT_EQ(*HalvexUtils::MD5Byte("abc", Halvex::TextEncoding::Unicode),
              *HalvexUtils::MD5Byte(std::string("a\0b\0c\0", 6), Halvex::TextEncoding::UTF8));
}

TEST_F(HalvexUtilsTest, FailuresAnswerNothing) {
    // Ten bytes, so the ciphertext is a single block of 16. Dropping one byte leaves 15, which is
    // no whole block.
    auto good = *HalvexUtils::getAnotherByte(BytesOf("level text"));
    auto cut = good;
    cut.pop_back();
    auto flipped = good;
    flipped.back() ^= 0x01;  // the padding no longer reads
    // A digest has 16 bytes and is a valid key length, so the call with this key can fail only for
    // its short IV.
    auto key = *HalvexUtils::MD5Byte("other", Halvex::TextEncoding::UTF8);
    EXPECT_FALSE(HalvexUtils::findAnotherByte(cut));
    EXPECT_FALSE(HalvexUtils::findAnotherByte(flipped));
    EXPECT_FALSE(HalvexUtils::findAnotherByte({}));
    EXPECT_FALSE(HalvexUtils::findTheContent(good, key, HalvexUtils::Bytes(15, 0)));  // an IV of 15 bytes
    // The other way round: the IV is the configured one and the key is too short.
    EXPECT_FALSE(HalvexUtils::getTheContent(good, HalvexUtils::Bytes(3, 0), HalvexUtils::IV()));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);  // the byte forms leave reporting to the caller

    // The text form logs and answers nothing, the message is not passed off as plain text.
    EXPECT_FALSE(HalvexUtils::decryptWithAES("not base64 at all!"));
    EXPECT_FALSE(HalvexUtils::decryptWithAES("QUJD"));  // Base64, but not whole blocks
    // One line for each of the two unreadable messages, so neither failure is silent or reported
    // twice.
    EXPECT_EQ(ClientLines(log, engine::LogType::Error).size(), 2u);
    EXPECT_EQ(log.Count(engine::LogType::Error, "decryptWithAES"), 2);
}

TEST_F(HalvexUtilsTest, TheKeyAndIvAreSettingsAndNeverLogged) {
    std::map<std::string, std::string> env = {{"HALVEX_AES_KEY", "ci-key"}, {"HALVEX_AES_IV", "00112233445566778899aabbccddeeff"}};
    // The lookup returns pointers into `env`, which therefore has to stay alive while settings are
    // loaded. A null answer means that the name is not set.
    Halvex::ToolkitSettings::Load([&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(HalvexUtils::KEY(), "ci-key");
    EXPECT_EQ(HalvexUtils::encryptWithAES("hello tiles"), "dhzn44GHwDPvKAZPGJOxKw==");
    // This is the text enciphered under the shipped key in the first test. With another key it
    // yields nothing instead of garbled text.
    EXPECT_FALSE(HalvexUtils::decryptWithAES("lZlJf2laJ6WUrpzRp++AsVQBKO+WWScy9LP/TIZ2R2o="));
    for (const std::string& line : log.Messages()) {
        EXPECT_EQ(line.find("ci-key"), std::string::npos) << line;
        EXPECT_EQ(line.find("Qm8"), std::string::npos) << line;
    }
}

TEST_F(HalvexUtilsTest, DeviceIdsAndIds) {
    GameModel::Instance()->DeviceID = "d41d8cd98f00b204e9800998ecf8427e";
    const std::string phone = HalvexUtils::GetPhoneId();
    EXPECT_EQ(phone, "d41d8cd98f00b204e9800998ecf8427e");
    // Without the flag the id is the bare device id. With it, a lowercased product name goes in
    // front and a number follows.
    EXPECT_EQ(HalvexUtils::GetDeviceIdfa(false), phone);
    engine::Application::SetProductName("Tile Game");
    const std::string idfa = HalvexUtils::GetDeviceIdfa(true);
    const std::string prefix = "and@tile game@" + phone;
    // A search that may only match at position 0, in other words a "starts with" check. It has to
    // hold before the prefix is cut off below.
    ASSERT_EQ(idfa.rfind(prefix, 0), 0u) << idfa;
    const std::string millis = idfa.substr(prefix.size());
    EXPECT_FALSE(millis.empty());
    EXPECT_EQ(millis.find_first_not_of("-0123456789"), std::string::npos) << idfa;

    const std::string uuid = HalvexUtils::GetUUID();
    // Checked first, as the loop below indexes up to position 23. The dashes split the text into
    // groups of 8, 4, 4, 4 and 12.
    ASSERT_EQ(uuid.size(), 36u);
    for (std::size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(uuid[i], '-') << uuid;
    EXPECT_NE(HalvexUtils::GetUUID(), uuid);
}

TEST_F(HalvexUtilsTest, GuardedCallsLogWhatTheyCatchAndGiveTheDefault) {
    std::string failed;
    // The second callback receives the exception's text, and the exception does not leave the
    // call.
    HalvexUtils::TryCatchAction([] { throw std::runtime_error("boom"); }, [&](const std::string& m) { failed = m; });
    EXPECT_EQ(failed, "boom");
    HalvexUtils::TryCatchAction([] {});  // no failure, no line
    EXPECT_EQ(HalvexUtils::TryCatchAction<std::string>(std::function<std::string()>([]() -> std::string {
                  throw std::runtime_error("no text");
              })),
              "");
    EXPECT_EQ(HalvexUtils::TryCatchAction<int>(std::function<int()>([] { return 7; })), 7);
    // Exactly two lines for the four calls above, since only the throwing ones log. The form with
    // a result also names its type.
    EXPECT_EQ(ClientLines(log, engine::LogType::Error),
              (std::vector<std::string>{"TryCatchAction Exception (callback)  , error : boom , stackTrace:  .",
                                        "TryCatchAction Exception <T: 'String' >(callback)  , error : no text , stackTrace:  ."}));

    // The native device class: absent on the desktop, so the channel is the default.
    log.Clear();
    EXPECT_EQ(HalvexUtils::GetChannel("CHANNEL", "desktop"), "desktop");
    ASSERT_EQ(ClientLines(log, engine::LogType::Error).size(), 1u);
    EXPECT_NE(ClientLines(log, engine::LogType::Error)[0].find("java.lang.ClassNotFoundException: t.device.api.Helper"),
              std::string::npos);
    // A class that answers by (activity, name).
    auto helper = std::make_shared<engine::NativeClass>(HalvexUtils::AndroidHelperClass);
    // Answers "store" for CHANNEL and an empty value for other names, so both outcomes can be
    // tried with the class present.
    helper->DefineStatic("GetMetaData", [](const engine::JavaArgs& args) -> engine::JavaValue {
        return args.size() == 2 && args[1].As<std::string>() == "CHANNEL" ? engine::JavaValue(std::string("store")) : engine::JavaValue();
    });
    engine::NativeBridge::Register(helper);
    EXPECT_EQ(HalvexUtils::GetChannel("CHANNEL", "desktop"), "store");
    // A present class without a value falls back to the default just as a missing class does.
    EXPECT_EQ(HalvexUtils::GetChannel("OTHER", "desktop"), "desktop");
    // Taken out again so that the class is absent for whatever runs next, as the first half of
    // this test requires.
    engine::NativeBridge::Unregister(HalvexUtils::AndroidHelperClass);
}
