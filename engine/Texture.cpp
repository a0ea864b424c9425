/*
 * Loads textures, render textures, sprites and atlases from asset files and keeps a texture's
 * pixels on the CPU. A texture from FromPng starts with its size and the file's bytes; Decode
 * fills `_pixels` at the first read, and ReleasePixels can empty it again while `_png` is there to
 * refill it. Writing a pixel drops `_png`, because the file no longer matches. Sprites read from
 * files are built by SpriteAtlas::Read and share the atlas's texture. Bad data is reported through
 * ReadError and gives null.
 */
#include "engine/Texture.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/ScreenCapture.h"

namespace engine {
namespace {

void ReadError(const AssetFiles& files, const std::string& file, const std::string& reason) {
    Log::Error("Resources: cannot read " + file + " from " + files.Describe() + ": " + reason);
}

std::optional<nlohmann::json> ReadJson(const AssetFiles& files, const std::string& file) {
    std::optional<Bytes> bytes = files.Read(file);
    if (!bytes) return std::nullopt;
    // The last argument turns exceptions off: bad syntax gives a discarded value, which the next
    // line catches.
    nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        ReadError(files, file, "not a JSON object");
        return std::nullopt;
    }
    return j;
}

}  // namespace

// A negative size becomes 0. The pixel count is taken from `_width` and `_height`, which the base
// class has already set to the clamped values, and is multiplied as size_t so that a large product
// does not overflow int.
Texture2D::Texture2D(std::string name, int width, int height, TextureFormat format, bool mipmaps)
    : Texture(std::move(name), width > 0 ? width : 0, height > 0 ? height : 0),
      _format(format),
      _mipmaps(mipmaps),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height)) {}

Texture2D::Texture2D(std::string name, int width, int height, std::shared_ptr<const Bytes> png)
    : Texture(std::move(name), width, height), _format(TextureFormat::RGBA32), _mipmaps(false), _png(std::move(png)) {}

// Const because a read may trigger it; it fills the mutable `_pixels` from `_png`. It returns at
// once when pixels are held or there are none to hold, so it can be called before each access.
void Texture2D::Decode() const {
    if (!_pixels.empty() || _width == 0 || _height == 0) return;
    _pixels.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height));
    std::string error;
    if (!_png || !DecodeRows(*_png, _width, _height, _pixels.data(), &error)) {
        // Its header was read when it was loaded: the rest of the file is damaged.
        Log::Error("Texture2D: cannot decode " + Name() + ": " + error + "; it reads opaque black");
        // Rows decoded before the damage may already be in the buffer, so all of it is
        // overwritten. Dropping the bytes makes this final: ReleasePixels then refuses, and the
        // decode is not tried again.
        std::fill(_pixels.begin(), _pixels.end(), Color32{});
        _png.reset();
    }
}

bool Texture2D::ReleasePixels() {
    if (!_png) return false;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // The empty vector also tells Decode to run again.
    std::vector<Color32>().swap(_pixels);
    return true;
}

std::size_t Texture2D::MemorySize() const {
    return sizeof(*this) + _pixels.size() * sizeof(Color32) + (_png ? _png->size() : 0);
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    Decode();
    return _pixels[static_cast<std::size_t>(y) * _width + x];
}

void Texture2D::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    // Decode has to come before the reset: it needs the file's bytes to fill in the other pixels.
    // The reset then keeps ReleasePixels from discarding this write.
    Decode();
    _png.reset();
    if (_format == TextureFormat::RGB24) c.a = 255;
    _pixels[static_cast<std::size_t>(y) * _width + x] = c;
}

bool Texture2D::SetPixels(const std::vector<Color32>& pixels) {
    if (pixels.size() != static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height)) return false;
    // No Decode here, as the whole content is replaced.
    _png.reset();
    _pixels = pixels;
    if (_format == TextureFormat::RGB24)
        for (Color32& c : _pixels) c.a = 255;
    return true;
}

std::vector<Color32> Texture2D::GetPixels(int x, int y, int width, int height) const {
    std::vector<Color32> block;
    if (width <= 0 || height <= 0) return block;
    block.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) block.push_back(GetPixel(x + column, y + row));
    return block;
}

