#pragma once
// UI graphics: a tinted, optionally materialled rectangle on a canvas. An Image shows a sprite.
// Without a material of its own a graphic draws with the canvas's default one.
#include <memory>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Rect.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;
class Sprite;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    // Null returns to the default material.
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    RectTransform* GetRectTransform() const;
    // The nearest canvas on the object or above it; null when the graphic is on none.
    Canvas* GetCanvas() const;

    void CopyFrom(const Graphic& original, const class CloneMap& map);

    // Rectangular clipping, set by the masks above before drawing and before ray casts: the
    // visible part in the root canvas's space; culled when nothing of the graphic shows.
    // The tint a control's state (pressed, disabled...) lays over the colour: drawn as
    // color times stateTint, so the state never overwrites what the game set.
    Color stateTint = Color::white();

    bool IsClipped() const { return _clipped; }
    Rect ClipRect() const { return _clipRect; }
    bool IsCulled() const { return _culled; }
    void SetClip(bool clipped, Rect clipRect, bool culled) {
        _clipped = clipped;
        _clipRect = clipRect;
        _culled = culled;
    }

protected:
    void Awake() override;

private:
    std::shared_ptr<Material> _material;
    bool _clipped = false;
    Rect _clipRect;
    bool _culled = false;
};

class Image : public Graphic {
public:
    // The shown part of a filled image, 0 to 1.
    float fillAmount = 1;

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }

    void CopyFrom(const Image& original, const class CloneMap& map);

private:
    std::shared_ptr<Sprite> _sprite;
};

}  // namespace engine
