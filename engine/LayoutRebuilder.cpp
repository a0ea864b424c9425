/*
 * Keeps a list of dirty layout roots and a list of watched controllers, and rebuilds the dirty
 * roots when PerformUpdate runs. A mark climbs to the root of its chain of groups, so many marks
 * below one root cost a single rebuild. A rebuild runs Calculate and Control for the widths and
 * then again for the heights, so a height can be worked out from a width already applied.
 * RebuildDirty first marks the watched controllers whose rectangle changed, then rebuilds, then
 * records the new sizes.
 */
#include "engine/LayoutRebuilder.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/ComponentFields.h"
#include "engine/ComponentTypes.h"
#include "engine/LayoutElement.h"
#include "engine/LayoutGroup.h"
#include "engine/Mask.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"

namespace engine {
namespace {
// The layout components register here: templates name them, but nothing else calls into
// their files, and a static library would leave those out of the program.
[[maybe_unused]] const bool registered =
    (DescribeComponent<HorizontalLayoutGroup>(), DescribeComponent<VerticalLayoutGroup>(),
     DescribeComponent<GridLayoutGroup>(), DescribeComponent<LayoutElement>(), true);

// The size and child count seen after the last rebuild, against which the next RebuildDirty
// compares. The Ref is tested before use, so an entry whose controller is gone gets dropped.
struct Watched {
    Ref<Component> controller;
    Vector2 size;
    std::size_t activeChildren = 0;
};

std::vector<Ref<RectTransform>>& Dirty() {
    static std::vector<Ref<RectTransform>> dirty;
    return dirty;
}

std::vector<Watched>& WatchList() {
    static std::vector<Watched> list;
    return list;
}

// The cast goes to an interface while the enabled test is made on the component, so T need not
// derive from Component.
template <class T>
std::vector<T*> Enabled(const RectTransform* rect) {
    std::vector<T*> out;
    for (const auto& c : rect->GetSceneObject()->Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsActiveAndEnabled()) out.push_back(t);
    return out;
}

bool HasLayoutGroup(const RectTransform* rect) { return rect && !Enabled<ILayoutGroup>(rect).empty(); }

std::vector<RectTransform*> ChildRects(const RectTransform* rect) {
    std::vector<RectTransform*> out;
    for (Transform* t : rect->Children())
        if (auto* r = dynamic_cast<RectTransform*>(t)) out.push_back(r);
    return out;
}

// Children come before their parent, because a group's sizes are made from those of its children.
// The descent stops at the first rectangle without an enabled group.
void Calculate(RectTransform* rect, bool horizontal) {
    if (!rect->GetSceneObject()->ActiveInHierarchy()) return;
    auto groups = Enabled<ILayoutGroup>(rect);
    if (groups.empty()) return;
    for (RectTransform* child : ChildRects(rect)) Calculate(child, horizontal);
    for (ILayoutGroup* g : groups) horizontal ? g->CalculateLayoutInputHorizontal() : g->CalculateLayoutInputVertical();
}

// Parents come before children here, the reverse of Calculate: a child group can place its own
// children only once its rectangle has its final size on this axis.
void Control(RectTransform* rect, bool horizontal) {
    if (!rect->GetSceneObject()->ActiveInHierarchy()) return;
    auto controllers = Enabled<ILayoutController>(rect);
    if (controllers.empty()) return;
    // Own size first, then the children's places.
    std::stable_partition(controllers.begin(), controllers.end(),
                          [](ILayoutController* c) { return dynamic_cast<ILayoutSelfController*>(c) != nullptr; });
    for (ILayoutController* c : controllers) horizontal ? c->SetLayoutHorizontal() : c->SetLayoutVertical();
    for (RectTransform* child : ChildRects(rect)) Control(child, horizontal);
}

// Counts by ActiveSelf, so hiding a parent higher up does not change the number.
std::size_t ActiveChildren(const Transform* t) {
    std::size_t n = 0;
    for (Transform* c : t->Children()) n += c->GetSceneObject()->ActiveSelf() ? 1 : 0;
    return n;
}

void Remember(Watched& w) {
    auto* rect = dynamic_cast<RectTransform*>(w.controller->GetTransform());
    if (!rect) return;
    Rect r = rect->GetRect();
    w.size = {r.width, r.height};
    w.activeChildren = ActiveChildren(rect);
}
}  // namespace

// Climbs while the parent has an enabled layout group. With group A holding group B holding an
// element, marking the element queues A alone.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!IsLive(rect)) return;
    RectTransform* root = rect;
    while (auto* parent = dynamic_cast<RectTransform*>(root->Parent())) {
        if (!HasLayoutGroup(parent)) break;
        root = parent;
    }
    // With no group above and no controller of its own, a rectangle has nothing to lay out.
    if (root == rect && Enabled<ILayoutController>(rect).empty()) return;
    auto& dirty = Dirty();
    if (std::find(dirty.begin(), dirty.end(), root) == dirty.end()) dirty.emplace_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!IsLive(root)) return;
    Calculate(root, true);
    Control(root, true);
    Calculate(root, false);
    Control(root, false);
}

void LayoutRebuilder::RebuildDirty() {
    auto& watched = WatchList();
    std::erase_if(watched, [](const Watched& w) { return !w.controller; });
    for (Watched& w : watched) {
        if (!w.controller->IsActiveAndEnabled()) continue;
        auto* rect = dynamic_cast<RectTransform*>(w.controller->GetTransform());
        if (!rect) continue;
        Rect r = rect->GetRect();
        if (Vector2(r.width, r.height) != w.size || ActiveChildren(rect) != w.activeChildren)
            MarkLayoutForRebuild(rect);
    }
    // The list is taken out and emptied before the loop, so a mark made during a rebuild waits for
    // the next call and cannot disturb the iteration.
    auto dirty = std::move(Dirty());
    Dirty().clear();
    for (const Ref<RectTransform>& root : dirty)
        if (root && root->GetSceneObject()->ActiveInHierarchy()) ForceRebuildLayoutImmediate(root.Get());
    // Recorded after all rebuilds, so sizes that the rebuild itself set do not count as changes
    // next time.
    for (Watched& w : watched)
        if (w.controller) Remember(w);
}

void LayoutRebuilder::Watch(Component* controller) {
    auto& watched = WatchList();
    for (const Watched& w : watched)
        if (w.controller == controller) return;
    // The size of -1 by -1 stands for "not measured yet" and differs from an ordinary rectangle's
    // size, so the next RebuildDirty marks the controller.
    watched.push_back({controller, {-1, -1}, 0});
}

void LayoutRebuilder::Unwatch(Component* controller) {
    std::erase_if(WatchList(), [controller](const Watched& w) { return !w.controller || w.controller == controller; });
}

// Layout must come first, since clipping measures the rectangles that layout has just moved.
void CanvasUpdateRegistry::PerformUpdate() {
    LayoutRebuilder::RebuildDirty();
    ClippingMask::PerformClipping();
}

}  // namespace engine
