/*
 * Converts between UTF-8 and UTF-16 and answers length, cut and search questions in UTF-16 units.
 * FromUtf8, Length and RemoveSurrogates step through the text with Decode, which moves their index
 * itself, so they agree on how malformed bytes count. AppendUtf8 does the encoding for ToUtf8 and
 * RemoveSurrogates. Substring and IndexOf convert the whole text on each call, so their cost grows
 * with the text and not with the piece asked for.
 */
#include "game/core/Utf16.h"

namespace Utf16 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` and advances past it; a bad sequence is one byte of U+FFFD.
char32_t Decode(std::string_view s, std::size_t& i) {
    // This byte is read unchecked, so `i` must be below the size; the callers' loops ensure it.
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes. A longer spelling of a smaller one is
    // refused: C0 80 gives 0, which is below 0x80.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // The last byte of the sequence must lie inside the text: at i = 4 with two more bytes
    // expected, a size of 6 is too short.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded on
            // its own: E4 41 gives U+FFFD and then "A".
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}


}  // namespace

std::u16string FromUtf8(std::string_view s) {
    std::u16string out;
    // One reservation is enough: a byte never yields more than one unit, and four bytes yield two.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = Decode(s, i);
        if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600; its upper ten bits 0x3D give D83D and its lower ten
            // bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            // The pair used two units, so its second half is skipped.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // A lone surrogate (a pair cut in two) has no UTF-8 form.
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::size_t Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) n += Decode(s, i) >= 0x10000 ? 2 : 1;
    return n;
}

std::string Substring(std::string_view s, std::size_t start, std::size_t count) {
    std::u16string u = FromUtf8(s);
    // Also keeps substr from throwing for a start past the end; substr itself clamps the count.
    if (start >= u.size()) return {};
    // A cut through a surrogate pair leaves half of it at the edge, which ToUtf8 writes as U+FFFD.
    // Joining two such pieces does not restore the character.
    return ToUtf8(std::u16string_view(u).substr(start, count));
}

std::size_t IndexOf(std::string_view s, std::string_view needle, std::size_t start) {
    std::u16string u = FromUtf8(s);
    // A start equal to the length is still searched, so an empty needle is found there.
    if (start > u.size()) return std::u16string::npos;
    return u.find(FromUtf8(needle), start);
}

std::string RemoveSurrogates(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = Decode(s, i);
        // Malformed bytes arrive here as U+FFFD and are kept, three bytes each, so the result can
        // be longer than the input.
        if (cp < 0x10000) AppendUtf8(out, cp);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: its upper bits 3 go into the lead byte, its lower six bits 0x29
        // into the next.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace Utf16
