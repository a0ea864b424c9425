/*
 * Checks how a text label turns a string into lines, sizes and a mesh. Make builds a label with a
 * font from memory, and the tests then change one property at a time and read Lines, the preferred
 * sizes, Glyphs or the mesh again, which must reflect the change without an explicit rebuild. The
 * mesh holds one quad per UTF-16 unit of the string, tags and line breaks included, so a unit's
 * index also finds its vertices. The last test uses a real outline font and compares the label's
 * sizes with the font's own figures.
 */
#include "engine/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Shadow.h"
#include "tests/support/MemoryFont.h"
#include "tests/support/TestWorld.h"

using engine::HorizontalWrapMode;
using engine::Text;
using engine::TextAnchor;
using engine::VerticalWrapMode;

namespace {

class TextTest : public WorldTest {
protected:
    // The pivot at (0, 0) puts the rectangle's lower-left corner at the origin, so vertex
    // positions can be compared directly with distances inside the rectangle. At size 10 the
    // expected figures rest on an advance of 10 for "a", "b", "c" and the space, 20 for "W", and a
    // line height of 12.
    Text* Make(const std::string& s, engine::Vector2 size = {100, 100}) {
        auto* text = engine::SceneObject::Create("Label")->AddComponent<Text>();
        text->GetRectTransform()->SetPivot({0, 0});
        text->GetRectTransform()->SetSizeDelta(size);
        text->SetFont(MemoryFont());
        text->SetFontSize(10);
        text->SetText(s);
        return text;
    }
    static int Quads(Text* t) { return static_cast<int>(t->GetMesh().vertices.size()) / 4; }
    // The lower-left corner of the quad of a UTF-16 unit.
    static engine::Vector3 Corner(Text* t, int unit) { return t->GetMesh().vertices[static_cast<std::size_t>(unit) * 4].position; }
};

}  // namespace

TEST_F(TextTest, FourVerticesForEveryUnitOfTheTextAsGiven) {
    // Units that show nothing keep a quad of zero size, so later units keep their index. For
    // "<b>ab</b>" that is 3 + 2 + 4 = 9 quads with 2 pictures; the colour and size row is 15 + 1 +
    // 8 + 9 + 1 + 7 = 41 quads, again with 2 pictures.
    struct Row {
        const char* text;
        int quads;
        int pictures;  // quads of non-zero size
    } rows[] = {
        {"ab c", 4, 3},
        {"a\nb", 3, 2},
        {"<b>ab</b>", 9, 2},
        {"<color=#ff0000>a</color><size=20>b</size>", 41, 2},
        {"\xe4\xb8\xad", 1, 0},         // a character the font lacks
        {"\xf0\x9f\x98\x80" "a", 3, 1},  // a surrogate pair is two units
        {"", 0, 0},
    };
    for (const Row& row : rows) {
        Text* t = Make(row.text);
        EXPECT_EQ(Quads(t), row.quads) << row.text;
        // Two triangles per quad make six indices, also for the quads of zero size.
        EXPECT_EQ(t->GetMesh().indices.size(), static_cast<std::size_t>(row.quads) * 6) << row.text;
        int pictures = 0;
        // A glyph entry with character 0 stands for a unit that draws nothing; the comparison adds
        // 1 for the others.
        for (const engine::TextGlyph& g : t->Glyphs()) pictures += g.character != 0;
        EXPECT_EQ(pictures, row.pictures) << row.text;
        ASSERT_EQ(t->Glyphs().size(), static_cast<std::size_t>(row.quads));
    }
}

