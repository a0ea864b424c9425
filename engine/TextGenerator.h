#pragma once
// Lays out a text: rich-text tags, line breaking, line spacing, alignment and overflow. The
// result has one quad of four vertices for every UTF-16 unit of the text as given, in text order,
// so code can find the quad of a character by its position: characters without a picture
// (spaces, line breaks, the characters of tags, the second unit of a surrogate pair, characters
// the font lacks) get a quad of zero size at the pen position. A text cut off by its
// rectangle (vertical truncation) ends its stream at the last line that fits. The quad tag
// <quad name=... size=S width=W /> draws its first character as an empty box S high and S x W
// wide for a picture laid over it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/TextAnchor.h"
#include "engine/VertexHelper.h"

namespace engine {

class Font;

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct TextGenerationSettings {
    std::shared_ptr<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Color color = Color::white();
    // The rectangle the text is laid into, in the graphic's local space.
    Rect rect;
};

// What the renderer needs to fill a character's quad from its glyph atlas.
struct TextGlyph {
    char32_t character = 0;  // 0 for a quad of zero size
    int size = 0;
    bool bold = false;
    bool italic = false;
};

struct TextLine {
    int startUnit = 0;  // first UTF-16 unit of the line
    int unitCount = 0;
    float width = 0;
    float height = 0;
    float baseline = 0;  // y of the line's baseline in the rectangle's space
};

class TextGenerator {
public:
    // Lays the text out; returns false (and an empty result) without a font.
    bool Populate(const std::string& text, const TextGenerationSettings& settings);

    // The quads, four vertices each, with their triangles.
    const VertexHelper& Vertices() const { return _vertices; }
    // One entry a quad.
    const std::vector<TextGlyph>& Glyphs() const { return _glyphs; }
    const std::vector<TextLine>& Lines() const { return _lines; }
    // Widest line and height of all lines, whether they fit the rectangle or not.
    float Width() const { return _width; }
    float Height() const { return _height; }

    // Width of the text on one line per line break; height of the text wrapped at `width`.
    static float PreferredWidth(const std::string& text, TextGenerationSettings settings);
    static float PreferredHeight(const std::string& text, TextGenerationSettings settings);

private:
    VertexHelper _vertices;
    std::vector<TextGlyph> _glyphs;
    std::vector<TextLine> _lines;
    float _width = 0, _height = 0;
};

}  // namespace engine
