#pragma once
// What layout groups and size fitters ask of a UI element: its minimum, preferred and flexible
// sizes. Graphics that have a natural size (texts, images) implement it; -1 means "no say".
namespace engine {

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