TEST_F(TextTest, PreferredSizesFollowTagsSpacesAndLines) {
    // Worked from the font's figures: "<size=20>a</size>b" is 20 + 10 = 30 wide, bold adds a
    // sixteenth of the font size to the advance, and the quad tag is 20 * 1.5 = 30 wide while the
    // line stays 12 high. A line break at the end opens another line, hence 24 for "a\n".
    struct Row {
        const char* text;
        float width, height;
    } rows[] = {
        {"ab c", 40, 12},
        {"ab  ", 20, 12},                       // trailing spaces take no width
        {"a\nWb", 30, 24},
        {"<size=20>a</size>b", 30, 24},        // the line grows with its largest size
        {"<b>a</b>", 10 + 10.0f / 16, 12},
        {"</b>a", 20, 12},                      // a close without an open is text: its "b" shows
        {"<color=nope>a", 20, 12},              // so is a colour that is none: the "c" of "color" shows
        {"<quad name=Gold size=20 width=1.5 />", 30, 12},
        {"a\n", 10, 24},
    };
    for (const Row& row : rows) {
        Text* t = Make(row.text);
        EXPECT_FLOAT_EQ(t->PreferredWidth(), row.width) << row.text;
        EXPECT_FLOAT_EQ(t->PreferredHeight(), row.height) << row.text;
    }
    Text* spaced = Make("a\nb\nc");
    spaced->SetLineSpacing(1.5f);
    // The spacing factor applies to the steps between lines, not to the last line: 18 + 18 + 12 =
    // 48.
    EXPECT_FLOAT_EQ(spaced->PreferredHeight(), 12 * 1.5f * 2 + 12);
}

TEST_F(TextTest, WrapsAtSpacesThenInsideWordsAndMeasuresTheWrappedHeight) {
    // In a width of 25, "ab" takes 20 and its trailing space does not count, while "ab ab" would
    // need 50. "aaaa" needs 40 and has no space to break at, so it is split into two and two.
    Text* t = Make("ab ab aaaa", {25, 100});
    const auto& lines = t->Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].startUnit, 0);
    EXPECT_EQ(lines[0].unitCount, 3);  // "ab " keeps its space
    EXPECT_FLOAT_EQ(lines[0].width, 20);
    EXPECT_EQ(lines[1].startUnit, 3);
    EXPECT_EQ(lines[2].startUnit, 6);  // "aaaa" breaks inside the word
    EXPECT_EQ(lines[2].unitCount, 2);
    // Wrapping adds and drops no units: the ten characters still give ten quads.
    EXPECT_EQ(Quads(t), 10);
    EXPECT_FLOAT_EQ(t->PreferredHeight(), 48);
    // The preferred width is that of the unwrapped text, ten advances of 10, whereas the height
    // above is for the four wrapped lines.
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 100);
    // Second line starts again at the left edge, one line lower.
    EXPECT_FLOAT_EQ(Corner(t, 3).x, 0);
    EXPECT_FLOAT_EQ(Corner(t, 0).y - Corner(t, 3).y, 12);

    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(t->Lines().size(), 1u);
}

TEST_F(TextTest, TruncationEndsTheStreamAtTheLastLineThatFits) {
    Text* t = Make("ab\nab\nab", {100, 30});
    // The six quads are "ab", a line break, "ab" and its line break; the cut drops the units of
    // the third line instead of leaving empty quads for them.
    EXPECT_EQ(Quads(t), 6);  // two lines of 12 fit in 30, the third does not
    t->SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(Quads(t), 8);
    t->GetRectTransform()->SetSizeDelta({100, 5});
    t->SetVerticalOverflow(VerticalWrapMode::Truncate);
    // With a height of 5 not even the first line of 12 fits, so the mesh is empty.
    EXPECT_EQ(Quads(t), 0);
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
    // The line box is 10 wide and 12 high. Its top lies at 100, 50 + 6 and 12 for the three
    // anchors, and the picture's lower edge 12 below that; its left edge lies at 0, 50 - 5 and 100
    // - 10.
    struct Row {
        TextAnchor anchor;
        float x, y;  // lower-left corner of the "a" picture
    } rows[] = {
        {TextAnchor::UpperLeft, 0, 100 - 9 - 3},
        {TextAnchor::MiddleCenter, 45, 50 + 6 - 9 - 3},
        {TextAnchor::LowerRight, 90, 12 - 9 - 3},
    };
    for (const Row& row : rows) {
        Text* t = Make("a");
        t->SetAlignment(row.anchor);
        EXPECT_FLOAT_EQ(Corner(t, 0).x, row.x);
        EXPECT_FLOAT_EQ(Corner(t, 0).y, row.y);
    }
}

