/*
 * Answers size queries by scanning all components of an object through one shared helper,
 * Property, which takes the getter to ask. Nothing is cached, so each query sees the current
 * components and values.
 */
#include "engine/LayoutUtility.h"

#include "engine/LayoutElement.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {
// A null rectangle gives 0, and the fallback is returned when no enabled element has a say. For
// example, values 50 and 80 at priority 1 give 80, but adding a 30 at priority 2 gives 30.
template <class F>
float Property(const RectTransform* rect, F&& get, float fallback) {
    if (!rect) return 0;
    float value = fallback;
    int best = -2147483647 - 1;
    bool found = false;
    for (const auto& c : rect->GetSceneObject()->Components()) {
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !c->IsActiveAndEnabled()) continue;
        float v = get(*e);
        // A negative value means the element has no opinion, so it must not win by its priority.
        if (v < 0) continue;
        int priority = e->LayoutPriority();
        if (!found || priority > best) {
            best = priority;
            value = v;
            found = true;
        } else if (priority == best && v > value) {
            value = v;
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                     : Property(rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float preferred = axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                                : Property(rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0);
    // A minimum of 40 with a preferred size of 25 gives 40.
    float min = GetMinSize(rect, axis);
    return preferred > min ? preferred : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                     : Property(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

}  // namespace engine
