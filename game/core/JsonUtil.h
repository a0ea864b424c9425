#pragma once
// The JSON front for the game's plain records (save records, the stored remote configuration,
// the level catalogue). Import drops comment lines (entries whose key starts with "#") and tab
// characters; export writes the record's JSON with its decimals shortened so stored records stay
// small and stable.
#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "engine/JsonRecord.h"
#include "game/core/Errors.h"
#include "game/core/ReflectionUtils.h"
#include "game/data/JsonData.h"
#include "game/frame/log/LogManager.h"

template <class T>
concept JsonDataRecord = std::derived_from<T, JsonData> && engine::JsonRecordType<T>;

class JsonUtil {
public:
    // A line whose text after its leading white space starts with this is a comment line.
    static constexpr std::string_view JsonCommentString = "\"#";

    // The record read from the text after comment lines and tabs are dropped. A damaged text
    // (the empty one too) throws JsonParseError with the parser's error; JSON that is no object
    // gives null.
    template <JsonDataRecord T>
    static std::shared_ptr<T> ImportFromJsonContent(std::string_view jsonFileContent) {
        return Import<T>(RemoveCommentsAndTabs(jsonFileContent));
    }

    // The same by type value, for records chosen at run time (the type is registered with its
    // JsonData base and as a JSON record). Null for a damaged text, and for a type that is no
    // JSON record derived from JsonData.
    static std::shared_ptr<JsonData> ImportFromJsonContent(std::string_view jsonFileContent, const TypeInfo* type);

    // The record read from a file, the text taken unchanged; null for a missing or empty file,
    // JsonParseError for a damaged text.
    template <JsonDataRecord T>
    static std::shared_ptr<T> ImportFromJsonFullPath(const std::string& path) {
        std::string text = ReadFileText(path);
        if (text.empty()) return nullptr;
        return Import<T>(text);
    }

    // The record's JSON with decimals cut to 2 fraction digits (7 with high precision).
    template <JsonDataRecord T>
    static std::string ToJson(T& jsonObject, bool isFloatHighPrecision = false) {
        return LimitDecimals(engine::JsonRecord::ToJson(jsonObject), isFloatHighPrecision);
    }

    // A development export: the text, a line break after every ",", written to the project's
    // asset path of the resource path (relative to the working folder, as in the editor).
    static void ExportToJsonFromContent(const std::string& jsonContent, const std::string& jsonResourcePath);

    // The import's pre-pass: lines split at "\n" and "\r\n", empty and comment lines dropped,
    // tabs removed, the rest joined without separators.
    static std::string RemoveCommentsAndTabs(std::string_view jsonFileContent);

    // The export's pass: every decimal number that stands after ":" or "," and before ",", "}"
    // or the end, outside string values, is shortened; array ends and exponent forms stay.
    static std::string LimitDecimals(std::string_view json, bool isFloatHighPrecision);

private:
    template <class T>
    static std::shared_ptr<T> Import(std::string_view text) {
        engine::JsonNode root;
        ParseOrThrow(text, root);
        if (root.kind != engine::JsonNode::Kind::Object) return nullptr;
        auto record = std::make_shared<T>();
        engine::JsonRecord::Read(root, *record);
        return record;
    }
    static void ParseOrThrow(std::string_view text, engine::JsonNode& root);

    static std::string ReadFileText(const std::string& path);
};
