#pragma once
// Sizes its own rectangle on each axis to the minimum or preferred size of the layout elements
// on its object (a layout group, a text), or leaves the axis alone.
#include "engine/Component.h"
#include "engine/LayoutRebuilder.h"

namespace engine {

template <class T>
class FieldTable;

class RectTransform;

class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    void SetDirty();
    void CopyFrom(const ContentSizeFitter& original, const class CloneMap& map);
    static void Fields(FieldTable<ContentSizeFitter>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fit(int axis);
};

}  // namespace engine
