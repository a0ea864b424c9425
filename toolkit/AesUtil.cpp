/*
 * Enciphers text to Base64 and back, with a key derived from a key text. The work is layered: the
 * two transforms join the block cipher to Base64 and let exceptions through, the text forms add
 * the defaults and the key derivation, and the Try forms turn exceptions into an empty optional.
 * Decryption is stacked the other way round from encryption, as decryptWithAES is built on its Try
 * form.
 */
#include "toolkit/AesUtil.h"

#include <stdexcept>

#include "toolkit/Base64.h"
#include "toolkit/CipherCore.h"
#include "toolkit/MD5Util.h"
#include "toolkit/ToolkitSettings.h"

namespace Halvex {
namespace {

// The view borrows the vector's bytes, so the vector has to outlive it. The key made by KeyOf is a
// temporary that lasts until the whole call is done.
std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The key is the digest of the key text; an empty key text has none.
std::vector<std::uint8_t> KeyOf(const std::optional<std::string>& key) {
    // A missing key takes the default, but a key that is present and empty does not: it yields no
    // digest and raises below.
    auto digest = MD5Util::MD5Byte(key ? *key : AesUtil::KEY(), TextEncoding::UTF8);
    if (!digest) throw std::invalid_argument("An empty key text gives no key.");
    return *digest;
}

}  // namespace

std::string AesUtil::KEY() { return ToolkitSettings::AesKeyText(); }
std::string AesUtil::IV() { return ToolkitSettings::AesIv(); }

std::string AesUtil::AESEncrypt(std::string_view text, const std::vector<std::uint8_t>& key, std::string_view iv) {
    // The last argument picks the direction: true enciphers, false deciphers.
    return Base64::Encode(detail::RunCipher(detail::BlockCipher::Aes128Cbc, AsText(key), iv, text, true));
}

std::string AesUtil::AESDecrypt(std::string_view base64, const std::vector<std::uint8_t>& key, std::string_view iv) {
    auto bytes = Base64::Decode(base64);
    if (!bytes) throw std::runtime_error("The text is not Base64.");
    return detail::RunCipher(detail::BlockCipher::Aes128Cbc, AsText(key), iv, *bytes, false);
}

std::string AesUtil::encryptWithAES(std::string_view message, const std::optional<std::string>& key,
                                    const std::optional<std::string>& iv) {
    if (message.empty()) return std::string(message);
    return AESEncrypt(message, KeyOf(key), iv ? *iv : IV());
}

std::string AesUtil::decryptWithAES(std::string_view message, const std::optional<std::string>& key,
                                    const std::optional<std::string>& iv) {
    auto plain = TryDecryptWithAES(message, key, iv);
    // Here a failure looks like a success that returned the input; callers that must know the
    // difference use the Try form.
    return plain ? *plain : std::string(message);
}

std::optional<std::string> AesUtil::TryEncryptWithAES(std::string_view message, const std::optional<std::string>& key,
                                                      const std::optional<std::string>& iv) {
    try {
        return encryptWithAES(message, key, iv);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> AesUtil::TryDecryptWithAES(std::string_view message, const std::optional<std::string>& key,
                                                      const std::optional<std::string>& iv) {
    // Answered before the key is derived, so an empty message succeeds even with a key text that
    // would otherwise raise.
    if (message.empty()) return std::string();
    try {
        return AESDecrypt(message, KeyOf(key), iv ? *iv : IV());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace Halvex
