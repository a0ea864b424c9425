#pragma once
// The text encodings the toolkit's helpers accept, from UTF-8 text.
#include <string>
#include <string_view>

namespace Halvex {

enum class TextEncoding { UTF8, Unicode, BigEndianUnicode, ASCII };

// The bytes of UTF-8 `text` in `encoding`: UTF-16 little or big endian, or ASCII with "?" for
// what ASCII cannot hold. Broken UTF-8 sequences read as U+FFFD.
std::string EncodeText(std::string_view text, TextEncoding encoding);

}  // namespace Halvex
