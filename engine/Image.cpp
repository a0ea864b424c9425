/*
 * Describes, copies and builds the meshes of the two image components. Setters store a value and
 * mark the vertices dirty; OnPopulateMesh then picks one of three builders by the image's type,
 * and each appends quads to the vertex helper from the mesh rectangle and the sprite's part of its
 * texture. Positions and texture coordinates are worked out side by side, so a change to how one
 * is cut needs the same change in the other. An image without a sprite still draws, as plain
 * colour over the whole uv range.
 */
#include "engine/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ComponentFields.h"
#include "engine/RectTransform.h"
#include "engine/Texture.h"

namespace engine {
namespace {
// Registration runs as a side effect while the program's statics are initialised: the comma
// expression makes both calls and yields true, and nothing reads the constant.
[[maybe_unused]] const bool registered = (DescribeComponent<Image>(), ComponentTypes::Register<RawImage>(), true);

// Rectangle point at parts (u, v) of the rectangle.
Vector2 At(Rect r, float u, float v) { return {r.x + r.width * u, r.y + r.height * v}; }

}  // namespace

// The first two fields are inherited, so their member pointers belong to a base class and the
// value type is spelled out. The sprite has no entry here.
void Image::Fields(FieldTable<Image>& t) {
    t.Field<Color>("color", &Image::color)
        .Field<bool>("raycastTarget", &Image::raycastTarget)
        .Field("type", &Image::_type)
        .Field("preserveAspect", &Image::_preserveAspect)
        .Field("fillCenter", &Image::_fillCenter)
        .Field("fillMethod", &Image::_fillMethod)
        .Field("fillAmount", &Image::_fillAmount)
        .Field("fillClockwise", &Image::_fillClockwise)
        .Field("fillOrigin", &Image::_fillOrigin);
}

// The mesh depends on the sprite's rectangle, border and texture size, hence the dirty mark. The
// rectangle keeps its size; SetNativeSize is the separate step that changes it.
void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    _sprite = std::move(sprite);
    SetVerticesDirty();
}
void Image::SetType(Type type) {
    _type = type;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool preserve) {
    _preserveAspect = preserve;
    SetVerticesDirty();
}
void Image::SetFillCenter(bool fill) {
    _fillCenter = fill;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod method) {
    _fillMethod = method;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool clockwise) {
    _fillClockwise = clockwise;
    SetVerticesDirty();
}
// Stored as given. Filled clamps it to 0..3 for a radial fill, and for the straight fills treats 1
// as the far side and every other value as the near side.
void Image::SetFillOrigin(int origin) {
    _fillOrigin = origin;
    SetVerticesDirty();
}

// Divides the sprite's pixel rectangle by the texture's size: a 32 x 32 sprite at (64, 0) in a 128
// x 64 texture gives (0.5, 0, 0.25, 0.5).
Rect Image::OuterUV() const {
    if (!_sprite || !_sprite->GetTexture()) return {0, 0, 1, 1};
    const Texture2D& tex = *_sprite->GetTexture();
    Rect r = _sprite->GetRect();
    float w = static_cast<float>(tex.Width()), h = static_cast<float>(tex.Height());
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

Vector2 Image::SpriteSize() const {
    if (!_sprite) return {0, 0};
    Rect r = _sprite->GetRect();
    return {r.width, r.height};
}

// A sliced image asks only for its left and right borders, the least width at which Sliced need
// not shrink the frame; the other types ask for the sprite's full width.
float Image::PreferredWidth() const {
    if (!_sprite) return 0;
    if (_type == Type::Sliced) return _sprite->Border().x + _sprite->Border().z;
    return SpriteSize().x;
}

float Image::PreferredHeight() const {
    if (!_sprite) return 0;
    if (_type == Type::Sliced) return _sprite->Border().y + _sprite->Border().w;
    return SpriteSize().y;
}

// The max anchor is moved onto the min anchor, so a stretched image stops following its parent's
// size. Without a sprite or a rect transform nothing changes.
void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!_sprite || !rt) return;
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(SpriteSize());
    SetVerticesDirty();
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    switch (_type) {
        case Type::Simple: Simple(vh); break;
        case Type::Sliced: Sliced(vh); break;
        case Type::Filled: Filled(vh); break;
    }
}

