/*
 * Connects the text component's properties to the generator that lays the text out. The setters
 * mark the vertices dirty when a value really changes, and OnPopulateMesh runs the generator with
 * the current settings and passes its mesh on. Glyphs and Lines read the results of that same run,
 * while the preferred sizes are worked out apart from it and leave the stored layout alone.
 */
#include "engine/Text.h"

#include "engine/ComponentFields.h"
#include "engine/RectTransform.h"

namespace engine {
namespace {
// The comma operator runs the registration during static initialisation and yields true; the
// constant exists just for that effect.
[[maybe_unused]] const bool registered = (DescribeComponent<Text>(), true);
}  // namespace

void Text::Fields(FieldTable<Text>& t) {
    t.Field<Color>("color", &Text::color)
        .Field<bool>("raycastTarget", &Text::raycastTarget)
        .Field("text", &Text::_text)
        .Field("fontSize", &Text::_fontSize)
        .Field("fontStyle", &Text::_fontStyle)
        .Field("lineSpacing", &Text::_lineSpacing)
        .Field("richText", &Text::_richText)
        .Field("alignment", &Text::_alignment)
        .Field("horizontalOverflow", &Text::_horizontalOverflow)
        .Field("verticalOverflow", &Text::_verticalOverflow);
}

template <class V>
void Text::Set(V& field, V value) {
    // An equal value causes no rebuild. Fonts compare by pointer, so setting the same Font object
    // again does nothing.
    if (field == value) return;
    field = std::move(value);
    SetVerticesDirty();
}

void Text::SetText(const std::string& text) { Set(_text, text); }
void Text::SetFont(std::shared_ptr<Font> font) { Set(_font, std::move(font)); }
void Text::SetFontSize(int size) { Set(_fontSize, size); }
void Text::SetFontStyle(FontStyle style) { Set(_fontStyle, style); }
void Text::SetLineSpacing(float spacing) { Set(_lineSpacing, spacing); }
void Text::SetSupportRichText(bool rich) { Set(_richText, rich); }
void Text::SetAlignment(TextAnchor alignment) { Set(_alignment, alignment); }
void Text::SetHorizontalOverflow(HorizontalWrapMode mode) { Set(_horizontalOverflow, mode); }
void Text::SetVerticalOverflow(VerticalWrapMode mode) { Set(_verticalOverflow, mode); }

TextGenerationSettings Text::GetGenerationSettings(Rect rect) const {
    TextGenerationSettings s;
    s.font = _font;
    s.fontSize = _fontSize;
    s.fontStyle = _fontStyle;
    s.lineSpacing = _lineSpacing;
    s.richText = _richText;
    s.alignment = _alignment;
    s.horizontalOverflow = _horizontalOverflow;
    s.verticalOverflow = _verticalOverflow;
    s.color = color;
    s.rect = rect;
    return s;
}

const std::vector<TextGlyph>& Text::Glyphs() {
    // The generator is filled in OnPopulateMesh alone, so the mesh is asked for first to bring the
    // glyphs up to date.
    GetMesh();
    return _generator.Glyphs();
}

const std::vector<TextLine>& Text::Lines() {
    GetMesh();
    return _generator.Lines();
}

float Text::PreferredWidth() const {
    return _font ? TextGenerator::PreferredWidth(_text, GetGenerationSettings({})) : 0;
}

float Text::PreferredHeight() const {
    if (!_font) return 0;
    RectTransform* rt = GetRectTransform();
    return TextGenerator::PreferredHeight(_text, GetGenerationSettings(rt ? rt->GetRect() : Rect()));
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    _generator.Populate(_text, GetGenerationSettings(MeshRect()));
    vh.Mesh() = _generator.Vertices().Mesh();
}

// The generator is left out because its content is derived: the copy fills its own in
// OnPopulateMesh. The font is shared with the original, not duplicated.
void Text::CopyFrom(const Text& o, const CloneMap& map) {
    Graphic::CopyFrom(o, map);
    _text = o._text;
    _font = o._font;
    _fontSize = o._fontSize;
    _fontStyle = o._fontStyle;
    _lineSpacing = o._lineSpacing;
    _richText = o._richText;
    _alignment = o._alignment;
    _horizontalOverflow = o._horizontalOverflow;
    _verticalOverflow = o._verticalOverflow;
}

}  // namespace engine
