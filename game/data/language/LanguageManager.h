#pragma once
// The current UI language and the texts of the language table by text id. The choice is kept
// in the player record as an upper-case language name; without one the device's language is
// taken. A change after the first is announced on the message bus (MsgType::ChangeLanguage).
#include <span>
#include <string>
#include <vector>

#include "game/core/CompositeFormat.h"
#include "game/data/language/LanguageType.h"

namespace engine {
class Text;
}

class LanguageManager {
public:
    static inline ::LanguageType LanguageType = ::LanguageType::English;
    static constexpr int LanguageTypeCount = 15;
    static inline bool haveInit = false;

    // Fills an empty record choice with the system language, then applies the record's
    // choice. The record is not saved here.
    static void SetLanguage();
    // An exact upper-case name selects its language; any other name selects English.
    static void ChangeLanguage(const std::string& name);
    static void SwitchLanguage(::LanguageType languageType);
    static ::LanguageType LanguageTypeOf(const std::string& name);

    // Empty for -1, "Not <id>" for an id without a row.
    static std::string ToContent(int id);
    static std::string ToContent(LanguageId id) { return ToContent(static_cast<int>(id)); }
    static bool IsContainsContent(int id);
    static bool IsContainsContent(LanguageId id) { return IsContainsContent(static_cast<int>(id)); }
    // The text split at every "|", empty parts kept.
    static std::vector<std::string> ToContentArray(int id);
    static std::vector<std::string> ToContentArray(LanguageId id) { return ToContentArray(static_cast<int>(id)); }
    static std::vector<std::string> ToContentArray(std::span<const int> ids);
    static std::vector<std::string> ToContentArray(std::span<const LanguageId> ids);
    static std::vector<std::string> ToContentList(std::span<const int> ids) { return ToContentArray(ids); }
    static std::vector<std::string> ToContentList(std::span<const LanguageId> ids) { return ToContentArray(ids); }

    // The text as a label shows it: table markup to rich-text tags, "&n" a line break, "&r" a space.
    static std::string GetText(int id);
    static std::string GetText(LanguageId id) { return GetText(static_cast<int>(id)); }
    // The same text as a composite format pattern filled with the arguments.
    static std::string GetText(int id, std::span<const FormatArg> args);
    static std::string GetText(LanguageId id, std::span<const FormatArg> args) {
        return GetText(static_cast<int>(id), args);
    }

    // Puts a text, or an id's text filled with the arguments, on a label the way GetText reads;
    // a null label is skipped.
    static void SetText(engine::Text* label, const std::string& text);
    static void SetText(engine::Text* label, int id, std::span<const FormatArg> args = {});
    static void SetText(engine::Text* label, LanguageId id, std::span<const FormatArg> args = {}) {
        SetText(label, static_cast<int>(id), args);
    }

    static void ResetForTests();
};
