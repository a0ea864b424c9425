#pragma once
// DES text encryption (CBC, PKCS#7) with Base64 cipher text and caller-given 8-byte key and IV.
// The text forms raise what the cipher reports; the Try forms answer nothing instead.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Halvex {

class DESUtil {
public:
    // Raise std::invalid_argument for a key or IV that is not 8 bytes and std::runtime_error
    // for bad Base64 or bad padding.
    static std::string DESEncrypt(std::string_view inputString, const std::vector<std::uint8_t>& key,
                                  const std::vector<std::uint8_t>& iv);
    static std::string DESDecrypt(std::string_view inputString, const std::vector<std::uint8_t>& key,
                                  const std::vector<std::uint8_t>& iv);

    static std::optional<std::string> TryDESEncrypt(std::string_view inputString, const std::vector<std::uint8_t>& key,
                                                    const std::vector<std::uint8_t>& iv);
    static std::optional<std::string> TryDESDecrypt(std::string_view inputString, const std::vector<std::uint8_t>& key,
                                                    const std::vector<std::uint8_t>& iv);
};

}  // namespace Halvex
