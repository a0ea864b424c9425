/*
 * Text helpers that keep no state beyond GetUUID's generator, one per thread, so calls need no
 * lock; the rest work only on the text they are given.
 */
#include "toolkit/StringUtils.h"

#include <cstdint>
#include <random>

namespace Halvex {

std::string StringUtils::GetUUID() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uint64_t hi = generator(), lo = generator();
    // Bits 12 to 15 of hi become digit 12 of the output, so that digit is '4'; the top two bits of
    // lo limit digit 16 to 8, 9, a or b.
    hi = (hi & ~0xF000ull) | 0x4000ull;                  // version 4
    lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);  // variant 10xx
    static const char* const hex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) out.push_back('-');
        std::uint64_t word = i < 16 ? hi : lo;
        // Highest digit first: i = 0 shifts by 60, i = 15 by 0, and i = 16 starts again at 60 in
        // lo.
        int shift = (15 - (i % 16)) * 4;
        out.push_back(hex[(word >> shift) & 0xF]);
    }
    return out;
}

bool StringUtils::IsJson(std::string_view str) {
    auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r'; };
    while (!str.empty() && blank(str.front())) str.remove_prefix(1);
    while (!str.empty() && blank(str.back())) str.remove_suffix(1);
    if (str.size() < 2) return false;
    return (str.front() == '{' && str.back() == '}') || (str.front() == '[' && str.back() == ']');
}

std::string StringUtils::RemoveHtmlFlag(std::string_view strhtml) {
    std::string out;
    std::size_t i = 0;
    while (i < strhtml.size()) {
        if (strhtml[i] == '<') {
            // A tag needs at least one character before its closing bracket.
            std::size_t close = strhtml.find('>', i + 1);
            // So "a<b>c" becomes "ac", while "<>" and an unclosed '<' are copied as text.
            if (close != std::string_view::npos && close > i + 1) {
                i = close + 1;
                continue;
            }
        }
        out.push_back(strhtml[i++]);
    }
    return out;
}

std::string StringUtils::GetHemlFlagStr(std::string_view Content, std::string_view start, std::string_view end) {
    std::size_t from = Content.find(start);
    std::size_t to = Content.find(end);
    if (from == std::string_view::npos || to == std::string_view::npos || to + end.size() < from) return {};
    // In "x<b>y</b>" with "<b>" and "</b>", from is 1 and to is 5, so 5 + 4 - 1 = 8 characters are
    // taken, both marks included.
    return std::string(Content.substr(from, to + end.size() - from));
}

}  // namespace Halvex
