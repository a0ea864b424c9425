#pragma once
// AES-128 text encryption (CBC, PKCS#7) with Base64 cipher text. The key is the MD5 digest of
// a key text; the IV is the bytes of an IV text. The defaults are the toolkit's settings and
// are secrets: never log them. The text forms answer a failed decryption with the message
// itself; the Try forms tell a failure apart.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Halvex {

class AesUtil {
public:
    // The default key text and the 16 bytes of the default IV.
    static std::string KEY();
    static std::string IV();

    // The Base64 cipher text of the message; an empty message comes back unchanged. A missing
    // key or IV takes the default. Raises std::invalid_argument for an empty key text (it has no
    // key) or an IV that is not 16 bytes.
    static std::string encryptWithAES(std::string_view message, const std::optional<std::string>& key = std::nullopt,
                                      const std::optional<std::string>& iv = std::nullopt);
    // The plain text; the message itself when it is empty or cannot be deciphered.
    static std::string decryptWithAES(std::string_view message, const std::optional<std::string>& key = std::nullopt,
                                      const std::optional<std::string>& iv = std::nullopt);

    // Nothing when the message cannot be enciphered or deciphered; an empty message gives
    // the empty text.
    static std::optional<std::string> TryEncryptWithAES(std::string_view message, const std::optional<std::string>& key = std::nullopt,
                                                        const std::optional<std::string>& iv = std::nullopt);
    static std::optional<std::string> TryDecryptWithAES(std::string_view message, const std::optional<std::string>& key = std::nullopt,
                                                        const std::optional<std::string>& iv = std::nullopt);

    // The transforms with a ready 16-byte key; they raise what the cipher reports
    // (std::invalid_argument for sizes, std::runtime_error for bad Base64 or padding).
    static std::string AESEncrypt(std::string_view text, const std::vector<std::uint8_t>& key, std::string_view iv);
    static std::string AESDecrypt(std::string_view base64, const std::vector<std::uint8_t>& key, std::string_view iv);
};

}  // namespace Halvex
