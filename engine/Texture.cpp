#include "engine/Texture.h"

#include <png.h>

#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {
namespace {

void ReadError(const AssetFiles& files, const std::string& file, const std::string& reason) {
    Log::Error("Resources: cannot read " + file + " from " + files.Describe() + ": " + reason);
}

std::optional<nlohmann::json> ReadJson(const AssetFiles& files, const std::string& file) {
    std::optional<Bytes> bytes = files.Read(file);
    if (!bytes) return std::nullopt;
    nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        ReadError(files, file, "not a JSON object");
        return std::nullopt;
    }
    return j;
}

}  // namespace

Texture2D::Texture2D(std::string name, int width, int height)
    : Texture(std::move(name), width, height),
      _pixels(static_cast<std::size_t>(width > 0 ? width : 0) * static_cast<std::size_t>(height > 0 ? height : 0)) {}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    return _pixels[static_cast<std::size_t>(y) * _width + x];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<std::size_t>(y) * _width + x] = c;
}

std::shared_ptr<Texture2D> Texture2D::DecodePng(std::string name, const Bytes& png, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    auto fail = [&](const char* what) -> std::shared_ptr<Texture2D> {
        if (error) *error = std::string(what) + (image.message[0] ? std::string(": ") + image.message : "");
        png_image_free(&image);
        return nullptr;
    };
    if (png.empty() || !png_image_begin_read_from_memory(&image, png.data(), png.size())) return fail("not a PNG image");
    // Large enough for any texture the game ships; guards the allocation against a lying header.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384)
        return fail("image size out of range");
    image.format = PNG_FORMAT_RGBA;
    auto tex = std::make_shared<Texture2D>(std::move(name), static_cast<int>(image.width), static_cast<int>(image.height));
    static_assert(sizeof(Color32) == 4);
    // A negative stride stores the rows bottom-up, the order of GetPixel.
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, tex->_pixels.data(), stride, nullptr)) return fail("damaged PNG data");
    return tex;
}

Bytes Texture2D::EncodeToPng() const {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_width);
    image.height = static_cast<png_uint_32>(_height);
    image.format = PNG_FORMAT_RGBA;
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, _pixels.data(), stride, nullptr)) return {};
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, _pixels.data(), stride, nullptr)) return {};
    out.resize(size);
    return out;
}

std::shared_ptr<Texture2D> Texture2D::Read(const AssetFiles& files, const std::string& path) {
    std::optional<Bytes> bytes = files.Read(path + ".png");
    if (!bytes) return nullptr;
    std::string error;
    auto tex = DecodePng(AssetNameOf(path), *bytes, &error);
    if (!tex) ReadError(files, path + ".png", error);
    return tex;
}

std::shared_ptr<RenderTexture> RenderTexture::Read(const AssetFiles& files, const std::string& path) {
    std::optional<nlohmann::json> j = ReadJson(files, path + ".renderTexture");
    if (!j) return nullptr;
    int w = j->value("width", 0), h = j->value("height", 0), d = j->value("depth", 24);
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        ReadError(files, path + ".renderTexture", "size out of range");
        return nullptr;
    }
    return std::make_shared<RenderTexture>(AssetNameOf(path), w, h, d);
}

std::shared_ptr<Sprite> Sprite::Read(const AssetFiles& files, const std::string& path) {
    auto atlas = files.Dependency<SpriteAtlas>(path);
    return atlas && !atlas->Sprites().empty() ? atlas->Sprites().front() : nullptr;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    for (const auto& s : _sprites)
        if (s->Name() == name) return s;
    return nullptr;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Read(const AssetFiles& files, const std::string& path) {
    auto texture = files.Dependency<Texture2D>(path);
    if (!texture) return nullptr;
    std::vector<std::shared_ptr<Sprite>> sprites;
    const std::string description = path + ".atlas.json";
    if (!files.Exists(description)) {
        sprites.push_back(std::make_shared<Sprite>(
            texture->Name(), texture,
            Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())), Vector2(0.5f, 0.5f)));
        return std::make_shared<SpriteAtlas>(AssetNameOf(path), texture, std::move(sprites));
    }
    std::optional<nlohmann::json> j = ReadJson(files, description);
    if (!j) return nullptr;
    const nlohmann::json& list = (*j)["sprites"];
    if (!list.is_array()) {
        ReadError(files, description, "no sprite list");
        return nullptr;
    }
    for (const nlohmann::json& s : list) {
        const bool ok = s.is_object() && s.contains("name") && s["name"].is_string() && s.contains("rect") &&
                        s["rect"].is_array() && s["rect"].size() == 4;
        float r[4] = {};
        bool numbers = ok;
        for (std::size_t i = 0; numbers && i < 4; ++i) {
            numbers = s["rect"][i].is_number();
            if (numbers) r[i] = s["rect"][i].get<float>();
        }
        if (!numbers || r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > texture->Width() ||
            r[1] + r[3] > texture->Height()) {
            ReadError(files, description, "sprite " + std::to_string(sprites.size()) + " is not inside the texture");
            return nullptr;
        }
        Vector2 pivot(0.5f, 0.5f);
        if (s.contains("pivot")) {
            const nlohmann::json& p = s["pivot"];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                ReadError(files, description, "bad pivot of sprite " + s["name"].get<std::string>());
                return nullptr;
            }
            pivot = Vector2(p[0].get<float>(), p[1].get<float>());
        }
        Vector4 border;
        if (s.contains("border")) {
            const nlohmann::json& b = s["border"];
            float v[4] = {};
            bool good = b.is_array() && b.size() == 4;
            for (std::size_t i = 0; good && i < 4; ++i) {
                good = b[i].is_number() && b[i].get<float>() >= 0;
                if (good) v[i] = b[i].get<float>();
            }
            if (!good || v[0] + v[2] > r[2] || v[1] + v[3] > r[3]) {
                ReadError(files, description, "bad border of sprite " + s["name"].get<std::string>());
                return nullptr;
            }
            border = Vector4(v[0], v[1], v[2], v[3]);
        }
        sprites.push_back(
            std::make_shared<Sprite>(s["name"].get<std::string>(), texture, Rect(r[0], r[1], r[2], r[3]), pivot, border));
    }
    return std::make_shared<SpriteAtlas>(AssetNameOf(path), texture, std::move(sprites));
}

}  // namespace engine
