#pragma once
// Reads a UI element's layout sizes from the ILayoutElement components on its object: of the
// enabled ones that have a say (a value of 0 or more), the highest priority answers, and among
// equals the largest value. Axis 0 is the width, 1 the height.
namespace engine {

class RectTransform;

struct LayoutUtility {
    static float GetMinSize(const RectTransform* rect, int axis);
    // Never below the minimum.
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
};

}  // namespace engine
