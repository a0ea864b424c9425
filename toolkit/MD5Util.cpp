/*
 * Computes MD5 digests with OpenSSL and writes them as hex. The other forms all end in Digest:
 * MD5Encrypt goes through MD5Byte, which turns away empty text, while GetMD5Hash digests its input
 * bytes as given.
 */
#include "toolkit/MD5Util.h"

#include <openssl/evp.h>

#include <cctype>

namespace Halvex {
namespace {

// Two digits per byte, high half first: 0xAF gives "af" or "AF", so 16 bytes make 32 digits.
std::string Hex(const std::vector<std::uint8_t>& bytes, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> MD5Util::Digest(std::string_view bytes) {
    // The buffer needs its 16 bytes before the call, since EVP_Digest writes through the bare
    // pointer.
    std::vector<std::uint8_t> out(16);
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, EVP_md5(), nullptr);
    out.resize(size);
    return out;
}

std::optional<std::vector<std::uint8_t>> MD5Util::MD5Byte(std::string_view input, TextEncoding encoding) {
    if (input.empty()) return std::nullopt;
    return Digest(EncodeText(input, encoding));
}

std::string MD5Util::GetMD5Hash(std::string_view input) { return Hex(Digest(input), false); }

std::optional<std::string> MD5Util::MD5Encrypt(std::string_view input) { return MD5Encrypt(input, TextEncoding::UTF8); }

std::optional<std::string> MD5Util::MD5Encrypt(std::string_view input, TextEncoding encoding) {
    auto digest = MD5Byte(input, encoding);
    if (!digest) return std::nullopt;
    return Hex(*digest, true);
}

std::optional<std::string> MD5Util::MD5Encrypt(std::string_view input, int length) {
    auto digits = MD5Encrypt(input);
    if (digits && length == 16) digits->resize(16);
    return digits;
}

}  // namespace Halvex
