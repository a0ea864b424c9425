#pragma once
// Standard Base64 (RFC 4648, "=" padding) for the cipher helpers' text forms.
#include <optional>
#include <string>
#include <string_view>

namespace Halvex::Base64 {

std::string Encode(std::string_view bytes);
// Blanks and line breaks are skipped; anything else that is not Base64 gives nothing.
std::optional<std::string> Decode(std::string_view text);

}  // namespace Halvex::Base64
