#pragma once
// Small JSON text helpers.
#include <string>
#include <string_view>
#include <vector>

namespace Halvex {

class JsonUtils {
public:
    // Texts read as key, value, key, value ...: a JSON object of those pairs in that order;
    // the empty text for no texts or an odd count. A repeated key raises std::invalid_argument;
    // bytes that are no UTF-8 are a logged error and written as U+FFFD.
    static std::string ConvertKeyValue2Json(const std::vector<std::string>& infos);
    // The JSON text written again with 4 blanks per level; a text that holds no value (blank,
    // or null) comes back as it is. A text that is not JSON raises the parser's error.
    static std::string ConvertStringToJson(std::string_view text);
    // After trimming blanks and line breaks: braces or brackets at both ends.
    static bool IsJson(std::string_view text);
};

}  // namespace Halvex
