#pragma once
// Fonts with their metrics. Two kinds: outline fonts (.ttf, .otf) measured through FreeType at
// any size, and the game's bitmap fonts (.fontsettings), a JSON table of characters:
//     {"lineHeight": 40, "ascent": 32, "size": 32, "texture": "UI/Fonts/Digits",
//      "characters": [{"char": "0", "advance": 20, "rect": [x, y, w, h]}, ...]}
// A bitmap font has one size; asked for another it scales its metrics.
// An outline font may name fallback outline fonts in a text file next to it,
// `<path>.fallbacks`, one resource path a line: a character the font lacks is measured and
// drawn from the first of them that has it, at the same size, on the same baseline. Line
// height and ascent stay the font's own.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Rect.h"

namespace engine {

// A glyph's coverage as drawn by FreeType: one byte a pixel, rows top first; `left` and `top`
// place the bitmap's top-left corner from the pen's origin on the baseline.
struct GlyphBitmap {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<std::uint8_t> coverage;
};

struct CharacterInfo {
    char32_t index = 0;
    float advance = 0;  // pixels to the next character's origin
    Rect glyph;         // outline fonts: the glyph box from the origin; bitmap fonts: the texture rect
};

class Font : public Asset {
public:
    ~Font() override;
    bool IsDynamic() const { return _face != nullptr; }
    // The size the font was made for (bitmap fonts) or the default size (outline fonts).
    int FontSize() const { return _size; }
    float LineHeight(int size) const;
    float Ascent(int size) const;
    // False when neither the font nor its fallbacks have a glyph for the character.
    bool GetCharacterInfo(char32_t ch, int size, CharacterInfo& info) const;
    bool HasCharacter(char32_t ch) const;
    // Outline fonts: the glyph drawn at that size (bold thickens the outline); false when the
    // font is a bitmap font or neither it nor its fallbacks have the character.
    bool RenderGlyph(char32_t ch, int size, bool bold, GlyphBitmap& out) const;
    // The fonts asked, in order, for a character this one lacks.
    const std::vector<std::shared_ptr<Font>>& Fallbacks() const { return _fallbacks; }
    // Outline fonts only; a bitmap font, or a fallback with fallbacks of its own, is refused.
    bool SetFallbacks(std::vector<std::shared_ptr<Font>> fallbacks);
    // Bitmap fonts: the resource path of their texture.
    const std::string& TexturePath() const { return _texturePath; }
    std::size_t MemorySize() const override { return sizeof(*this) + _data.size() + _characters.size() * sizeof(CharacterInfo); }

    // Outline font bytes through FreeType; null (with `error`) for what FreeType cannot open.
    static std::shared_ptr<Font> FromOutline(std::string name, Bytes data, std::string* error = nullptr);
    static std::shared_ptr<Font> Read(const AssetFiles& files, const std::string& path);

    explicit Font(std::string name) : Asset(std::move(name)) {}

private:
    bool SetSize(int size) const;
    static void ReadFallbacks(const AssetFiles& files, const std::string& path, const Bytes& list, Font& font);
    bool HasOwnCharacter(char32_t ch) const;
    // The font of the chain that draws the character: this one, a fallback, or null.
    const Font* DrawerOf(char32_t ch) const;

    Bytes _data;  // FreeType reads the face from here while the font lives
    void* _face = nullptr;
    int _size = 16;
    float _lineHeight = 0, _ascent = 0;  // bitmap fonts, at _size
    std::map<char32_t, CharacterInfo> _characters;
    std::string _texturePath;
    std::vector<std::shared_ptr<Font>> _fallbacks;
    // Outline fonts: glyph metrics by (character, size), read from FreeType once; index 0 marks
    // a character the font lacks.
    mutable std::unordered_map<std::uint64_t, CharacterInfo> _glyphs;
};

}  // namespace engine
