#pragma once
// Masks hide what their children draw outside them. A Mask cuts by the graphic on its own
// object (drawn or not, as showMaskGraphic says); a RectMask2D cuts by its rectangle. Both clip
// the graphics below them to their rectangle, nested masks to the overlap, and cull a graphic
// that lies wholly outside. A point outside a mask hits nothing below it.
#include "engine/Component.h"
#include "engine/GraphicRaycaster.h"
#include "engine/Rect.h"

namespace engine {

template <class T>
class FieldTable;

class RectTransform;

class ClippingMask : public Behaviour, public ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
    RectTransform* GetRectTransform() const;
    // Sets the clip state of every graphic below an enabled mask, and clears it where no mask
    // is left above a graphic.
    static void PerformClipping();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class Mask : public ClippingMask {
public:
    bool showMaskGraphic = true;
    void CopyFrom(const Mask& original, const class CloneMap& map);
    static void Fields(FieldTable<Mask>& t);
};

class RectMask2D : public ClippingMask {
public:
    void CopyFrom(const RectMask2D& original, const class CloneMap& map);
};

}  // namespace engine
