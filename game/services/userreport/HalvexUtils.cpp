/*
 * Enciphers and deciphers by passing both the byte and the text forms through one private
 * function, Run, which turns a thrown cipher error into an empty optional. The text forms add
 * Base64 around it, and the settings-keyed forms fetch the key and IV anew on each call, so
 * nothing is cached here. Calls into the native device class follow a like pattern: CallHelper
 * throws, and the guard around it logs the error and answers the type's default.
 */
#include "game/services/userreport/HalvexUtils.h"

#include <cctype>
#include <exception>

#include "engine/Application.h"
#include "game/level/models/GameModel.h"
#include "game/services/userreport/BlockManager.h"
#include "toolkit/Base64.h"
#include "toolkit/CipherCore.h"
#include "toolkit/MD5Util.h"
#include "toolkit/StringUtils.h"
#include "toolkit/TimeUtil.h"
#include "toolkit/ToolkitSettings.h"

namespace ThirdInnerSdk::Base {
namespace {

// A view on the same bytes, with no copy, so it must not outlive them; AsBytes below copies
// instead.
std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

HalvexUtils::Bytes AsBytes(std::string_view text) { return {text.begin(), text.end()}; }

std::optional<HalvexUtils::Bytes> Run(std::span<const std::uint8_t> content, std::span<const std::uint8_t> password,
                                      std::span<const std::uint8_t> iv, bool encrypt) {
    try {
        // PKCS#7 pads even a text of whole blocks: 5 bytes encipher to 16, and 16 bytes to 32. A
        // cipher text is therefore at least one block long.
        return AsBytes(Halvex::detail::RunCipher(Halvex::detail::BlockCipher::Aes128Cbc, AsText(password), AsText(iv),
                                                 AsText(content), encrypt));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// MD5 gives 16 bytes whatever the length of the key text, which is just the AES-128 key size. The
// key text must not be empty: MD5Byte answers nothing for it, and the result is dereferenced here.
HalvexUtils::Bytes SettingsKey() { return *HalvexUtils::MD5Byte(HalvexUtils::KEY(), Halvex::TextEncoding::UTF8); }

}  // namespace

std::string HalvexUtils::KEY() { return Halvex::ToolkitSettings::AesKeyText(); }

HalvexUtils::Bytes HalvexUtils::IV() { return AsBytes(Halvex::ToolkitSettings::AesIv()); }

std::optional<HalvexUtils::Bytes> HalvexUtils::MD5Byte(std::string_view input, Halvex::TextEncoding encoding) {
    return Halvex::MD5Util::MD5Byte(input, encoding);
}

std::optional<HalvexUtils::Bytes> HalvexUtils::getTheContent(std::span<const std::uint8_t> content,
                                                             std::span<const std::uint8_t> password,
                                                             std::span<const std::uint8_t> iv) {
    // The last argument sets the direction: true enciphers here, false deciphers in
    // findTheContent.
    return Run(content, password, iv, true);
}

std::optional<HalvexUtils::Bytes> HalvexUtils::findTheContent(std::span<const std::uint8_t> content,
                                                              std::span<const std::uint8_t> password,
                                                              std::span<const std::uint8_t> iv) {
    return Run(content, password, iv, false);
}

std::optional<HalvexUtils::Bytes> HalvexUtils::getAnotherByte(std::span<const std::uint8_t> bytes) {
    // The key and IV are temporaries seen through spans; they live until the full call has
    // returned, and the result owns its own bytes.
    return getTheContent(bytes, SettingsKey(), IV());
}

std::optional<HalvexUtils::Bytes> HalvexUtils::findAnotherByte(std::span<const std::uint8_t> bytes) {
    return findTheContent(bytes, SettingsKey(), IV());
}

std::optional<std::string> HalvexUtils::AESEncrypt(std::string_view text, std::span<const std::uint8_t> password,
                                                   std::span<const std::uint8_t> iv) {
    Bytes plain = AsBytes(text);
    auto cipher = getTheContent(plain, password, iv);
    if (!cipher) return std::nullopt;
    // A 5-byte text gives one 16-byte block and so 24 Base64 characters.
    return Halvex::Base64::Encode(AsText(*cipher));
}

std::optional<std::string> HalvexUtils::AESDecrypt(std::string_view text, std::span<const std::uint8_t> password,
                                                   std::span<const std::uint8_t> iv) {
    auto decoded = Halvex::Base64::Decode(text);
    // Bad Base64 and a failed decipher both come back as nothing, so a caller cannot tell them
    // apart.
    if (!decoded) return std::nullopt;
    Bytes cipher = AsBytes(*decoded);
    auto plain = findTheContent(cipher, password, iv);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

std::string HalvexUtils::encryptWithAES(std::string_view message) {
    if (message.empty()) {
        LogManager::LogWarning("encryptWithAES: the message is empty");
        return std::string(message);
    }
    // A 16-byte key and IV always encipher.
    return *AESEncrypt(message, SettingsKey(), IV());
}

std::optional<std::string> HalvexUtils::decryptWithAES(std::string_view message) {
    if (message.empty()) {
        LogManager::LogWarning("decryptWithAES: the message is empty");
        // An empty message counts as a success holding an empty string, not as nothing, so callers
        // must still check what they got.
        return std::string(message);
    }
    auto plain = AESDecrypt(message, SettingsKey(), IV());
    if (!plain) LogManager::LogError("decryptWithAES: the message does not decipher (bad Base64, length or padding)");
    return plain;
}

std::int64_t HalvexUtils::GetMillisecondsByUtcNow() { return Halvex::TimeUtil::GetMillisecondsByUtcNow(); }

std::int64_t HalvexUtils::CurrentMilliseconds() { return Halvex::TimeUtil::CurrentMilliseconds(); }

std::string HalvexUtils::GetUUID() { return Halvex::StringUtils::GetUUID(); }

std::string HalvexUtils::GetPhoneId() {
    BlockManager::inst()->UserData();
    return GameModel::Instance()->DeviceID;
}

std::string HalvexUtils::GetDeviceIdfa(bool hasPix) {
    if (!hasPix) return GetPhoneId();
    std::string product = engine::Application::ProductName();
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which non-ASCII bytes can be.
    for (char& c : product) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The product name "Tile Game" gives "and@tile game@", then the phone id with the milliseconds
    // directly after it. The time makes the text differ from call to call, so it is no stable key
    // for an install.
    return "and@" + product + "@" + GetPhoneId() + std::to_string(CurrentMilliseconds());
}

void HalvexUtils::TryCatchAction(const std::function<void()>& callback,
                                 const std::function<void(const std::string&)>& failCallBack) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        LogManager::LogError("TryCatchAction Exception (callback)  , error : ", e.what(), " , stackTrace:  .");
        // Runs outside the try block, so an exception thrown by failCallBack itself reaches the
        // caller.
        if (failCallBack) failCallBack(e.what());
    }
}

engine::JavaValue HalvexUtils::CallHelper(const std::string& methodName, const engine::JavaArgs& args) {
    auto helper = engine::NativeBridge::Find(AndroidHelperClass);
    // Throwing, rather than answering an empty value, lets the guards in HelperCallStatic and
    // GetMetaData log a missing class the same way as a failing method.
    if (!helper) throw engine::JavaException(std::string("java.lang.ClassNotFoundException: ") + AndroidHelperClass);
    return helper->CallStatic(methodName, args);
}

std::string HalvexUtils::GetMetaData(const std::string& methodName, const std::string& name) {
    return TryCatchAction<std::string>(std::function<std::string()>([&] {
        engine::JavaValue activity;
        if (auto host = engine::NativeBridge::Find(engine::NativeBridge::HostActivityClass))
            activity = host->GetStatic(engine::NativeBridge::CurrentActivityField);
        // The conversion to text stays inside the guarded callback, so a result of another kind
        // that throws there also ends as an empty string.
        return CallHelper(methodName, engine::JavaArgs{activity, engine::JavaValue(name)}).As<std::string>();
    }));
}

std::string HalvexUtils::GetChannel(const std::string& keyChannel, const std::string& defaultValue) {
    std::string channel = GetMetaData("GetMetaData", keyChannel);
    // A failed native call has already become an empty string, so it takes the default just as a
    // missing entry does.
    return channel.empty() ? defaultValue : channel;
}

}  // namespace ThirdInnerSdk::Base