void Texture2D::SetPixels(int x, int y, int width, int height, const std::vector<Color32>& block) {
    if (width <= 0 || height <= 0 || block.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            SetPixel(x + column, y + row, block[static_cast<std::size_t>(row) * width + column]);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (_width == 0 || _height == 0) return Color(0, 0, 0, 0);
    // Texel centres lie half a texel in, hence the -0.5. With a width of 4, u = 0.5 gives fx =
    // 1.5, an even mix of columns 1 and 2; u = 0 gives -0.5, clamped to column 0, and u = 1 gives
    // 3.5, clamped to 3.
    float fx = std::clamp(u * static_cast<float>(_width) - 0.5f, 0.0f, static_cast<float>(_width - 1));
    float fy = std::clamp(v * static_cast<float>(_height) - 0.5f, 0.0f, static_cast<float>(_height - 1));
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    // At the last column or row the neighbour would lie outside the texture, so the edge texel is
    // used twice.
    int x1 = std::min(x0 + 1, _width - 1), y1 = std::min(y0 + 1, _height - 1);
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto mix = [](Color a, Color b, float t) {
        return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
    };
    auto at = [&](int x, int y) { return Color(GetPixel(x, y)); };
    return mix(mix(at(x0, y0), at(x1, y0), tx), mix(at(x0, y1), at(x1, y1), tx), ty);
}

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
    std::shared_ptr<const Texture2D> frame = ScreenCapture::Frame();
    if (!frame) return;
    // Only the loop's range is clipped; the target offset still counts from the unclipped source
    // corner, so pixels keep their place. With source.x = -5, a width of 10 and destX = 0, columns
    // 0 to 4 of the frame land in 5 to 9.
    int x0 = std::max(0, static_cast<int>(source.x)), y0 = std::max(0, static_cast<int>(source.y));
    int x1 = std::min(frame->Width(), static_cast<int>(source.x + source.width));
    int y1 = std::min(frame->Height(), static_cast<int>(source.y + source.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            SetPixel(destX + x - static_cast<int>(source.x), destY + y - static_cast<int>(source.y), frame->GetPixel(x, y));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot) {
    if (!texture || rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.x + rect.width > static_cast<float>(texture->Width()) || rect.y + rect.height > static_cast<float>(texture->Height()))
        return nullptr;
    // std::move is only a cast here, so Name() can be read in the same call; the pointer is
    // emptied later, inside make_shared.
    return std::make_shared<Sprite>(texture->Name(), std::move(texture), rect, pivot);
}

namespace {

// The size in a PNG's header; false for anything else or a size out of range.
bool ReadHeader(const Bytes& png, png_image& image, std::string* error) {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + (image.message[0] ? std::string(": ") + image.message : "");
        png_image_free(&image);
        return false;
    };
    if (png.empty() || !png_image_begin_read_from_memory(&image, png.data(), png.size())) return fail("not a PNG image");
    // Large enough for any texture the game ships; guards the allocation against a lying header.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384)
        return fail("image size out of range");
    // On success the image still holds libpng's read state, which the caller must end with
    // png_image_free or png_image_finish_read.
    return true;
}

}  // namespace

bool Texture2D::DecodeRows(const Bytes& png, int width, int height, Color32* out, std::string* error) {
    png_image image;
    if (!ReadHeader(png, image, error)) return false;
    // The caller sized `out` for width x height, so a file of another size must not be decoded
    // into it.
    if (static_cast<int>(image.width) != width || static_cast<int>(image.height) != height) {
        png_image_free(&image);
        if (error) *error = "image size changed";
        return false;
    }
    // libpng converts to 8-bit RGBA, whatever the file holds. The format must be set before
    // PNG_IMAGE_ROW_STRIDE, which computes from it: a row 3 pixels wide is 12 bytes.
    image.format = PNG_FORMAT_RGBA;
    static_assert(sizeof(Color32) == 4);
    // A negative stride stores the rows bottom-up, the order of GetPixel.
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, out, stride, nullptr)) {
        if (error) *error = std::string("damaged PNG data") + (image.message[0] ? std::string(": ") + image.message : "");
        png_image_free(&image);
        return false;
    }
    return true;
}

