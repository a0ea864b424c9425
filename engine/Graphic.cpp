#include "engine/Graphic.h"

#include "engine/Canvas.h"
#include "engine/ComponentTypes.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {
// Registered up front, so that templates can name them.
[[maybe_unused]] const bool registered = (ComponentTypes::Register<Image>(), true);
}  // namespace

void Graphic::Awake() { RectTransform::Ensure(GetSceneObject()); }

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

Canvas* Graphic::GetCanvas() const { return GetSceneObject()->GetComponentInParent<Canvas>(true); }

void Graphic::CopyFrom(const Graphic& o, const CloneMap&) {
    color = o.color;
    raycastTarget = o.raycastTarget;
    _material = o._material;
}

void Image::CopyFrom(const Image& o, const CloneMap& map) {
    Graphic::CopyFrom(o, map);
    fillAmount = o.fillAmount;
    _sprite = o._sprite;
}

}  // namespace engine
