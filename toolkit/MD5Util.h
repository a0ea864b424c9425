#pragma once
// MD5 digests (RFC 1321) of text, as bytes or hexadecimal text. Null results of the original
// forms are empty optionals.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/TextEncoding.h"

namespace Halvex {

class MD5Util {
public:
    // The 16-byte digest of the text's bytes in `encoding`; nothing for an empty text.
    static std::optional<std::vector<std::uint8_t>> MD5Byte(std::string_view input, TextEncoding encoding);
    // The digest of the UTF-8 bytes as 32 lower-case hex digits (the empty text has one too).
    static std::string GetMD5Hash(std::string_view input);
    // 32 upper-case hex digits; nothing for an empty text.
    static std::optional<std::string> MD5Encrypt(std::string_view input);
    static std::optional<std::string> MD5Encrypt(std::string_view input, TextEncoding encoding);
    // With 16, the first 16 digits (first 8 bytes); with any other length all 32.
    static std::optional<std::string> MD5Encrypt(std::string_view input, int length);

    // The raw digest of bytes.
    static std::vector<std::uint8_t> Digest(std::string_view bytes);
};

}  // namespace Halvex
