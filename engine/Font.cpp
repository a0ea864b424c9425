/*
 * Measures and draws the characters of outline fonts through FreeType, and measures those of
 * bitmap fonts from a JSON table. Read picks the kind by extension and fills the font, fallbacks
 * included, before handing it out. Afterwards, whether _face is set decides which path a query
 * takes. Glyph queries on an outline font first ask DrawerOf which font of the chain has the
 * character, then set the size on that font's face and load the glyph, so size and loaded glyph
 * are shared state that the next query overwrites.
 */
#include "engine/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H


#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {
namespace {

// One FreeType library for the process; faces are used from the main thread only.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return library;
}

// The first code point of UTF-8 text; 0 for none or a broken sequence.
char32_t FirstCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = b(0);
    if (c < 0x80) return c;
    std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (n == 0 || s.size() < n) return 0;
    // The mask strips the length bits from the lead byte, then each following byte adds six bits.
    // For C3 A9, n is 2 and the mask 0x1F: 0x03 shifted by six is 0xC0, and 0x29 added gives 0xE9.
    char32_t cp = c & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    return cp;
}

}  // namespace

// A fallback that cannot be read is left out with its error; the font itself still serves.
void Font::ReadFallbacks(const AssetFiles& files, const std::string& path, const Bytes& list, Font& font) {
    std::vector<std::shared_ptr<Font>> fallbacks;
    std::string text(list.begin(), list.end());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // On a last line without a newline, end is the text's size, so start passes it and the
        // loop stops.
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // A font listed as its own fallback would only repeat a lookup that had already failed.
        if (line.empty() || line == path) continue;
        std::string ext = files.FindExtension(line, {".ttf", ".otf"});
        std::optional<Bytes> bytes = ext.empty() ? std::nullopt : files.Read(line + ext);
        std::string error = "no such outline font";
        // Going through FromOutline and not Read leaves the fallback's own .fallbacks list unread;
        // SetFallbacks would refuse the whole set over one member with fallbacks.
        std::shared_ptr<Font> fallback = bytes ? FromOutline(AssetNameOf(line), std::move(*bytes), &error) : nullptr;
        if (!fallback) {
            Log::Error("Resources: fallback font " + line + " of " + path + " from " + files.Describe() + ": " + error);
            continue;
        }
        fallbacks.push_back(std::move(fallback));
    }
    font.SetFallbacks(std::move(fallbacks));
}

// The face is released in the body, while _data, which it reads from, is still alive; members are
// destroyed after the body.
Font::~Font() {
    if (_face) FT_Done_Face(static_cast<FT_Face>(_face));
}

// A size of 0 or less means the default. The size sticks to the face, so it must be set again
// before each metric read or glyph load. The width of 0 tells FreeType to use the height for both.
bool Font::SetSize(int size) const {
    return _face && FT_Set_Pixel_Sizes(static_cast<FT_Face>(_face), 0, static_cast<FT_UInt>(size > 0 ? size : _size)) == 0;
}

float Font::LineHeight(int size) const {
    if (_face) return SetSize(size) ? static_cast<FT_Face>(_face)->size->metrics.height / 64.0f : 0;
    // With size 32 and line height 40, asking for 16 gives 40 * 16 / 32 = 20; asking for 0 gives
    // the stored 40.
    return size > 0 ? _lineHeight * static_cast<float>(size) / static_cast<float>(_size) : _lineHeight;
}

float Font::Ascent(int size) const {
    if (_face) return SetSize(size) ? static_cast<FT_Face>(_face)->size->metrics.ascender / 64.0f : 0;
    return size > 0 ? _ascent * static_cast<float>(size) / static_cast<float>(_size) : _ascent;
}

bool Font::HasOwnCharacter(char32_t ch) const {
    if (_face) return FT_Get_Char_Index(static_cast<FT_Face>(_face), ch) != 0;
    return _characters.count(ch) != 0;
}

bool Font::HasCharacter(char32_t ch) const { return DrawerOf(ch) != nullptr; }

// Fallbacks are asked for their own characters only, so the search is one level deep and the first
// match in list order wins.
const Font* Font::DrawerOf(char32_t ch) const {
    if (HasOwnCharacter(ch)) return this;
    for (const auto& fallback : _fallbacks)
        if (fallback->HasOwnCharacter(ch)) return fallback.get();
    return nullptr;
}

bool Font::SetFallbacks(std::vector<std::shared_ptr<Font>> fallbacks) {
    if (!_face) return false;
    // One unfit entry refuses the whole list and leaves the old fallbacks in place.
    for (const auto& fallback : fallbacks)
        if (!fallback || !fallback->_face || !fallback->_fallbacks.empty()) return false;
    _fallbacks = std::move(fallbacks);
    // Cached metrics may come from an old fallback, or record a miss that a new one would fill.
    _glyphs.clear();
    return true;
}

