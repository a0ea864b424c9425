#pragma once
// What layout groups and size fitters ask of a UI element: its minimum, preferred and flexible
// sizes. Graphics that have a natural size (texts, images) implement it; -1 means "no say".
namespace engine {

template <class T>
class FieldTable;

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float MinWidth() const { return 0; }
    virtual float PreferredWidth() const { return 0; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return 0; }
    virtual float PreferredHeight() const { return 0; }
    virtual float FlexibleHeight() const { return -1; }
    // Of two elements on one object, the higher priority answers.
    virtual int LayoutPriority() const { return 0; }
};

}  // namespace engine

#include "engine/Component.h"

namespace engine {

// Overrides the sizes of the object's other layout elements where a value is 0 or more; an
// ignored element is left out of its parent's layout group.
class LayoutElement : public Behaviour, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    int layoutPriority = 1;

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }

    void CopyFrom(const LayoutElement& original, const class CloneMap& map);
    static void Fields(FieldTable<LayoutElement>& t);
};

}  // namespace engine
