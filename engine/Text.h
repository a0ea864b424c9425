#pragma once
// A text graphic: the text laid out in the rectangle with its font, size, style, line spacing,
// alignment, wrapping and rich-text tags (<b>, <i>, <color=#rrggbb[aa]|name>, <size=n>,
// <quad .../>). Its mesh is the generator's stream: four vertices for every UTF-16 unit of the
// text as given (engine/TextGenerator.h says which quads are empty).
#include <memory>
#include <string>
#include <vector>

#include "engine/Graphic.h"
#include "engine/LayoutElement.h"
#include "engine/TextGenerator.h"

namespace engine {

template <class T>
class FieldTable;
class Font;

class Text : public Graphic, public ILayoutElement {
public:
    const std::string& text() const { return _text; }
    virtual void SetText(const std::string& text);
    const std::shared_ptr<Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<Font> font);
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool SupportRichText() const { return _richText; }
    void SetSupportRichText(bool rich);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    HorizontalWrapMode HorizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);

    // The settings the text is laid out with in a rectangle.
    TextGenerationSettings GetGenerationSettings(Rect rect) const;
    // Glyphs of the current mesh, one a quad (for the renderer's glyph atlas).
    const std::vector<TextGlyph>& Glyphs();
    const std::vector<TextLine>& Lines();

    // Width of the text unwrapped; height of the text wrapped at the rectangle's width.
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    void CopyFrom(const Text& original, const class CloneMap& map);
    static void Fields(FieldTable<Text>& t);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    template <class V>
    void Set(V& field, V value);

    std::string _text;
    std::shared_ptr<Font> _font;
    int _fontSize = 14;
    FontStyle _fontStyle = FontStyle::Normal;
    float _lineSpacing = 1;
    bool _richText = true;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
    TextGenerator _generator;
};

}  // namespace engine
