#pragma once
// Images: a sprite (or plain colour) drawn over the rectangle in one of three ways. Simple
// stretches it (or fits it, keeping its aspect); sliced keeps the sprite's border frame
// unstretched and stretches the middle; filled shows a part of it, cut horizontally, vertically
// or by a radial sweep around the centre. A raw image draws a texture through a uv rectangle.
// Sizes are in canvas units, one unit a sprite pixel.
#include <memory>

#include "engine/Graphic.h"
#include "engine/LayoutElement.h"
#include "engine/Vector.h"

namespace engine {

template <class T>
class FieldTable;
class Sprite;
class Texture;

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Where a fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top;
    // radial 0 bottom, 1 right, 2 top, 3 left.
    enum class OriginHorizontal { Left, Right };
    enum class OriginVertical { Bottom, Top };
    enum class Origin360 { Bottom, Right, Top, Left };

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type GetType() const { return _type; }
    void SetType(Type type);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve);
    bool FillCenter() const { return _fillCenter; }
    void SetFillCenter(bool fill);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    float FillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise);
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);

    // Sizes the rectangle to the sprite's pixel size (anchors joined, so the size is the size delta).
    void SetNativeSize();

    float PreferredWidth() const override;
    float PreferredHeight() const override;

    void CopyFrom(const Image& original, const class CloneMap& map);
    static void Fields(FieldTable<Image>& t);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void Simple(VertexHelper& vh) const;
    void Sliced(VertexHelper& vh) const;
    void Filled(VertexHelper& vh) const;
    // The sprite's uv rectangle (0..1 without a sprite) and its size in pixels.
    Rect OuterUV() const;
    Vector2 SpriteSize() const;

    std::shared_ptr<Sprite> _sprite;
    Type _type = Type::Simple;
    bool _preserveAspect = false;
    bool _fillCenter = true;
    FillMethod _fillMethod = FillMethod::Radial360;
    float _fillAmount = 1;
    bool _fillClockwise = true;
    int _fillOrigin = 0;
};

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture);
    // Parts of the texture: (0, 0, 1, 1) is all of it.
    Rect UvRect() const { return _uvRect; }
    void SetUvRect(Rect uv);
    // Sizes the rectangle to the texture pixels the uv rectangle shows.
    void SetNativeSize();

    void CopyFrom(const RawImage& original, const class CloneMap& map);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

}  // namespace engine
