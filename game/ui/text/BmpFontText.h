#pragma once
// A text drawn from the bitmap font of pictured digits and signs (combo and win-streak numbers):
// each symbol maps to the font's glyph code for its font type; other characters vanish.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Text.h"

enum class BmpFontType : std::int32_t { ComboNumber = 0, StreakNumber = 1 };

class BmpFontText : public engine::Text {
public:
    static constexpr std::array<std::u16string_view, 19> s_FontText = {
        u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"+", u"-", u"x", u"/", u".", u"K", u"M", u"万", u"亿"};
    static constexpr int _startId = 200;
    static constexpr int _idLength = 50;

    BmpFontType fontType = BmpFontType::ComboNumber;
    std::string inputText;

    const std::string& bmpText() const { return inputText; }
    void SetBmpText(const std::string& value);

    static std::string getApplyText(BmpFontType type, std::string_view text);
    // The glyph code of one symbol; -1 for a symbol outside the table.
    static int getAscii(BmpFontType type, std::u16string_view symbol);
    static std::string getStr(int code);

    void CopyFrom(const BmpFontText& original, const engine::CloneMap& map);
    static void Fields(engine::FieldTable<BmpFontText>& t);
};
