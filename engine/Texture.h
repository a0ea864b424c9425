#pragma once
// Textures with their pixels on the CPU (PNG through libpng), render textures, and sprites:
// a sprite is a rectangle of a texture. An atlas is a PNG with a description of its sprites
// next to it, "<name>.atlas.json":
//     {"sprites": [{"name": "Gold", "rect": [x, y, width, height], "pivot": [0.5, 0.5],
//                   "border": [left, bottom, right, top]}, ...]}
// rectangles in pixels from the lower-left corner, sprites in the order of the list; the
// optional border is the unstretched frame of a sliced image, in pixels. A PNG
// without description is an atlas of one sprite covering it, named after the file.
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Color.h"
#include "engine/Rect.h"
#include "engine/Vector.h"

namespace engine {

class Texture : public Asset {
public:
    Texture(std::string name, int width, int height) : Asset(std::move(name)), _width(width), _height(height) {}
    int Width() const { return _width; }
    int Height() const { return _height; }

protected:
    int _width, _height;
};

// RGB24 keeps no alpha: every pixel reads back opaque.
enum class TextureFormat { RGBA32, RGB24 };

class Texture2D : public Texture {
public:
    Texture2D(std::string name, int width, int height, TextureFormat format = TextureFormat::RGBA32,
              bool mipmaps = false);
    TextureFormat Format() const { return _format; }
    bool HasMipmaps() const { return _mipmaps; }
    // Rows from the bottom up, as GetPixel counts them. Outside the texture: opaque black, and
    // writes are dropped.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    const std::vector<Color32>& Pixels() const {
        Decode();
        return _pixels;
    }
    // The whole texture, row after row from the bottom; a list of another size is refused.
    bool SetPixels(const std::vector<Color32>& pixels);
    // A block; the parts outside the texture read opaque black and are not written.
    std::vector<Color32> GetPixels(int x, int y, int width, int height) const;
    void SetPixels(int x, int y, int width, int height, const std::vector<Color32>& block);
    // Bilinear between the four nearest texel centres, u and v in parts of the size (0, 0 the
    // lower-left corner), clamped at the edges.
    Color GetPixelBilinear(float u, float v) const;
    // The screen's last drawn frame, from `source` (pixels of the screen), into the texture at
    // (destX, destY); clipped to the frame and to the texture.
    void ReadPixels(Rect source, int destX, int destY);
    // Hands the pixels to the renderer: each Apply counts up, the window uploads on a change.
    void Apply() { ++_version; }
    int Version() const { return _version; }
    std::size_t MemorySize() const override;

    // A texture read from a PNG keeps the file's bytes and decodes them when its pixels are first
    // read. Once the renderer holds them it lets the decoded pixels go; they are decoded again if
    // read. False, and nothing let go, when the pixels were written or there is no file.
    bool ReleasePixels();
    bool HoldsPixels() const { return !_pixels.empty() || _width == 0 || _height == 0; }

    // Decodes PNG bytes; null (and the reason in `error`) for anything that is not a PNG.
    static std::shared_ptr<Texture2D> DecodePng(std::string name, const Bytes& png, std::string* error = nullptr);
    // Reads only the size now; the pixels are decoded when first read. Null (and the reason in
    // `error`) for anything without a PNG header of a size in range.
    static std::shared_ptr<Texture2D> FromPng(std::string name, Bytes png, std::string* error = nullptr);
    Bytes EncodeToPng() const;

    static std::shared_ptr<Texture2D> Read(const AssetFiles& files, const std::string& path);

private:
    Texture2D(std::string name, int width, int height, std::shared_ptr<const Bytes> png);
    // Decodes into width x height pixels at out; false, and why, for another size or damaged data.
    static bool DecodeRows(const Bytes& png, int width, int height, Color32* out, std::string* error);
    void Decode() const;

    TextureFormat _format;
    bool _mipmaps;
    int _version = 0;
    // The file the pixels are decoded from, while they are what it holds.
    mutable std::shared_ptr<const Bytes> _png;
    mutable std::vector<Color32> _pixels;
};

// A texture the renderer draws into; headless it keeps its size and format only.
// As an asset: "<name>.renderTexture" {"width": 512, "height": 512, "depth": 24}.
class RenderTexture : public Texture {
public:
    RenderTexture(std::string name, int width, int height, int depth)
        : Texture(std::move(name), width, height), _depth(depth) {}
    int Depth() const { return _depth; }

    static std::shared_ptr<RenderTexture> Read(const AssetFiles& files, const std::string& path);

private:
    int _depth;
};

class Sprite : public Asset {
public:
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, Vector4 border = {})
        : Asset(std::move(name)), _texture(std::move(texture)), _rect(rect), _pivot(pivot), _border(border) {}
    // A sprite of a rectangle of a texture made at run time; null for no texture or a
    // rectangle outside it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot);
    const std::shared_ptr<Texture2D>& GetTexture() const { return _texture; }
    // In pixels of the texture.
    Rect GetRect() const { return _rect; }
    // In parts of the rectangle (0.5, 0.5 is the centre).
    Vector2 Pivot() const { return _pivot; }
    // Left, bottom, right, top in pixels; zero for a sprite that does not slice.
    Vector4 Border() const { return _border; }

    // The first sprite of the atlas at the path.
    static std::shared_ptr<Sprite> Read(const AssetFiles& files, const std::string& path);

private:
    std::shared_ptr<Texture2D> _texture;
    Rect _rect;
    Vector2 _pivot;
    Vector4 _border;
};

class SpriteAtlas : public Asset {
public:
    SpriteAtlas(std::string name, std::shared_ptr<Texture2D> texture, std::vector<std::shared_ptr<Sprite>> sprites)
        : Asset(std::move(name)), _texture(std::move(texture)), _sprites(std::move(sprites)) {}
    const std::shared_ptr<Texture2D>& GetTexture() const { return _texture; }
    const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return _sprites; }
    // Null when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;

    static std::shared_ptr<SpriteAtlas> Read(const AssetFiles& files, const std::string& path);

private:
    std::shared_ptr<Texture2D> _texture;
    std::vector<std::shared_ptr<Sprite>> _sprites;
};

}  // namespace engine