TEST_F(TextTest, ColourTagsColourTheirCharactersOnly) {
    Text* t = Make("<color=#ff000080>a</color>b<color=zz>c");
    const auto& v = t->GetMesh().vertices;
    EXPECT_EQ(v[15 * 4].color, engine::Color32(255, 0, 0, 128));
    EXPECT_EQ(v[24 * 4].color, engine::Color32(255, 255, 255, 255));
    // The last vertex belongs to "c", which stays white because "zz" is no colour and opens no
    // tag.
    EXPECT_EQ(v.back().color, engine::Color32(255, 255, 255, 255));
    // Rich text off: tags are characters like any other.
    t->SetSupportRichText(false);
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 60);  // a, b, c and the three "c"s of the tags
}

TEST_F(TextTest, MeshFollowsTheRectangleAndTheText) {
    Text* t = Make("a");
    engine::Vector3 before = Corner(t, 0);
    t->GetRectTransform()->SetSizeDelta({100, 200});
    // The text hangs from the top edge and the pivot is at the bottom, so 100 more height lifts it
    // by 100.
    EXPECT_FLOAT_EQ(Corner(t, 0).y - before.y, 100);
    t->SetText("ab");
    EXPECT_EQ(Quads(t), 2);
}

TEST_F(TextTest, OutlineAndShadowDrawCopiesBelowTheText) {
    Text* t = Make("a");
    auto* outline = t->GetSceneObject()->AddComponent<engine::Outline>();
    outline->SetEffectDistance({2, 1});
    outline->SetEffectColor({0, 0, 1, 0.5f});
    const auto& mesh = t->GetMesh();
    // Four displaced copies and the text itself make 5 quads: 20 vertices and 30 indices. The
    // copies come first in the mesh, so they are drawn beneath, and the text's own quad starts at
    // vertex 16.
    ASSERT_EQ(mesh.vertices.size(), 20u);
    ASSERT_EQ(mesh.indices.size(), 30u);
    engine::Vector3 own = mesh.vertices[16].position;
    EXPECT_EQ(mesh.vertices[16].color, engine::Color32(255, 255, 255, 255));
    const float offsets[4][2] = {{2, 1}, {2, -1}, {-2, 1}, {-2, -1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(mesh.vertices[static_cast<std::size_t>(k) * 4].position.x, own.x + offsets[k][0]);
        EXPECT_FLOAT_EQ(mesh.vertices[static_cast<std::size_t>(k) * 4].position.y, own.y + offsets[k][1]);
        // An alpha of 0.5 is 127.5 of 255 and rounds up to 128.
        EXPECT_EQ(mesh.vertices[static_cast<std::size_t>(k) * 4].color, engine::Color32(0, 0, 255, 128));
        EXPECT_EQ(mesh.indices[static_cast<std::size_t>(k) * 6], static_cast<std::uint32_t>(k) * 4);
    }
    outline->SetEnabled(false);
    EXPECT_EQ(t->GetMesh().vertices.size(), 4u);

    auto* shadow = t->GetSceneObject()->AddComponent<engine::Shadow>();
    // A shadow adds a single copy, and the disabled outline adds none: 4 + 4 vertices.
    EXPECT_EQ(t->GetMesh().vertices.size(), 8u);
    shadow->SetEffectDistance({3, -3});
    EXPECT_FLOAT_EQ(t->GetMesh().vertices[0].position.x, t->GetMesh().vertices[4].position.x + 3);
}

TEST_F(TextTest, OutlineFontWidthsComeFromFreeType) {
    std::ifstream in(std::string(TILEGAME_CONTENT_DIR) + "/Resources/Fonts/DejaVuSans.ttf", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto font = engine::Font::FromOutline("DejaVuSans", engine::Bytes(bytes.begin(), bytes.end()));
    ASSERT_TRUE(font);
    Text* t = Make("Hi, you");
    t->SetFont(font);
    t->SetFontSize(24);
    float sum = 0;
    // The plain sum of the advances must equal the label's width, so no kerning or other
    // adjustment between characters may enter the layout.
    for (char c : std::string("Hi, you")) {
        engine::CharacterInfo info;
        ASSERT_TRUE(font->GetCharacterInfo(static_cast<unsigned char>(c), 24, info));
        sum += info.advance;
    }
    EXPECT_FLOAT_EQ(t->PreferredWidth(), sum);
    EXPECT_FLOAT_EQ(t->PreferredHeight(), font->LineHeight(24));
    EXPECT_EQ(Quads(t), 7);
}
