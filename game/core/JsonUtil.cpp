/*
 * Reads records from JSON text, and shortens or reformats JSON text for export. An import by type
 * value strips comment lines and tabs, parses the text once to check its syntax and its root, then
 * lets the type's own reader fill a new record. The two text passes work on characters and build
 * no tree, so what they recognise depends on line breaks and on the characters next to a number.
 */
#include "game/core/JsonUtil.h"

#include "game/core/FileUtils.h"
#include "game/core/PathUtils.h"
#include "game/core/StringUtils.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'; }

}  // namespace

std::string JsonUtil::RemoveCommentsAndTabs(std::string_view content) {
    std::string out;
    out.reserve(content.size());
    std::size_t pos = 0;
    // The bound includes the end, so a last line without a line break is still handled; pos then
    // becomes size + 1, which ends the loop.
    while (pos <= content.size()) {
        auto nl = content.find('\n', pos);
        std::string_view line = content.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // "\r\n" ends a line as a whole; a bare "\r" does not.
        if (nl != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = nl == std::string_view::npos ? content.size() + 1 : nl + 1;
        if (line.empty()) continue;
        std::size_t start = 0;
        while (start < line.size() && IsSpace(line[start])) ++start;
        // The whole line goes, so a comment entry needs a line of its own: in a line such as "#a":
        // 1, "b": 2 the entry b would be lost too.
        if (line.substr(start).starts_with(JsonCommentString)) continue;
        for (char c : line)
            if (c != '\t') out += c;
    }
    return out;
}

std::shared_ptr<JsonData> JsonUtil::ImportFromJsonContent(std::string_view jsonFileContent, const TypeInfo* type) {
    if (!type || !type->ReadJson || !type->Upcasts.contains(typeid(JsonData))) return nullptr;
    const std::string text = RemoveCommentsAndTabs(jsonFileContent);
    engine::JsonNode root;
    ParseOrThrow(text, root);
    // Valid JSON with another root, such as [1], gives null, while a syntax error has already
    // thrown above.
    if (root.kind != engine::JsonNode::Kind::Object) return nullptr;
    auto record = ReflectionUtils::New<JsonData>(type);
    if (!record) return nullptr;
    std::string error;
    // ReadJson takes an untyped address. The cast to void* yields the start of the complete
    // object, which can differ from the address of its JsonData base.
    if (!type->ReadJson(dynamic_cast<void*>(record.get()), text, error)) throw JsonParseError(error);
    return record;
}

void JsonUtil::ParseOrThrow(std::string_view text, engine::JsonNode& root) {
    std::string error;
    if (!engine::JsonRecord::Parse(text, root, error)) throw JsonParseError(error);
}

std::string JsonUtil::LimitDecimals(std::string_view json, bool isFloatHighPrecision) {
    std::string out;
    out.reserve(json.size());
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (inString) {
            out += c;
            // The character after a backslash is copied unseen, so an escaped quote does not end
            // the string.
            if (c == '\\' && i + 1 < json.size()) {
                out += json[++i];
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            out += c;
            continue;
        }
        std::size_t end = i;
        while (end < json.size() && IsNumberChar(json[end])) ++end;
        std::string_view number = json.substr(i, end - i);
        // The neighbours decide, white space included: in {"a":1.2345,"b":[1.2345]} the first
        // number is shortened, while the second follows "[" and stays.
        char before = out.empty() ? '\0' : out.back();
        bool afterSeparator = before == ':' || before == ',';
        bool beforeSeparator = end == json.size() || json[end] == ',' || json[end] == '}';
        if (afterSeparator && beforeSeparator && StringUtils::IsNumeric(number) && number.find('.') != std::string_view::npos) {
            out += StringUtils::ToLimitedPrecisionDecimalString(number, isFloatHighPrecision);
        } else {
            out += number;
        }
        // The loop's own increment then lands on end. The number has at least one character, so
        // the scan moves forward.
        i = end - 1;
    }
    return out;
}

std::string JsonUtil::ReadFileText(const std::string& path) { return FileUtils::ReadAllText(path); }

void JsonUtil::ExportToJsonFromContent(const std::string& jsonContent, const std::string& jsonResourcePath) {
    std::string text;
    // An eighth more leaves room for the added line breaks; a text with more commas just grows the
    // string.
    text.reserve(jsonContent.size() + jsonContent.size() / 8);
    for (char c : jsonContent) {
        text.push_back(c);
        if (c == ',') text.push_back('\n');
    }
    FileUtils::WriteAllText(PathUtils::GetAssetPathFromResourcePath(jsonResourcePath), text);
}
