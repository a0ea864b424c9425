#pragma once
// Glyphs of outline fonts drawn by FreeType into atlas pages (one-channel OpenGL textures that
// sample as white with the coverage as alpha), packed in shelves as texts first ask for them.
// A full page starts another. Needs a current OpenGL 3.3 context while it lives.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/Vector.h"

namespace engine {

class Font;

class GlyphAtlas {
public:
    static constexpr int PageSize = 1024;

    struct Entry {
        unsigned texture = 0;  // 0: nothing to draw (a space, a missing character)
        Vector2 uvMin, uvMax;  // the glyph's box, bottom-left to top-right
    };

    GlyphAtlas() = default;
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    ~GlyphAtlas();

    const Entry& Find(const std::shared_ptr<Font>& font, char32_t ch, int size, bool bold);
    int PageCount() const { return static_cast<int>(_pages.size()); }
    // Glyphs of fonts that are gone are dropped (their room is not reused).
    void ForgetDeadFonts();

private:
    struct Page {
        unsigned texture = 0;
        int x = 0, y = 0, shelf = 0;
    };
    using Key = std::tuple<const Font*, char32_t, int, bool>;
    bool Place(int width, int height, Page*& page, int& x, int& y);

    std::vector<Page> _pages;
    std::map<Key, Entry> _entries;
    std::map<const Font*, std::weak_ptr<Font>> _fonts;
};

}  // namespace engine
