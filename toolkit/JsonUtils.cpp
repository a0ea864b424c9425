/*
 * Builds JSON text from key and value pairs, reformats existing JSON and makes a quick check for
 * JSON-like text. The three functions are independent of each other.
 */
#include "toolkit/JsonUtils.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/Log.h"

namespace Halvex {

std::string JsonUtils::ConvertKeyValue2Json(const std::vector<std::string>& infos) {
    // Keys and values alternate, so an odd count has a key without a value. "a", "1", "b", "2"
    // gives {"a":"1","b":"2"}, in the order given and with each value a string.
    if (infos.empty() || infos.size() % 2 != 0) return {};
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < infos.size(); i += 2) {
        if (object.contains(infos[i])) throw std::invalid_argument("Repeated key: " + infos[i]);
        object[infos[i]] = infos[i + 1];
    }
    try {
        return object.dump();
    } catch (const nlohmann::json::type_error&) {
        // Bytes that are no UTF-8 (a device name, a text cut mid-character) cannot be JSON text.
        engine::Log::Error("[JsonUtils] ConvertKeyValue2Json: a text is no UTF-8; its bad bytes are written as U+FFFD");
        return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

std::string JsonUtils::ConvertStringToJson(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::string(text);
    // Throws on malformed text; the ordered type keeps the keys in their original order.
    auto value = nlohmann::ordered_json::parse(text);
    if (value.is_null()) return std::string(text);
    return value.dump(4);
}

// Compares only the outer brackets, so {x} passes although it would not parse; last > first
// rejects a lone bracket.
bool JsonUtils::IsJson(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \n\r");
    if (first == std::string_view::npos) return false;
    std::size_t last = text.find_last_not_of(" \n\r");
    char open = text[first], close = text[last];
    return last > first && ((open == '{' && close == '}') || (open == '[' && close == ']'));
}

}  // namespace Halvex
