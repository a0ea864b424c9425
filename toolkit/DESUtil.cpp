/*
 * Encrypts text with DES into Base64 and back, leaving the cipher work and the size checks to
 * RunCipher. Encryption runs the cipher first and then encodes; decryption decodes first, so bad
 * Base64 is refused before key or IV are looked at. The Try forms wrap the throwing ones.
 */
#include "toolkit/DESUtil.h"

#include <stdexcept>

#include "toolkit/Base64.h"
#include "toolkit/CipherCore.h"

namespace Halvex {
namespace {

// A view, not a copy: the vector must outlive it, which holds here because RunCipher returns
// before the caller's key and IV can go.
std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::string DESUtil::DESEncrypt(std::string_view inputString, const std::vector<std::uint8_t>& key,
                                const std::vector<std::uint8_t>& iv) {
    return Base64::Encode(detail::RunCipher(detail::BlockCipher::DesCbc, AsText(key), AsText(iv), inputString, true));
}

std::string DESUtil::DESDecrypt(std::string_view inputString, const std::vector<std::uint8_t>& key,
                                const std::vector<std::uint8_t>& iv) {
    auto bytes = Base64::Decode(inputString);
    if (!bytes) throw std::runtime_error("The text is not Base64.");
    return detail::RunCipher(detail::BlockCipher::DesCbc, AsText(key), AsText(iv), *bytes, false);
}

std::optional<std::string> DESUtil::TryDESEncrypt(std::string_view inputString, const std::vector<std::uint8_t>& key,
                                                  const std::vector<std::uint8_t>& iv) {
    try {
        return DESEncrypt(inputString, key, iv);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> DESUtil::TryDESDecrypt(std::string_view inputString, const std::vector<std::uint8_t>& key,
                                                  const std::vector<std::uint8_t>& iv) {
    // Every standard exception ends as nullopt, so the caller cannot tell a wrong key size from
    // bad Base64 or padding. A text that decrypts to nothing still comes back as an empty string.
    try {
        return DESDecrypt(inputString, key, iv);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace Halvex
