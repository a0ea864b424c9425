/*
 * Checks how number text becomes glyph codes of a bitmap font. SetBmpText maps each known symbol
 * of a UTF-8 string to the code its font type gives it; the label then holds those codes as UTF-8,
 * while bmpText() still returns the input. The last test ties the same codes to the shipped font,
 * which must have a glyph for each.
 */
#include "game/ui/text/BmpFontText.h"

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Font.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "game/core/Utf16.h"
#include "tests/support/TestWorld.h"

namespace {

class BmpFontTextTest : public WorldTest {};

std::u16string Codes(std::initializer_list<int> codes) {
    std::u16string out;
    for (int c : codes) out += static_cast<char16_t>(c);
    return out;
}

TEST_F(BmpFontTextTest, SymbolsMapToTheGlyphCodesOfTheirFontType) {
    // Both font types keep the same symbol order, 50 codes apart: '1' is 201 or 251 and '+' is 210
    // or 260. An unknown symbol is dropped, so "a9" shows 209 alone.
    struct Case {
        const char* input;
        BmpFontType type;
        std::u16string shown;
    } cases[] = {
        {"12+3", BmpFontType::ComboNumber, Codes({201, 202, 210, 203})},
        {"12+3", BmpFontType::StreakNumber, Codes({251, 252, 260, 253})},
        {"-5", BmpFontType::ComboNumber, Codes({211, 205})},
        {"a9", BmpFontType::ComboNumber, Codes({209})},
        {"3\xe4\xb8\x87\xe4\xba\xbf", BmpFontType::StreakNumber, Codes({253, 267, 268})},  // 3, wan, yi
        {"", BmpFontType::ComboNumber, u""},
    };
    for (const Case& c : cases) {
        auto* text = engine::SceneObject::Create("Number")->AddComponent<BmpFontText>();
        text->fontType = c.type;
        text->SetBmpText(c.input);
        EXPECT_EQ(text->bmpText(), c.input);
        EXPECT_EQ(Utf16::FromUtf8(text->text()), c.shown) << c.input;
    }
    // An unknown symbol gives -1, and getStr answers zero or a negative code with an empty string,
    // so chaining the two adds nothing to the text.
    EXPECT_EQ(BmpFontText::getAscii(BmpFontType::ComboNumber, u"a"), -1);
    EXPECT_EQ(BmpFontText::getStr(0), "");
    EXPECT_EQ(BmpFontText::getStr(-1), "");
}

// The shipped font draws every symbol of both font types, and nothing between them.
TEST_F(BmpFontTextTest, TheShippedFontHasAGlyphForEverySymbol) {
    engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
    auto font = engine::Resources::Load<engine::Font>("Fonts/BmpNumbers");
    ASSERT_TRUE(font);
    for (BmpFontType type : {BmpFontType::ComboNumber, BmpFontType::StreakNumber})
        for (std::u16string_view symbol : BmpFontText::s_FontText)
            EXPECT_TRUE(font->HasCharacter(static_cast<char32_t>(BmpFontText::getAscii(type, symbol))));
    EXPECT_FALSE(font->HasCharacter(219));
    EXPECT_FALSE(font->HasCharacter(249));
    EXPECT_EQ(font->TexturePath(), "UI/Fonts/BmpNumbers");
}

}  // namespace
