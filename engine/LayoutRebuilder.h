#pragma once
// Automatic layout. Layout groups place their children and size fitters size their own
// rectangle, both from the children's ILayoutElement sizes. A change marks the layout root
// (the topmost rectangle of an unbroken chain of layout groups) dirty; dirty roots are rebuilt
// once a frame, after the late calls and before drawing (and before the UI's ray casts):
// widths first, then heights, each as a pass up the tree that gathers sizes and a pass down
// that applies them. A controller also marks itself when its rectangle's size or its number
// of active children changed since the last rebuild.
#include <vector>

#include "engine/Object.h"

namespace engine {

class Component;
class RectTransform;

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Sizes its own rectangle; applied before the other controllers of its object.
class ILayoutSelfController : public ILayoutController {};

// Places its children, and gathers their sizes first.
class ILayoutGroup : public ILayoutController {
public:
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
};

struct LayoutRebuilder {
    // Marks the layout root above the rectangle for the next rebuild.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Rebuilds the layout below `root` now.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
    // Rebuilds every dirty root.
    static void RebuildDirty();

    // Controllers watched for size and child changes (enabled ones).
    static void Watch(Component* controller);
    static void Unwatch(Component* controller);
};

// The work that must happen before a frame's UI is drawn or hit: layout, then clipping.
struct CanvasUpdateRegistry {
    static void PerformUpdate();
};

}  // namespace engine
