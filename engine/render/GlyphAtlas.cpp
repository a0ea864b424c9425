/*
 * Keeps rendered glyph bitmaps in OpenGL textures and hands back where each one sits. A lookup
 * tries the cache first; on a miss the font renders the glyph, room is reserved on the newest
 * page, the pixels are uploaded and the result is stored under font address, character, size and
 * weight. Because a raw address can be used again by a later font, a parallel map of weak pointers
 * tells whether cached glyphs still belong to the font asking.
 */
#include "engine/render/GlyphAtlas.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "engine/Font.h"

namespace engine {
namespace {
constexpr int Padding = 1;  // keeps neighbours out of the filtered edge
}

GlyphAtlas::~GlyphAtlas() {
    for (Page& page : _pages) glDeleteTextures(1, &page.texture);
}

void GlyphAtlas::ForgetDeadFonts() {
    for (auto it = _fonts.begin(); it != _fonts.end();) {
        if (!it->second.expired()) {
            ++it;
            continue;
        }
        const Font* gone = it->first;
        // The dead font's address serves only as a key to compare here and is never dereferenced.
        std::erase_if(_entries, [&](const auto& e) { return std::get<0>(e.first) == gone; });
        it = _fonts.erase(it);
    }
}

// Reserves a box with padding on all four sides and returns the corner inside the padding. A glyph
// 1022 pixels wide still fits a 1024 page, one of 1023 is refused. Only the last page is tried, so
// room left on earlier pages stays unused.
bool GlyphAtlas::Place(int width, int height, Page*& page, int& x, int& y) {
    if (width + 2 * Padding > PageSize || height + 2 * Padding > PageSize) return false;
    page = _pages.empty() ? nullptr : &_pages.back();
    // Close the shelf: the next one starts above the tallest box placed on this one. This must
    // precede the height test below, which needs the new y.
    if (page && page->x + width + 2 * Padding > PageSize) {
        page->y += page->shelf;
        page->x = 0;
        page->shelf = 0;
    }
    if (!page || page->y + height + 2 * Padding > PageSize) {
        Page fresh;
        glGenTextures(1, &fresh.texture);
        glBindTexture(GL_TEXTURE_2D, fresh.texture);
        // Zeroed texels make the padding sample as fully transparent when linear filtering reaches
        // past a glyph's edge.
        std::vector<std::uint8_t> clear(static_cast<std::size_t>(PageSize) * PageSize, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, PageSize, PageSize, 0, GL_RED, GL_UNSIGNED_BYTE, clear.data());
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        _pages.push_back(fresh);
        page = &_pages.back();
    }
    x = page->x + Padding;
    y = page->y + Padding;
    page->x += width + 2 * Padding;
    page->shelf = std::max(page->shelf, height + 2 * Padding);
    return true;
}

const GlyphAtlas::Entry& GlyphAtlas::Find(const std::shared_ptr<Font>& font, char32_t ch, int size, bool bold) {
    static const Entry none;
    if (!font || !font->IsDynamic()) return none;
    Key key{font.get(), ch, size, bold};
    if (auto it = _entries.find(key); it != _entries.end()) return it->second;
    // An expired pointer locks to null and so differs from the font as well.
    if (auto known = _fonts.find(font.get()); known == _fonts.end() || known->second.lock() != font) {
        // Another font at the address of a dead one: its glyphs are not ours.
        std::erase_if(_entries, [&](const auto& e) { return std::get<0>(e.first) == font.get(); });
        _fonts[font.get()] = font;
    }
    Entry entry;
    GlyphBitmap bitmap;
    Page* page = nullptr;
    int x = 0, y = 0;
    // Rendering comes before placing, so a glyph without pixels takes no room on a page.
    if (font->RenderGlyph(ch, size, bold, bitmap) && bitmap.width > 0 && bitmap.height > 0 &&
        Place(bitmap.width, bitmap.height, page, x, y)) {
        // FreeType's rows run top first; the page's v runs up, as the text's quads do.
        std::vector<std::uint8_t> flipped(bitmap.coverage.size());
        for (int r = 0; r < bitmap.height; ++r)
            std::copy_n(&bitmap.coverage[static_cast<std::size_t>(r * bitmap.width)], bitmap.width,
                        &flipped[static_cast<std::size_t>((bitmap.height - 1 - r) * bitmap.width)]);
        glBindTexture(GL_TEXTURE_2D, page->texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE, flipped.data());
        const float s = 1.0f / PageSize;
        entry.texture = page->texture;
        entry.uvMin = {static_cast<float>(x) * s, static_cast<float>(y) * s};
        entry.uvMax = {static_cast<float>(x + bitmap.width) * s, static_cast<float>(y + bitmap.height) * s};
    }
    // Failures are stored too, with texture 0, so a missing character is not rendered again on
    // each request. Map nodes do not move, so the reference survives later insertions, but not the
    // erasing of its font's entries.
    return _entries.emplace(key, entry).first->second;
}

}  // namespace engine
