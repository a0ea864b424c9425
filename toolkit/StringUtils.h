#pragma once
// The toolkit's small text tests (a namesake of the game's StringUtils, kept apart).
#include <string>
#include <string_view>

namespace Halvex {

class StringUtils {
public:
    static bool IsNullOrEmpty(const std::string* str) { return !str || str->empty(); }
    static bool IsNullOrEmpty(std::string_view str) { return str.empty(); }
    // A new random UUID, 36 lower-case characters with hyphens.
    static std::string GetUUID();
    // After trimming blanks, line feeds and carriage returns: braces or brackets at both ends.
    static bool IsJson(std::string_view str);
    // Drops every tag ("<...>").
    static std::string RemoveHtmlFlag(std::string_view strhtml);
    // From the first occurrence of `start` to the end of the first occurrence of `end`; the
    // empty text when either is missing or `end` closes before `start` opens.
    static std::string GetHemlFlagStr(std::string_view Content, std::string_view start, std::string_view end);
};

}  // namespace Halvex
