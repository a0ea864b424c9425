/*
 * Converts bytes to Base64 text and back, three bytes to four digits at a time, through one 24-bit
 * number per group. Encoding pads the last group with equals signs. Decoding skips blanks and line
 * breaks, insists on full groups and returns nothing for any other character.
 */
#include "toolkit/Base64.h"

namespace Halvex::Base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The equals sign also gives -1, so padding anywhere but at the end of the last group is refused.
int Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast keeps bytes from 0x80 up from turning negative and flooding the higher bits.
        // For example, Ma gives 0x4D6100, whose digits 19, 22 and 4 make TWE and then one equals
        // sign.
        unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(kAlphabet[(n >> 18) & 63]);
        out.push_back(kAlphabet[(n >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kAlphabet[n & 63] : '=');
    }
    return out;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') digits.push_back(c);
    // Checked after the blanks are gone. Empty text passes and decodes to the empty string.
    if (digits.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(digits.size() / 4 * 3);
    for (std::size_t i = 0; i < digits.size(); i += 4) {
        bool last = i + 4 == digits.size();
        int pad = 0;
        if (last && digits[i + 3] == '=') pad = digits[i + 2] == '=' ? 2 : 1;
        unsigned n = 0;
        for (int k = 0; k < 4; ++k) {
            // Padding places count as zero so that n still fills 24 bits; the pad count then drops
            // the bytes they stand for.
            int v = k >= 4 - pad ? 0 : Value(digits[i + static_cast<std::size_t>(k)]);
            if (v < 0) return std::nullopt;
            n = (n << 6) | static_cast<unsigned>(v);
        }
        out.push_back(static_cast<char>((n >> 16) & 0xff));
        if (pad < 2) out.push_back(static_cast<char>((n >> 8) & 0xff));
        if (pad < 1) out.push_back(static_cast<char>(n & 0xff));
    }
    return out;
}

}  // namespace Halvex::Base64
