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

class Texture2D : public Texture {
public:
    Texture2D(std::string name, int width, int height);
    // Rows from the bottom up, as GetPixel counts them.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    const std::vector<Color32>& Pixels() const { return _pixels; }
    std::size_t MemorySize() const override { return sizeof(*this) + _pixels.size() * sizeof(Color32); }

    // Decodes PNG bytes; null (and the reason in `error`) for anything that is not a PNG.
    static std::shared_ptr<Texture2D> DecodePng(std::string name, const Bytes& png, std::string* error = nullptr);
    Bytes EncodeToPng() const;

    static std::shared_ptr<Texture2D> Read(const AssetFiles& files, const std::string& path);

private:
    std::vector<Color32> _pixels;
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
