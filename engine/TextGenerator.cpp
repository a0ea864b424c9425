/*
 * Lays out UTF-8 text with rich-text tags as a stream of quads, plus a matching glyph list and
 * line records. A Layout object lives for one Populate call: its constructor decodes the text and
 * turns it into items, then Run measures them, breaks them into lines, and places the lines that
 * fit. Tag characters stay in the item list as empty quads, so a UTF-16 index into the source text
 * also finds its quad. The preferred sizes come from the same path, run on a throwaway generator
 * with overflow settings changed.
 */
#include "engine/TextGenerator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_map>

#include "engine/Font.h"

namespace engine {
namespace {

// Slack for float rounding, so that text exactly as wide or as high as the rectangle still fits.
constexpr float kEpsilon = 0.001f;
// Fake bold widens each glyph by this part of its size; italics lean the top by this part of its height.
constexpr float kBoldPart = 1.0f / 16;
constexpr float kItalicLean = 0.2f;
// A tag longer than this is text.
constexpr std::size_t kLongestTag = 128;

struct CodePoint {
    char32_t ch;
    int units;  // UTF-16 units
};

// Malformed input never fails: a bad byte becomes U+FFFD and decoding resumes at the next byte.
// For E2 82 AC, n is 3 and the lead byte gives 2, then (2 << 6) | 0x02 = 130 and (130 << 6) | 0x2C
// = 0x20AC, the euro sign, one unit.
std::vector<CodePoint> Decode(const std::string& s) {
    std::vector<CodePoint> out;
    out.reserve(s.size());
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = b(i);
        // The lead byte tells the sequence length; 0 marks a continuation byte with no lead before
        // it.
        std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        char32_t cp = 0xFFFD;
        if (n == 0 || i + n > s.size()) {
            n = 1;
        } else if (n == 1) {
            cp = c;
        } else {
            cp = c & (0x7F >> n);
            bool good = true;
            for (std::size_t k = 1; k < n && good; ++k) {
                good = (b(i + k) & 0xC0) == 0x80;
                cp = (cp << 6) | (b(i + k) & 0x3F);
            }
            if (!good) {
                cp = 0xFFFD;
                // Only the lead byte is consumed, so C3 41 gives U+FFFD and then "A" instead of
                // losing the letter.
                n = 1;
            }
        }
        out.push_back({cp, cp > 0xFFFF ? 2 : 1});
        i += n;
    }
    return out;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }
// Ideographs and kana break anywhere.
bool IsCjk(char32_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }

// Expects the leading "#" to be checked by the caller and leaves out untouched on failure.
// "#ff8000" gives 1, 128 / 255 = 0.502 and 0, with alpha 1 because the last pair is absent.
bool ParseHexColor(const std::string& v, Color& out) {
    if (v.size() != 7 && v.size() != 9) return false;
    for (std::size_t i = 1; i < v.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
    auto byte = [&](std::size_t at) { return static_cast<float>(std::strtol(v.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    out = Color(byte(1), byte(3), byte(5), v.size() == 9 ? byte(7) : 1.0f);
    return true;
}

bool ParseColor(std::string v, Color& out) {
    // Matching quotes are stripped before the "#" test, so a quoted hex value works as well as a
    // quoted name. Names are matched with their case.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') return ParseHexColor(v, out);
    static const std::unordered_map<std::string, const char*> named = {
        {"aqua", "#00ffff"},   {"black", "#000000"},  {"blue", "#0000ff"},   {"brown", "#a52a2a"},
        {"cyan", "#00ffff"},   {"darkblue", "#0000a0"}, {"fuchsia", "#ff00ff"}, {"green", "#008000"},
        {"grey", "#808080"},   {"gray", "#808080"},   {"lightblue", "#add8e6"}, {"lime", "#00ff00"},
        {"magenta", "#ff00ff"}, {"maroon", "#800000"}, {"navy", "#000080"},   {"olive", "#808000"},
        {"orange", "#ffa500"}, {"purple", "#800080"}, {"red", "#ff0000"},    {"silver", "#c0c0c0"},
        {"teal", "#008080"},   {"white", "#ffffff"},  {"yellow", "#ffff00"},
    };
    auto it = named.find(v);
    return it != named.end() && ParseHexColor(it->second, out);
}

// A number with an optional "%" after it, which is ignored.
bool ParseNumber(std::string v, float& out) {
    if (!v.empty() && v.back() == '%') v.pop_back();
    // strtof stops at once on an empty string and the final test would then accept it as 0.
    if (v.empty()) return false;
    char* end = nullptr;
    out = std::strtof(v.c_str(), &end);
    // The whole string must be used up, so "12px" is refused, as are negative numbers.
    return end && *end == 0 && out >= 0;
}

// The value of "key=value" inside a quad tag's body; empty when absent.
std::string Attribute(const std::string& body, const std::string& key) {
    // The leading space keeps a key from matching the end of a longer one. In "quad size=20
    // width=1.5" the key "size" is found at 4, its value starts at 4 + 4 + 2 = 10 and ends at the
    // space at 12, giving "20".
    std::size_t at = body.find(" " + key + "=");
    if (at == std::string::npos) return {};
    at += key.size() + 2;
    std::size_t end = body.find(' ', at);
    return body.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// One code point of the source, tag characters included, with the style in force there. A tag
// character takes no room, except that the "<" of a quad tag carries the quad's box and advance.
struct Item {
    char32_t ch = 0;
    int units = 1;
    bool tag = false;
    int size = 0;
    Color color;
    bool bold = false, italic = false;
    bool glyph = false;  // has a picture
    bool quad = false;   // the box of a quad tag
    float advance = 0;
    Rect box;  // the picture's box from the pen at the baseline
};

// Keeps references to the settings and the font, so both must outlive it and the font must not be
// null; Populate checks that first. Run appends to its outputs and relies on the caller to have
// cleared them.
class Layout {
public:
    Layout(const std::string& text, const TextGenerationSettings& s) : _s(s), _font(*s.font) { Parse(Decode(text)); }

    void Run(VertexHelper& vh, std::vector<TextGlyph>& glyphs, std::vector<TextLine>& lines,
             float& width, float& height) {
        // Line breaking needs the advances, so measuring comes first.
        Measure();
        Break();
        // Line metrics from the largest size on each line.
        struct Metrics {
            float height, ascent, width;
        };
        std::vector<Metrics> metrics;
        for (auto [from, to] : _lines) {
            int size = 0;
            float w = 0, visibleEnd = 0;
            for (int i = from; i < to; ++i) {
                const Item& it = _items[static_cast<std::size_t>(i)];
                if (!it.tag) size = std::max(size, it.size);
                w += it.advance;
                // Trailing spaces add to w but not to visibleEnd, so they do not shift centred or
                // right-aligned text.
                if ((it.quad || !it.tag) && !IsSpace(it.ch) && it.ch != '\n' && it.advance > 0) visibleEnd = w;
            }
            // A line without ordinary characters takes the size in force at its first item. The
            // empty line after a final line break has no item at all and falls back to the font
            // size of the settings.
            if (size == 0) size = from < static_cast<int>(_items.size()) ? _items[static_cast<std::size_t>(from)].size : _s.fontSize;
            metrics.push_back({_font.LineHeight(size), _font.Ascent(size), visibleEnd});
        }
        width = 0;
        height = 0;
        std::vector<float> tops;
        float top = 0;
        for (std::size_t i = 0; i < metrics.size(); ++i) {
            tops.push_back(top);
            width = std::max(width, metrics[i].width);
            top -= metrics[i].height * _s.lineSpacing;
        }
        auto blockHeight = [&](std::size_t count) {
            return count == 0 ? 0.0f : -tops[count - 1] + metrics[count - 1].height;
        };
        // Width and height cover all lines, including those truncation drops next.
        height = blockHeight(metrics.size());
        std::size_t kept = metrics.size();
        // Drops whole lines from the end until the rest fit: three lines of 20 in a rectangle 45
        // high leave two, as 60 is too much and 40 is not.
        if (_s.verticalOverflow == VerticalWrapMode::Truncate)
            while (kept > 0 && blockHeight(kept) > _s.rect.height + kEpsilon) --kept;

        // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column 2
        // and row 1.
        int column = static_cast<int>(_s.alignment) % 3, row = static_cast<int>(_s.alignment) / 3;
        float shown = blockHeight(kept);
        // The row takes none, half or all of the free space above the block. When the block is
        // higher than the rectangle the free space is negative, and a middle row sticks out
        // equally at both ends.
        float blockTop = _s.rect.yMax() - (_s.rect.height - shown) * 0.5f * static_cast<float>(row);
        int unit = 0;
        for (std::size_t l = 0; l < kept; ++l) {
            auto [from, to] = _lines[l];
            float x = _s.rect.x + (_s.rect.width - metrics[l].width) * 0.5f * static_cast<float>(column);
            float baseline = blockTop + tops[l] - metrics[l].ascent;
            TextLine line{unit, 0, metrics[l].width, metrics[l].height, baseline};
            for (int i = from; i < to; ++i) {
                const Item& it = _items[static_cast<std::size_t>(i)];
                Color32 c = it.color;
                if (it.glyph) {
                    Rect b = it.box;
                    // Only the two top corners move, which slants the box: a box 20 high leans by
                    // 4.
                    float lean = it.italic ? b.height * kItalicLean : 0;
                    float x0 = x + b.x, y0 = baseline + b.y, x1 = x0 + b.width, y1 = y0 + b.height;
                    const UIVertex quad[4] = {{{x0, y0, 0}, c, {0, 0}},
                                              {{x0 + lean, y1, 0}, c, {0, 1}},
                                              {{x1 + lean, y1, 0}, c, {1, 1}},
                                              {{x1, y0, 0}, c, {1, 0}}};
                    vh.AddUIVertexQuad(quad);
                    // A quad tag reports character 0, so its "<" is not taken for the glyph to
                    // draw.
                    glyphs.push_back({it.quad ? 0 : it.ch, it.size, it.bold, it.italic});
                } else {
                    Empty(vh, glyphs, {x, baseline, 0}, c);
                }
                // A character above U+FFFF counts two units and gets one real and one empty quad.
                // Unit u therefore starts at vertex 4 * u in the lines that are kept.
                for (int u = 1; u < it.units; ++u) Empty(vh, glyphs, {x, baseline, 0}, c);
                x += it.advance;
                unit += it.units;
                line.unitCount += it.units;
            }
            lines.push_back(line);
        }
    }

private:
    // A quad with all corners at one point covers no area; the default glyph pushed with it keeps
    // the glyph list in step with the quads.
    static void Empty(VertexHelper& vh, std::vector<TextGlyph>& glyphs, Vector3 at, Color32 c) {
        const UIVertex quad[4] = {{at, c, {0, 0}}, {at, c, {0, 0}}, {at, c, {0, 0}}, {at, c, {0, 0}}};
        vh.AddUIVertexQuad(quad);
        glyphs.push_back({});
    }

    void Parse(const std::vector<CodePoint>& cps) {
        // The first entry of each stack comes from the settings and is never popped, so back() is
        // valid throughout.
        std::vector<Color> colors{_s.color};
        std::vector<int> sizes{_s.fontSize};
        int bold = _s.fontStyle == FontStyle::Bold || _s.fontStyle == FontStyle::BoldAndItalic ? 1 : 0;
        int italic = _s.fontStyle == FontStyle::Italic || _s.fontStyle == FontStyle::BoldAndItalic ? 1 : 0;
        // Closing tags cannot go below the style of the settings. A "</b>" with no open "<b>"
        // matches no branch and is shown as text.
        int baseBold = bold, baseItalic = italic;
        _items.reserve(cps.size());
        auto push = [&](const CodePoint& cp, bool tag) {
            Item it;
            it.ch = cp.ch;
            it.units = cp.units;
            it.tag = tag;
            it.size = sizes.back();
            it.color = colors.back();
            it.bold = bold > 0;
            it.italic = italic > 0;
            _items.push_back(it);
        };
        for (std::size_t i = 0; i < cps.size(); ++i) {
            if (!_s.richText || cps[i].ch != '<') {
                push(cps[i], false);
                continue;
            }
            std::size_t close = i + 1;
            std::string body;
            // The scan gives up at a character outside ASCII or past the length limit, which keeps
            // a stray "<" from searching the rest of a long text.
            while (close < cps.size() && close - i <= kLongestTag && cps[close].ch != '>' && cps[close].ch < 0x80) {
                body += static_cast<char>(cps[close].ch);
                ++close;
            }
            if (close >= cps.size() || cps[close].ch != '>') {
                push(cps[i], false);
                continue;
            }
            bool ok = true;
            float quadSize = -1, quadWidth = 1;
            auto value = [&](const char* key) { return body.substr(std::string(key).size()); };
            if (body == "b") ++bold;
            else if (body == "i") ++italic;
            else if (body == "/b" && bold > baseBold) --bold;
            else if (body == "/i" && italic > baseItalic) --italic;
            else if (body.rfind("color=", 0) == 0) {
                Color c;
                if ((ok = ParseColor(value("color="), c))) colors.push_back(c);
            } else if (body == "/color" && colors.size() > 1) colors.pop_back();
            else if (body.rfind("size=", 0) == 0) {
                float size = 0;
                // The size is cut to a whole number, so "12.7" gives 12, and "50%" means 50
                // because the sign is dropped. Sizes below 1 make the tag plain text.
                if ((ok = ParseNumber(value("size="), size) && size >= 1)) sizes.push_back(static_cast<int>(size));
            } else if (body == "/size" && sizes.size() > 1) sizes.pop_back();
            else if (body.rfind("quad", 0) == 0 && !body.empty() && body.back() == '/') {
                // Without a size the quad takes the current text size. Width is a factor of the
                // size, so size=20 width=1.5 makes a box 30 wide and 20 high, standing on the
                // baseline.
                std::string b = body.substr(0, body.size() - 1);
                std::string size = Attribute(b, "size"), w = Attribute(b, "width");
                ok = ParseNumber(size.empty() ? std::to_string(sizes.back()) : size, quadSize) &&
                     (w.empty() || ParseNumber(w, quadWidth));
            } else if (body.rfind("material=", 0) == 0 || body == "/material") {
                // Accepted and drawn with the text's own material.
            } else ok = false;
            // Only the "<" becomes text and scanning goes on right behind it. In "a < b <i>" the
            // first "<" yields the unknown body " b <i", yet the real "<i>" is still found
            // afterwards.
            if (!ok) {
                push(cps[i], false);
                continue;
            }
            // The tag's characters are pushed after its effect, and the first of them holds the
            // quad, if there is one.
            std::size_t first = _items.size();
            for (std::size_t k = i; k <= close; ++k) push(cps[k], true);
            if (quadSize >= 0) {
                Item& q = _items[first];
                q.quad = true;
                q.glyph = true;
                q.advance = quadSize * quadWidth;
                q.box = Rect(0, 0, quadSize * quadWidth, quadSize);
            }
            i = close;
        }
    }

    void Measure() {
        std::unordered_map<std::uint64_t, CharacterInfo> cache;
        for (Item& it : _items) {
            if (it.tag || it.ch == '\n' || it.ch == '\r') continue;
            // The size fills the low 20 bits and the character the bits above, so pairs do not
            // collide: "A" at size 14 is (65 << 20) | 14. Bold is left out of the key because its
            // extra width is added after the look-up.
            std::uint64_t key = (static_cast<std::uint64_t>(it.ch) << 20) | static_cast<std::uint64_t>(it.size & 0xFFFFF);
            auto found = cache.find(key);
            if (found == cache.end()) {
                CharacterInfo info;
                info.index = 0;
                // A failed look-up is cached with index 0 as well, so the font is asked once for
                // each pair.
                if (!_font.GetCharacterInfo(it.ch, it.size, info)) info.index = 0;
                found = cache.emplace(key, info).first;
            }
            const CharacterInfo& info = found->second;
            if (info.index == 0) continue;  // the font lacks it: nothing drawn, no room taken
            float extra = it.bold ? static_cast<float>(it.size) * kBoldPart : 0;
            it.advance = info.advance + extra;
            if (IsSpace(it.ch)) continue;
            // A dynamic font's box is used as it comes. For other fonts the glyph is scaled from
            // the font's own size, 0.5 for size 16 from a font of 32, and its bottom is set at the
            // descent below the baseline.
            if (_font.IsDynamic()) {
                it.box = Rect(info.glyph.x, info.glyph.y, info.glyph.width + extra, info.glyph.height);
            } else {
                float k = static_cast<float>(it.size) / static_cast<float>(_font.FontSize());
                float descent = _font.LineHeight(it.size) - _font.Ascent(it.size);
                it.box = Rect(0, -descent, info.glyph.width * k + extra, info.glyph.height * k);
            }
            it.glyph = it.box.width > 0 && it.box.height > 0;
        }
    }

    // Greedy line breaking into half-open item ranges that follow on from each other without gaps.
    // With 10 per character and width 50, "ab cdefg" overflows at "e" (60); the line ends after
    // the space as [0, 3), and "cd" moves down with x = 20 before "e" is added.
    void Break() {
        const bool wrap = _s.horizontalOverflow == HorizontalWrapMode::Wrap && _s.rect.width > 0;
        const int n = static_cast<int>(_items.size());
        // breakAt is the index at which the next line could start, or -1 when the current line
        // offers no such place.
        int start = 0, breakAt = -1;
        float x = 0;
        for (int i = 0; i < n; ++i) {
            const Item& it = _items[static_cast<std::size_t>(i)];
            if (!it.tag && it.ch == '\n') {
                // The line break stays in the line it ends, so its unit is counted there.
                _lines.push_back({start, i + 1});
                start = i + 1;
                breakAt = -1;
                x = 0;
                continue;
            }
            if ((it.tag && !it.quad) || it.advance <= 0) continue;
            // A space never starts a new line itself; it may hang past the edge and allows a break
            // after it.
            if (!it.tag && IsSpace(it.ch)) {
                x += it.advance;
                breakAt = i + 1;
                continue;
            }
            const bool cjk = !it.tag && IsCjk(it.ch);
            if (cjk && i > start) breakAt = std::max(breakAt, i);
            // Requiring x > 0 lets an item wider than the rectangle stand alone on a line instead
            // of leaving an empty line before it.
            if (wrap && x > 0 && x + it.advance > _s.rect.width + kEpsilon) {
                // A word too long for the line has no break place, so it is cut right before the
                // item that overflows.
                int next = breakAt > start ? breakAt : i;
                _lines.push_back({start, next});
                start = next;
                breakAt = -1;
                x = 0;
                // Items between the break and i now belong to the new line, so their advances are
                // counted again.
                for (int k = start; k < i; ++k) x += _items[static_cast<std::size_t>(k)].advance;
            }
            x += it.advance;
            if (cjk) breakAt = i + 1;
        }
        if (start < n) _lines.push_back({start, n});
        // A text ending in a line break has an empty last line.
        if (n > 0 && !_items.back().tag && _items.back().ch == '\n') _lines.push_back({n, n});
    }

    const TextGenerationSettings& _s;
    const Font& _font;
    std::vector<Item> _items;
    // Ranges of indices into _items, the end not included.
    std::vector<std::pair<int, int>> _lines;
};

}  // namespace

bool TextGenerator::Populate(const std::string& text, const TextGenerationSettings& settings) {
    // Cleared before the font check, so a call without a font leaves an empty result and not the
    // previous one.
    _vertices.Clear();
    _glyphs.clear();
    _lines.clear();
    _width = _height = 0;
    if (!settings.font) return false;
    Layout(text, settings).Run(_vertices, _glyphs, _lines, _width, _height);
    return true;
}

float TextGenerator::PreferredWidth(const std::string& text, TextGenerationSettings settings) {
    // Without wrapping only line breaks in the text end a line, so the result is the width of the
    // widest one, trailing spaces not counted.
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    TextGenerator g;
    g.Populate(text, settings);
    return g.Width();
}

float TextGenerator::PreferredHeight(const std::string& text, TextGenerationSettings settings) {
    // The horizontal mode stays as given, so a wrapping text is measured at the width of
    // settings.rect.
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    TextGenerator g;
    g.Populate(text, settings);
    return g.Height();
}

}  // namespace engine
