/*
 * Builds a font from a JSON string by handing the font reader a file source that knows a single
 * path.
 */
#include "tests/support/MemoryFont.h"

#include <functional>
#include <string>

namespace {

class OneFile : public engine::AssetFiles {
public:
    explicit OneFile(std::string text) : _text(std::move(text)) {}
    std::optional<engine::Bytes> Read(const std::string& path) const override {
        if (!Exists(path)) return std::nullopt;
        return engine::Bytes(_text.begin(), _text.end());
    }
    // MemoryFont asks for "Mono", so this must stay the path the reader forms from that name.
    bool Exists(const std::string& path) const override { return path == "Mono.fontsettings"; }
    std::string Describe() const override { return "memory"; }

protected:
    // Runs the reader each time and keeps nothing, so no font is shared between tests through this
    // source.
    std::shared_ptr<engine::Asset> Cached(std::type_index, const std::string&,
                                          const std::function<std::shared_ptr<engine::Asset>()>& read) const override {
        return read();
    }

private:
    std::string _text;
};

}  // namespace

std::shared_ptr<engine::Font> MemoryFont() {
    // The pictures lie side by side: three 8 wide from x = 0, then "W" from 24 to 42. The space
    // has an advance but no picture.
    OneFile files(R"({"lineHeight": 12, "ascent": 9, "size": 10, "characters": [
        {"char": "a", "advance": 10, "rect": [0, 0, 8, 10]},
        {"char": "b", "advance": 10, "rect": [8, 0, 8, 10]},
        {"char": "c", "advance": 10, "rect": [16, 0, 8, 10]},
        {"char": "W", "advance": 20, "rect": [24, 0, 18, 10]},
        {"char": " ", "advance": 10}]})");
    return engine::Font::Read(files, "Mono");
}
