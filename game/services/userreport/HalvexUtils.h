#pragma once
// The platform services' one symmetric transform: AES-128, CBC mode, PKCS#7 padding, the key
// the MD5 digest of a key text, with a 16-byte IV. The byte form deciphers the level files and
// the tile-face bundle; the text form (Base64) carries the user-report bodies. The key text and
// IV are the toolkit's settings (shipped defaults, overridable, never logged). A transform that
// fails answers nothing: no exception reaches the caller.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ThirdInnerSdk::Base {

class HalvexUtils {
public:
    using Bytes = std::vector<std::uint8_t>;

    // The key text and the 16 IV bytes in use.
    static std::string KEY();
    static Bytes IV();

    // The MD5 digest of the UTF-8 bytes of the input; nothing for an empty input.
    static std::optional<Bytes> MD5Byte(std::string_view input);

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

    // Unix milliseconds of the device's UTC wall clock.
    static std::int64_t GetMillisecondsByUtcNow();
    // The install's device id (GameModel::DeviceID). Reading it makes the user-report client's
    // empty user record when there is none.
    static std::string GetPhoneId();
};

}  // namespace ThirdInnerSdk::Base
