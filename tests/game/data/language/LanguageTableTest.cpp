// The shipped language table: every text in every language, with the same placeholders and
// markup as its English text, and translated rather than copied.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Font.h"
#include "engine/Resources.h"
#include "game/core/Utf16.h"
#include "game/data/language/LanguageType.h"
#include "game/data/tables/TableTemplates.h"
#include "tests/game/data/ConfigFiles.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr int kLanguages = TableTemplateLanguage::LanguageTypeCount;
constexpr int kEnglish = static_cast<int>(LanguageType::English);

std::string NameOf(int language) { return *EnumTableOf<LanguageType>().NameOf(static_cast<LanguageType>(language)); }

struct TextRow {
    int line = 0;
    std::vector<std::string> cells;  // the id, then one text per language
};

std::vector<TextRow> ShippedRows(const std::string& table = "language/language") {
    std::vector<TextRow> rows;
    std::ifstream in(SourceRoot() + "/content/tables/" + table + ".tsv");
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        TextRow row{++line, {}};
        std::stringstream cells(text);
        for (std::string cell; std::getline(cells, cell, '\t');) row.cells.push_back(cell);
        if (!text.empty() && text.back() == '\t') row.cells.emplace_back();
        rows.push_back(std::move(row));
    }
    return rows;
}

// What a translation must carry over unchanged: composite-format placeholders, rich-text and
// table markup, emoji codes, line-break and space marks, and the "|" that splits a text.
std::multiset<std::string> Markup(const std::string& text) {
    static const std::regex pattern(R"(\{\d+[^}]*\}|<[^>]*>|\[[^\]]*\]|#\d{3}|&[nr]|\|)");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// The texts a language writes as English does, by row id: the word is the same there.
const std::map<int, std::set<LanguageType>>& SameAsEnglish() {
    static const std::map<int, std::set<LanguageType>> same{
        // "Level" is the word players of these languages use.
        {100, {LanguageType::YinNi, LanguageType::German}},
        // "Magnet" is the word in Indonesian, Malay and German.
        {624, {LanguageType::YinNi, LanguageType::Malay, LanguageType::German}},
        // "Shop" is the word German players see in games.
        {595, {LanguageType::German}},
        // "Vibration" is the word in French and German.
        {710, {LanguageType::France, LanguageType::German}},
        // "OK" on a button is at home in these languages.
        {10026, {LanguageType::Japanese, LanguageType::BaXi, LanguageType::Malay, LanguageType::France,
                 LanguageType::German}},
    };
    return same;
}

}  // namespace

TEST(LanguageTableTest, EveryRowHasATextInEveryLanguageWithTheMarkupOfItsEnglishText) {
    const std::vector<TextRow> rows = ShippedRows();
    ASSERT_GT(rows.size(), 100u);
    std::set<int> ids;
    for (const TextRow& row : rows) {
        ASSERT_EQ(row.cells.size(), static_cast<std::size_t>(kLanguages + 1)) << "line " << row.line;
        const int id = std::stoi(row.cells[0]);
        EXPECT_TRUE(ids.insert(id).second) << "row " << id << " twice";
        const std::string& english = row.cells[kEnglish + 1];
        for (int language = 0; language < kLanguages; ++language) {
            const std::string& text = row.cells[static_cast<std::size_t>(language) + 1];
            const std::string name = NameOf(language);
            EXPECT_FALSE(text.empty()) << "row " << id << ", " << name;
            EXPECT_EQ(text.find_first_not_of(" "), 0u) << "row " << id << ", " << name << " starts with a space";
            EXPECT_EQ(Markup(text), Markup(english)) << "row " << id << ", " << name << ": " << text;
        }
    }
    // Every text id the code names has its row.
    for (LanguageId id : EnumTableOf<LanguageId>().Values()) EXPECT_TRUE(ids.contains(static_cast<int>(id))) << static_cast<int>(id);
}

TEST(LanguageTableTest, NoLanguageButEnglishRepeatsTheEnglishTextOutsideTheExplainedList) {
    std::set<std::pair<int, int>> used;
    for (const TextRow& row : ShippedRows()) {
        ASSERT_EQ(row.cells.size(), static_cast<std::size_t>(kLanguages + 1)) << "line " << row.line;
        const int id = std::stoi(row.cells[0]);
        const std::string& english = row.cells[kEnglish + 1];
        auto allowed = SameAsEnglish().find(id);
        for (int language = 0; language < kLanguages; ++language) {
            if (language == kEnglish || row.cells[static_cast<std::size_t>(language) + 1] != english) continue;
            const bool listed = allowed != SameAsEnglish().end() && allowed->second.contains(static_cast<LanguageType>(language));
            EXPECT_TRUE(listed) << "row " << id << " repeats the English text in " << NameOf(language);
            used.insert({id, language});
        }
    }
    // The list holds only what the table still needs.
    for (const auto& [id, languages] : SameAsEnglish())
        for (LanguageType language : languages)
            EXPECT_TRUE(used.contains({id, static_cast<int>(language)})) << "row " << id << " is translated now in " << NameOf(static_cast<int>(language));
}

// The labels' font as the build ships it, with its fallback chain.
class GlyphCoverageTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Application::SetDataPath(TILEGAME_CONTENT_DIR);
    }
};

TEST_F(GlyphCoverageTest, EveryCharacterOfEveryTextAndLanguageNameHasAGlyphInTheLabelFontChain) {
    auto font = engine::Resources::Load<engine::Font>("Fonts/DejaVuSans");
    ASSERT_TRUE(font);
    int checked = 0;
    for (const char* table : {"language/language", "public/language_country"}) {
        for (const TextRow& row : ShippedRows(table)) {
            for (std::size_t column = 1; column < row.cells.size(); ++column) {
                for (char16_t unit : Utf16::FromUtf8(row.cells[column])) {
                    ASSERT_FALSE(unit >= 0xD800 && unit < 0xE000) << table << " line " << row.line;
                    ++checked;
                    if (font->HasCharacter(unit)) continue;
                    std::string ch;
                    Utf16::AppendUtf8(ch, unit);
                    ADD_FAILURE() << table << " line " << row.line << ", column " << column << ": no glyph for " << ch << " (U+"
                                  << std::hex << static_cast<int>(unit) << std::dec << ")";
                }
            }
        }
    }
    EXPECT_GT(checked, 10000);
    // Glyphs the chain takes from each fallback draw as pictures, not empty boxes.
    for (char32_t ch : {U'\u4F60', U'\u7E7C', U'\u3042', U'\uD55C', U'\u0E01', U'\u1EBF', U'\u0416'}) {
        engine::GlyphBitmap drawn;
        ASSERT_TRUE(font->RenderGlyph(ch, 28, false, drawn)) << static_cast<int>(ch);
        EXPECT_GT(drawn.width * drawn.height, 40) << static_cast<int>(ch);
    }
}
