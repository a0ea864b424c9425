#pragma once
// Text is UTF-8 in memory, but the game counts positions and lengths in UTF-16 code units.
// These helpers convert between the two and answer in units. Invalid UTF-8 bytes read as
// U+FFFD, one unit each; out-of-range positions are clamped, never read past the end.
#include <cstddef>
#include <string>
#include <string_view>

namespace Utf16 {

std::u16string FromUtf8(std::string_view s);
std::string ToUtf8(std::u16string_view s);
// Appends one code point as UTF-8; a surrogate or a value past U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

// Number of UTF-16 units of the text.
std::size_t Length(std::string_view s);
// The piece `count` units long from unit `start`, clamped to the text.
std::string Substring(std::string_view s, std::size_t start, std::size_t count = std::u16string::npos);
// Unit index of the first occurrence of `needle` at or after unit `start`; npos when none.
std::size_t IndexOf(std::string_view s, std::string_view needle, std::size_t start = 0);
// The text without any character above U+FFFF (every surrogate pair removed).
std::string RemoveSurrogates(std::string_view s);

}  // namespace Utf16
