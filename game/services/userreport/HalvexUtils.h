#pragma once
// The platform services' one symmetric transform: AES-128, CBC mode, PKCS#7 padding, the key
// the MD5 digest of a key text, with a 16-byte IV. The byte form deciphers the level files and
// the tile-face bundle; the text form (Base64) carries the user-report bodies. The key text and
// IV are the toolkit's settings (shipped defaults, overridable, never logged). A transform that
// fails answers nothing: no exception reaches the caller. Beside it, the service layer's device
// id, time stamps and guarded calls into the maker's native device class.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/NativeBridge.h"
#include "game/frame/log/LogManager.h"
#include "toolkit/TextEncoding.h"

namespace ThirdInnerSdk::Base {

class HalvexUtils {
public:
    using Bytes = std::vector<std::uint8_t>;

    // The key text and the 16 IV bytes in use.
    static std::string KEY();
    static Bytes IV();

    // The maker's native device class.
    static constexpr const char* AndroidHelperClass = "t.device.api.Helper";

    // The MD5 digest of the input's bytes in the encoding; nothing for an empty input.
    static std::optional<Bytes> MD5Byte(std::string_view input, Halvex::TextEncoding encoding);

    // Encipher and decipher under a 16-byte key and IV; nothing for a wrong key or IV size, a
    // cipher text that is not whole blocks, or bad padding.
    static std::optional<Bytes> getTheContent(std::span<const std::uint8_t> content, std::span<const std::uint8_t> password,
                                              std::span<const std::uint8_t> iv);
    static std::optional<Bytes> findTheContent(std::span<const std::uint8_t> content, std::span<const std::uint8_t> password,
                                               std::span<const std::uint8_t> iv);
    // The same under the settings' key and IV.
    static std::optional<Bytes> getAnotherByte(std::span<const std::uint8_t> bytes);
    static std::optional<Bytes> findAnotherByte(std::span<const std::uint8_t> bytes);

    // Base64 of the cipher text of the UTF-8 text, and back.
    static std::optional<std::string> AESEncrypt(std::string_view text, std::span<const std::uint8_t> password,
                                                 std::span<const std::uint8_t> iv);
    static std::optional<std::string> AESDecrypt(std::string_view text, std::span<const std::uint8_t> password,
                                                 std::span<const std::uint8_t> iv);
    // Under the settings' key and IV. An empty message is logged as a warning and comes back
    // unchanged; a failed decipher is logged as an error and answers nothing.
    static std::string encryptWithAES(std::string_view message);
    static std::optional<std::string> decryptWithAES(std::string_view message);

    // Unix milliseconds of the device's UTC wall clock; the same count of the local wall clock,
    // ahead or behind by the time-zone offset.
    static std::int64_t GetMillisecondsByUtcNow();
    static std::int64_t CurrentMilliseconds();
    // A new random GUID, "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
    static std::string GetUUID();
    // The install's device id (GameModel::DeviceID). Reading it makes the user-report client's
    // empty user record when there is none.
    static std::string GetPhoneId();
    // The phone id, or with `hasPix` "and@" + the product name in lower case + "@" + the phone id
    // + CurrentMilliseconds.
    static std::string GetDeviceIdfa(bool hasPix);

    // Runs the callback; what it throws is logged as an error and its message handed to
    // failCallBack.
    static void TryCatchAction(const std::function<void()>& callback,
                               const std::function<void(const std::string&)>& failCallBack = {});
    // The callback's value; the type's default when it throws (logged) or there is none.
    template <class T>
    static T TryCatchAction(const std::function<T()>& callback) {
        if (!callback) return T{};
        try {
            return callback();
        } catch (const std::exception& e) {
            LogManager::LogError("TryCatchAction Exception <T: '", TypeName<T>(), "' >(callback)  , error : ", e.what(),
                                 " , stackTrace:  .");
        }
        return T{};
    }
    // A static method of the native device class, guarded as above.
    template <class T>
    static T HelperCallStatic(const std::string& methodName, const engine::JavaArgs& args) {
        return TryCatchAction<T>(std::function<T()>([&] { return CallHelper(methodName, args).As<T>(); }));
    }
    // The native class's text for (the current activity, name).
    static std::string GetMetaData(const std::string& methodName, const std::string& name);
    // The channel the app's meta data names under the key, or the default when it names none.
    static std::string GetChannel(const std::string& keyChannel, const std::string& defaultValue);

private:
    // Throws as the Java side does: a missing class or method, or the method's own exception.
    static engine::JavaValue CallHelper(const std::string& methodName, const engine::JavaArgs& args);
    template <class T>
    static const char* TypeName() {
        if constexpr (std::is_same_v<T, std::string>) return "String";
        else if constexpr (std::is_same_v<T, bool>) return "Boolean";
        else if constexpr (std::is_same_v<T, std::int32_t>) return "Int32";
        else if constexpr (std::is_same_v<T, std::int64_t>) return "Int64";
        else return "Object";
    }
};

}  // namespace ThirdInnerSdk::Base
