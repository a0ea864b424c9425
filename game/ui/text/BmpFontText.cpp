/*
 * Translates a string into the characters of a picture font and displays them, keeping the source
 * in inputText. SetBmpText converts one UTF-16 unit at a time, looking up its code and appending
 * it as UTF-8.
 */
#include "game/ui/text/BmpFontText.h"

#include "engine/ComponentFields.h"
#include "game/core/Utf16.h"

namespace {
[[maybe_unused]] const bool registered = (engine::DescribeComponent<BmpFontText>(), true);
}  // namespace

void BmpFontText::Fields(engine::FieldTable<BmpFontText>& t) {
    t.Field("fontType", &BmpFontText::fontType).Field("inputText", &BmpFontText::inputText);
}

void BmpFontText::CopyFrom(const BmpFontText& o, const engine::CloneMap& map) {
    Text::CopyFrom(o, map);
    fontType = o.fontType;
    inputText = o.inputText;
}

void BmpFontText::SetBmpText(const std::string& value) {
    inputText = value;
    SetText(getApplyText(fontType, value));
}

std::string BmpFontText::getApplyText(BmpFontType type, std::string_view text) {
    std::string out;
    const std::u16string units = Utf16::FromUtf8(text);
    for (char16_t unit : units) out += getStr(getAscii(type, std::u16string_view(&unit, 1)));
    return out;
}

int BmpFontText::getAscii(BmpFontType type, std::u16string_view symbol) {
    // For example "x" sits at position 12, giving 212 for ComboNumber and 262 for StreakNumber.
    // The table must stay within _idLength entries or the ranges of the two types overlap.
    for (std::size_t p = 0; p < s_FontText.size(); ++p)
        if (s_FontText[p] == symbol) return static_cast<int>(p) + _startId + static_cast<int>(type) * _idLength;
    return -1;
}

std::string BmpFontText::getStr(int code) {
    std::string out;
    // Drops the -1 of an unknown symbol.
    if (code > 0) Utf16::AppendUtf8(out, static_cast<char32_t>(code));
    return out;
}