std::shared_ptr<Texture2D> Texture2D::DecodePng(std::string name, const Bytes& png, std::string* error) {
    png_image image;
    if (!ReadHeader(png, image, error)) return nullptr;
    // Frees only libpng's state; width and height are plain fields of the struct and stay
    // readable.
    png_image_free(&image);
    const auto w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    auto tex = std::make_shared<Texture2D>(std::move(name), w, h);
    if (!DecodeRows(png, w, h, tex->_pixels.data(), error)) return nullptr;
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::FromPng(std::string name, Bytes png, std::string* error) {
    png_image image;
    if (!ReadHeader(png, image, error)) return nullptr;
    png_image_free(&image);
    // Plain new, as make_shared cannot reach the private constructor.
    return std::shared_ptr<Texture2D>(new Texture2D(std::move(name), static_cast<int>(image.width),
                                                    static_cast<int>(image.height),
                                                    std::make_shared<const Bytes>(std::move(png))));
}

Bytes Texture2D::EncodeToPng() const {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_width);
    image.height = static_cast<png_uint_32>(_height);
    image.format = PNG_FORMAT_RGBA;
    // Negative as in DecodeRows: the rows are held bottom-up, while a PNG starts at the top.
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    Decode();
    png_alloc_size_t size = 0;
    // Without a buffer libpng only works out the size; the second call writes the data, and `size`
    // then says how much was written.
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
    auto tex = FromPng(AssetNameOf(path), std::move(*bytes), &error);
    if (!tex) ReadError(files, path + ".png", error);
    return tex;
}

std::shared_ptr<RenderTexture> RenderTexture::Read(const AssetFiles& files, const std::string& path) {
    std::optional<nlohmann::json> j = ReadJson(files, path + ".renderTexture");
    if (!j) return nullptr;
    // A missing width or height reads 0 and fails the range check below; a missing depth becomes
    // 24.
    int w = j->value("width", 0), h = j->value("height", 0), d = j->value("depth", 24);
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        ReadError(files, path + ".renderTexture", "size out of range");
        return nullptr;
    }
    return std::make_shared<RenderTexture>(AssetNameOf(path), w, h, d);
}

std::shared_ptr<Sprite> Sprite::Read(const AssetFiles& files, const std::string& path) {
    // The path is that of an atlas. A PNG without a description also comes back as an atlas, so
    // both kinds load the same way.
    auto atlas = files.Dependency<SpriteAtlas>(path);
    return atlas && !atlas->Sprites().empty() ? atlas->Sprites().front() : nullptr;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    for (const auto& s : _sprites)
        if (s->Name() == name) return s;
    return nullptr;
}

// All or nothing: one bad entry refuses the whole atlas.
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
    // On a non-const object, operator[] adds a missing key as null, so an absent list ends in the
    // error below too.
    const nlohmann::json& list = (*j)["sprites"];
    if (!list.is_array()) {
        ReadError(files, description, "no sprite list");
        return nullptr;
    }
    for (const nlohmann::json& s : list) {
        const bool ok = s.is_object() && s.contains("name") && s["name"].is_string() && s.contains("rect") &&
                        s["rect"].is_array() && s["rect"].size() == 4;
        float r[4] = {};
        // Starting from `ok` keeps the loop off a malformed entry, whose rect may be missing.
        bool numbers = ok;
        for (std::size_t i = 0; numbers && i < 4; ++i) {
            numbers = s["rect"][i].is_number();
            if (numbers) r[i] = s["rect"][i].get<float>();
        }
        if (!numbers || r[0] < 0 || r[1] < 0 || r[2] <= 0 || r[3] <= 0 || r[0] + r[2] > texture->Width() ||
            r[1] + r[3] > texture->Height()) {
            // The number is the entry's index in the list, since each one before it has added a
            // sprite: a fault in the third reads "sprite 2".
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
            // The order is left, bottom, right, top. Opposite sides may meet but not overlap: in a
            // rectangle 10 wide, 5 and 5 pass, 6 and 5 do not.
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