void Image::Simple(VertexHelper& vh) const {
    Rect r = MeshRect();
    Vector2 size = SpriteSize();
    // Zero sizes are kept out because both ratios divide by a height. Without a sprite the size is
    // (0, 0), so the colour fills the whole rectangle.
    if (_preserveAspect && size.x > 0 && size.y > 0 && r.width > 0 && r.height > 0) {
        // Shrink the long side; the pivot stays where it is.
        float spriteRatio = size.x / size.y, rectRatio = r.width / r.height;
        RectTransform* rt = GetRectTransform();
        Vector2 pivot = rt ? rt->Pivot() : Vector2(0.5f, 0.5f);
        // A 200 x 100 sprite in a 100 x 100 rectangle has ratio 2 against 1, so the height becomes
        // 50 and, with the pivot at 0.5, y moves up by 25.
        if (spriteRatio > rectRatio) {
            float h = r.width / spriteRatio;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            float w = r.height * spriteRatio;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    Rect uv = OuterUV();
    vh.AddRectQuad({r.x, r.y}, {r.xMax(), r.yMax()}, color, {uv.x, uv.y}, {uv.xMax(), uv.yMax()});
}

void Image::Sliced(VertexHelper& vh) const {
    Vector4 border = _sprite ? _sprite->Border() : Vector4();
    // With no border there is no frame to keep, so the image is drawn as a simple one, aspect
    // setting included. Past this point a sprite exists, which the divisions by its size rely on.
    if (border.x + border.y + border.z + border.w <= 0) {
        Simple(vh);
        return;
    }
    Rect r = MeshRect();
    // A rectangle smaller than the frame shrinks the frame in proportion.
    float left = border.x, bottom = border.y, right = border.z, top = border.w;
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and meet without
    // crossing. Each axis shrinks on its own.
    if (left + right > r.width && left + right > 0) {
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    Rect outer = OuterUV();
    Vector2 size = SpriteSize();
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    // Uses the sprite's own border, not the shrunk one: a smaller frame still shows the whole
    // border art. A border of 8 on a sprite 32 wide takes a quarter of the uv width.
    const float us[4] = {outer.x, outer.x + outer.width * border.x / size.x,
                         outer.xMax() - outer.width * border.z / size.x, outer.xMax()};
    const float vs[4] = {outer.y, outer.y + outer.height * border.y / size.y,
                         outer.yMax() - outer.height * border.w / size.y, outer.yMax()};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            if (!_fillCenter && x == 1 && y == 1) continue;
            vh.AddRectQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, color, {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
        }
}

void Image::Filled(VertexHelper& vh) const {
    if (_fillAmount < 0.001f) return;
    Rect r = MeshRect();
    Rect uv = OuterUV();
    // Builds a vertex at parts (u, v) of the rectangle, with the matching part of the sprite.
    auto vert = [&](Vector2 p) {
        return UIVertex{Vector3(At(r, p.x, p.y)), color, At(uv, p.x, p.y)};
    };
    if (_fillMethod != FillMethod::Radial360) {
        float lo = 0, hi = 1;
        // An amount of 0.25 covers 0.75..1 from the far side and 0..0.25 from the near one. The
        // other axis spans 0..1, and since vert uses the same parts for position and uv, the
        // sprite is cut, not squeezed.
        bool reverse = _fillOrigin == 1;
        if (reverse) lo = 1 - _fillAmount;
        else hi = _fillAmount;
        Vector2 a = _fillMethod == FillMethod::Horizontal ? Vector2(lo, 0) : Vector2(0, lo);
        Vector2 b = _fillMethod == FillMethod::Horizontal ? Vector2(hi, 1) : Vector2(1, hi);
        const UIVertex quad[4] = {vert(a), vert({a.x, b.y}), vert(b), vert({b.x, a.y})};
        vh.AddUIVertexQuad(quad);
        return;
    }
    // Radial: angles in the unit square around its centre, degrees counter-clockwise from the
    // right. The sweep is cut into the four quadrants; each piece is one quad.
    static constexpr float kOriginAngle[4] = {270, 0, 90, 180};
    float origin = kOriginAngle[std::clamp(_fillOrigin, 0, 3)];
    float sweep = 360 * _fillAmount;
    // The pieces below are built counter-clockwise, so a clockwise fill starts at its far end: a
    // quarter from the bottom covers 180..270. Adding 720 first keeps fmod's argument positive, as
    // origin - sweep can reach -360.
    float start = _fillClockwise ? origin - sweep : origin;
    start = std::fmod(start + 720, 360.0f);
    // Scales the direction until its larger component is 0.5, which lands on the square's edge: 45
    // degrees gives the corner (1, 1).
    auto onEdge = [](float degrees) {
        float a = degrees * std::numbers::pi_v<float> / 180;
        float dx = std::cos(a), dy = std::sin(a);
        float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return Vector2(0.5f + dx * t, 0.5f + dy * t);
    };
    const Vector2 centre(0.5f, 0.5f);
    for (int q = 0; q < 4; ++q) {
        float q0 = 90.0f * static_cast<float>(q), q1 = q0 + 90;
        // A sweep may run past 360, so it is also tried a turn away: half a turn from 270 covers
        // 270..450, whose last 90 degrees reach the first quadrant through the -360 shift.
        for (float shift : {-360.0f, 0.0f, 360.0f}) {
            float lo = std::max(q0, start + shift), hi = std::min(q1, start + sweep + shift);
            if (hi - lo < 1e-4f) continue;
            Vector2 a = onEdge(lo), b = onEdge(hi);
            float corner = q0 + 45;
            // The square's corner lies in the middle of each quadrant. A piece that spans it needs
            // it as a vertex, or a straight edge would cut the corner off; otherwise b is repeated
            // and the quad becomes a triangle.
            Vector2 mid = corner > lo && corner < hi ? onEdge(corner) : b;
            const UIVertex quad[4] = {vert(centre), vert(a), vert(mid), vert(b)};
            vh.AddUIVertexQuad(quad);
        }
    }
}

// Both images end up sharing one sprite object. The list is kept by hand, so a new field must be
// added here or clones lose it.
void Image::CopyFrom(const Image& o, const CloneMap& map) {
    Graphic::CopyFrom(o, map);
    _sprite = o._sprite;
    _type = o._type;
    _preserveAspect = o._preserveAspect;
    _fillCenter = o._fillCenter;
    _fillMethod = o._fillMethod;
    _fillAmount = o._fillAmount;
    _fillClockwise = o._fillClockwise;
    _fillOrigin = o._fillOrigin;
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    _texture = std::move(texture);
    SetVerticesDirty();
}

void RawImage::SetUvRect(Rect uv) {
    _uvRect = uv;
    SetVerticesDirty();
}

// The uv rectangle scales the size: a texture 256 wide with a uv width of 0.5 gives a width of
// 128.
void RawImage::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!_texture || !rt) return;
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta({static_cast<float>(_texture->Width()) * _uvRect.width,
                      static_cast<float>(_texture->Height()) * _uvRect.height});
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    Rect r = MeshRect();
    vh.AddRectQuad({r.x, r.y}, {r.xMax(), r.yMax()}, color, {_uvRect.x, _uvRect.y}, {_uvRect.xMax(), _uvRect.yMax()});
}

void RawImage::CopyFrom(const RawImage& o, const CloneMap& map) {
    Graphic::CopyFrom(o, map);
    _texture = o._texture;
    _uvRect = o._uvRect;
}

}  // namespace engine
