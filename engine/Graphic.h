#pragma once
// UI graphics: a tinted, optionally materialled rectangle on a canvas. An Image shows a sprite.
// Without a material of its own a graphic draws with the canvas's default one.
#include <memory>

#include "engine/Color.h"
#include "engine/Component.h"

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

protected:
    void Awake() override;

private:
    std::shared_ptr<Material> _material;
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