bool Font::GetCharacterInfo(char32_t ch, int size, CharacterInfo& info) const {
    if (_face) {
        // The character takes the high 32 bits and the size the low ones. Size 0 is replaced by
        // the default first, so both share one entry: 'A' at 32 is 65 << 32 | 32.
        const std::uint64_t key = (static_cast<std::uint64_t>(ch) << 32) | static_cast<std::uint32_t>(size > 0 ? size : _size);
        auto cached = _glyphs.find(key);
        if (cached == _glyphs.end()) {
            CharacterInfo read;
            const Font* drawer = DrawerOf(ch);
            auto face = static_cast<FT_Face>(_face);
            if (drawer && drawer != this) {
                if (!drawer->GetCharacterInfo(ch, size > 0 ? size : _size, read)) read = {};
            } else if (FT_UInt glyph = FT_Get_Char_Index(face, ch);
                       glyph != 0 && SetSize(size) && FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP) == 0) {
                const FT_Glyph_Metrics& m = face->glyph->metrics;
                read.index = ch;
                read.advance = face->glyph->advance.x / 64.0f;
                // The box starts at its lower edge, the top bearing less the height: a glyph 20
                // pixels high that rises 15 above the baseline has y = -5.
                read.glyph = Rect(m.horiBearingX / 64.0f, (m.horiBearingY - m.height) / 64.0f, m.width / 64.0f, m.height / 64.0f);
            }
            // Failures are stored as well, with index 0, so FreeType is not asked again on every
            // call.
            cached = _glyphs.emplace(key, read).first;
        }
        if (cached->second.index == 0) return false;
        info = cached->second;
        return true;
    }
    auto it = _characters.find(ch);
    if (it == _characters.end()) return false;
    info = it->second;
    // Only the advance scales, since the glyph rectangle lies in the texture. An advance of 20 at
    // size 32 becomes 10 at 16.
    if (size > 0 && size != _size) info.advance *= static_cast<float>(size) / static_cast<float>(_size);
    return true;
}

bool Font::RenderGlyph(char32_t ch, int size, bool bold, GlyphBitmap& out) const {
    auto face = static_cast<FT_Face>(_face);
    if (!face) return false;
    const Font* drawer = DrawerOf(ch);
    // Size 0 is resolved here, so the fallback draws at this font's default and not at its own.
    if (drawer && drawer != this) return drawer->RenderGlyph(ch, size > 0 ? size : _size, bold, out);
    FT_UInt glyph = FT_Get_Char_Index(face, ch);
    if (glyph == 0 || !SetSize(size) || FT_Load_Glyph(face, glyph, FT_LOAD_NO_BITMAP) != 0) return false;
    // The strength is in 1/64 pixel: at 32 pixels, 32 * 4 = 128, or 2 pixels. It has to come
    // before rendering, which turns the outline into a bitmap.
    if (bold && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&face->glyph->outline, face->size->metrics.y_ppem * 4);  // as wide as the layout's fake bold
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& b = face->glyph->bitmap;
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.coverage.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    for (int y = 0; y < out.height; ++y) {
        // FreeType's rows are pitch bytes apart, which can be more than the width; the copy packs
        // them without gaps.
        const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<std::size_t>(y * out.width + x)] = row[x];
    }
    return true;
}

std::shared_ptr<Font> Font::FromOutline(std::string name, Bytes data, std::string* error) {
    FT_Library library = Library();
    if (!library) {
        if (error) *error = "FreeType is not available";
        return nullptr;
    }
    auto font = std::make_shared<Font>(std::move(name));
    // The bytes move into the font before the face is opened, because FreeType keeps reading from
    // that memory.
    font->_data = std::move(data);
    FT_Face face = nullptr;
    if (font->_data.empty() ||
        FT_New_Memory_Face(library, font->_data.data(), static_cast<FT_Long>(font->_data.size()), 0, &face) != 0) {
        if (error) *error = "not a font FreeType can open";
        return nullptr;
    }
    // Stored before the scalable check, so that on refusal the font's destructor releases the
    // face.
    font->_face = face;
    if (!FT_IS_SCALABLE(face)) {
        if (error) *error = "not an outline font";
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> Font::Read(const AssetFiles& files, const std::string& path) {
    std::string ext = files.FindExtension(path, {".ttf", ".otf", ".fontsettings"});
    if (ext.empty()) return nullptr;
    std::optional<Bytes> bytes = files.Read(path + ext);
    if (!bytes) return nullptr;
    // From here on a failure is logged, while a path without a readable file has already given a
    // silent null.
    auto fail = [&](const std::string& reason) -> std::shared_ptr<Font> {
        Log::Error("Resources: cannot read " + path + ext + " from " + files.Describe() + ": " + reason);
        return nullptr;
    };
    if (ext != ".fontsettings") {
        std::string error;
        auto font = FromOutline(AssetNameOf(path), std::move(*bytes), &error);
        if (!font) return fail(error);
        if (std::optional<Bytes> list = files.Read(path + ".fallbacks")) ReadFallbacks(files, path, *list, *font);
        return font;
    }
    nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("characters") || !j["characters"].is_array())
        return fail("not a bitmap font description");
    auto font = std::make_shared<Font>(AssetNameOf(path));
    try {
        font->_size = j.value("size", 16);
        // Each default builds on the value before: with only a size of 32 given, line height and
        // ascent are 32 too.
        font->_lineHeight = j.value("lineHeight", static_cast<float>(font->_size));
        font->_ascent = j.value("ascent", font->_lineHeight);
        font->_texturePath = j.value("texture", std::string());
        if (font->_size <= 0) return fail("size out of range");
        for (const nlohmann::json& c : j["characters"]) {
            CharacterInfo info;
            info.index = FirstCodePoint(c.at("char").get<std::string>());
            if (info.index == 0) return fail("a character without its text");
            info.advance = c.at("advance").get<float>();
            if (c.contains("rect")) {
                const auto& r = c["rect"];
                if (!r.is_array() || r.size() != 4) return fail("bad rect of a character");
                info.glyph = Rect(r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>());
            }
            // A character listed twice keeps its last entry.
            font->_characters[info.index] = info;
        }
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    return font;
}

}  // namespace engine
