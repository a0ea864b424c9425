/*
 * Turns UTF-8 text into the bytes of another encoding in two stages. CodePoints decodes the text
 * into whole code points, then EncodeText writes each one as an ASCII byte or as UTF-16 units
 * through PutUnit. A UTF-8 target skips both stages and gets its bytes back unchanged, broken ones
 * included.
 */
#include "toolkit/TextEncoding.h"

#include <cstdint>
#include <vector>

namespace Halvex {
namespace {

std::vector<char32_t> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a sequence. For E2 82 AC the lead says two, and the payloads 02, 02 and 2C
        // join six bits at a time into U+20AC.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1f) : extra == 2 ? (b & 0x0f) : (b & 0x07);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c >> 6) != 2) ok = false;
            else cp = (cp << 6) | (c & 0x3f);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding resumes at the very next one: a lone E2 82 at
            // the end of the text yields two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

void PutUnit(std::string& out, std::uint16_t unit, bool bigEndian) {
    char lo = static_cast<char>(unit & 0xff), hi = static_cast<char>(unit >> 8);
    if (bigEndian) { out.push_back(hi); out.push_back(lo); }
    else { out.push_back(lo); out.push_back(hi); }
}

}  // namespace

std::string EncodeText(std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::UTF8) return std::string(text);
    std::string out;
    for (char32_t cp : CodePoints(text)) {
        if (encoding == TextEncoding::ASCII) {
            out.push_back(cp < 0x80 ? static_cast<char>(cp) : '?');
            continue;
        }
        bool big = encoding == TextEncoding::BigEndianUnicode;
        if (cp < 0x10000) {
            PutUnit(out, static_cast<std::uint16_t>(cp), big);
        } else {
            // U+1F600 leaves F600 here; its top ten bits 3D and low ten bits 200 give the pair
            // D83D DE00.
            char32_t v = cp - 0x10000;
            PutUnit(out, static_cast<std::uint16_t>(0xD800 + (v >> 10)), big);
            PutUnit(out, static_cast<std::uint16_t>(0xDC00 + (v & 0x3ff)), big);
        }
    }
    return out;
}

}  // namespace Halvex
