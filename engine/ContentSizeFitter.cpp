/*
 * Resizes an object's rectangle along each axis to the minimum or preferred size that
 * LayoutUtility reports for it. OnEnable ensures a RectTransform first, because SetDirty and Fit
 * both reach it by casting the transform. Enabling and disabling mark the layout for rebuild; the
 * size itself is written when the layout setters call Fit.
 */
#include "engine/ContentSizeFitter.h"

#include "engine/ComponentFields.h"
#include "engine/ComponentTypes.h"
#include "engine/LayoutUtility.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (DescribeComponent<ContentSizeFitter>(), true);
}

void ContentSizeFitter::OnEnable() {
    RectTransform::Ensure(GetSceneObject());
    LayoutRebuilder::Watch(this);
    SetDirty();
}

void ContentSizeFitter::OnDisable() {
    LayoutRebuilder::Unwatch(this);
    SetDirty();
}

void ContentSizeFitter::SetDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(GetTransform()));
}

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    auto* rect = dynamic_cast<RectTransform*>(GetTransform());
    if (mode == FitMode::Unconstrained || !rect) return;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    // The size delta is what the rectangle adds to its anchors' span.
    Rect r = rect->GetRect();
    // Taking the old delta off the size leaves the anchors' span: width 300 with delta 100 spans
    // 200, so a wanted 250 gives delta 50.
    Vector2 sizeDelta = rect->SizeDelta();
    if (axis == 0)
        sizeDelta.x = size - (r.width - sizeDelta.x);
    else
        sizeDelta.y = size - (r.height - sizeDelta.y);
    rect->SetSizeDelta(sizeDelta);
}

void ContentSizeFitter::CopyFrom(const ContentSizeFitter& o, const CloneMap&) {
    horizontalFit = o.horizontalFit;
    verticalFit = o.verticalFit;
}

void ContentSizeFitter::Fields(FieldTable<ContentSizeFitter>& t) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace engine
