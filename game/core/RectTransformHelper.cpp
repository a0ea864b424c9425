/*
 * Lays out, aligns, sorts and recolours UI elements, mostly by rewriting their anchors, size delta
 * and anchored position. Alignment is a chain: GetPointInRectangle turns a world position into a
 * local point, GetCentrePointInRectangle shifts it to the element's centre, and AnchorTo,
 * MoveInsideToArea and AutoAlignInsideOfCanvas build on that. The chain converts with one shared
 * camera, so SetUI2DCamera must come first wherever a camera draws the UI. SetSortingLayerType and
 * SetOrderInLayer compare with what the matching getter reads before they write. The colour
 * methods walk the subtree, inactive nodes included.
 */
#include "game/core/RectTransformHelper.h"

#include <array>
#include <functional>
#include <memory>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "game/core/ImageHelper.h"
#include "game/core/PositionHelper.h"
#include "game/core/RuleOutHelper.h"
#include "game/core/SceneObjectHelper.h"
#include "game/core/StringUtils.h"
#include "game/core/TextUtils.h"
#include "game/core/TransformHelper.h"
#include "game/data/ConfigManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/frame/device/ScreenDevice.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/effects/SortingLayerComponent.h"
#include "game/ui/tween/TweenBase.h"
#include "game/ui/screens/UIModel.h"

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using H = RectTransformHelper::HorizontalAnchorType;
using V = RectTransformHelper::VerticalAnchorType;

namespace {
// The one slot behind SetUI2DCamera and UI2DCamera. Returning a reference lets the setter assign
// through it, and the local static is built on first use, so it does not depend on the start-up
// order of other statics.
engine::Ref<engine::Camera>& UICamera() {
    static engine::Ref<engine::Camera> camera;
    return camera;
}

// Null when the transform is not a RectTransform, so callers that go on to dereference the result
// check it first.
RectTransform* AsRect(engine::Transform* t) { return dynamic_cast<RectTransform*>(t); }

// The canvas the element sorts with: the nearest one, or its root when it neither is a root
// nor overrides sorting. Null after a logged error.
const engine::Canvas* SortingCanvas(const RectTransform* element) {
    const engine::Canvas* canvas = element->GetSceneObject()->GetComponentInParent<engine::Canvas>();
    if (!canvas) {
        LogManager::LogError("Is not a ui because don't has a parent with canvas ", element->GetSceneObject()->Name());
        return nullptr;
    }
    // A nested canvas without its own override takes its sorting from the root, so its own order
    // and layer fields would not describe how it is drawn.
    if (canvas->IsRootCanvas() || canvas->overrideSorting) return canvas;
    const engine::Canvas* root = canvas->RootCanvas();
    if (!root) LogManager::LogError("Invalid root canvas");
    return root;
}

// The element and every descendant, inactive ones included, each image in turn.
void ForEachImage(RectTransform* element, const std::function<void(engine::Image*)>& visit) {
    for (engine::Image* image : element->GetSceneObject()->GetComponentsInChildren<engine::Image>(true)) visit(image);
}

// Every node of the subtree, inactive ones included, with its image or else its label.
void ForEachImageOrLabel(RectTransform* element, const std::function<void(engine::Image*)>& image,
                         const std::function<void(engine::Text*)>& label) {
    // A std::function rather than auto, because the lambda has to call itself by name. Capturing
    // by reference is fine as the walk ends before this function returns. A node with both an
    // image and a text gets only the image callback, but its children are visited either way.
    std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
        if (auto* i = t->GetComponent<engine::Image>()) image(i);
        else if (auto* l = t->GetComponent<engine::Text>()) label(l);
        for (engine::Transform* child : t->Children()) walk(child);
    };
    walk(element);
}

// The height (or width) a stacked child takes: a label's preferred size when it has one.
float Extent(const RectTransform* child, bool vertical) {
    if (const auto* label = child->GetComponent<engine::Text>()) {
        float preferred = vertical ? label->PreferredHeight() : label->PreferredWidth();
        // A preferred size of 0 falls through to the rect, so such a label still takes up its
        // laid-out space. A label with a rect height of 100 and a preferred height of 36 counts as
        // 36.
        if (preferred != 0) return preferred;
    }
    // A scroll view measures by its content, which is what it can show.
    auto* scroll = child->GetSceneObject()->GetComponent<engine::ScrollRect>();
    Rect r = scroll && scroll->content ? scroll->content->GetRect() : child->GetRect();
    return vertical ? r.height : r.width;
}

// Looks at the child's own active flag only, so a list can be laid out while one of its ancestors
// is hidden.
bool Skipped(const RectTransform* child, bool checkActive) {
    return !engine::IsLive(child) || (checkActive && !child->GetSceneObject()->ActiveSelf());
}
}  // namespace

void RectTransformHelper::SetUI2DCamera(engine::Camera* camera) { UICamera() = camera; }
engine::Camera* RectTransformHelper::UI2DCamera() { return UICamera().Get(); }

// Moves the pivot together with the anchors: Left with Top gives anchors (0, 1) and pivot (0, 1),
// while Stretch spans 0 to 1 and centres the pivot on that axis. Size delta and anchored position
// are not rewritten here, so after a change to or from Stretch the old size delta has another
// meaning and usually needs setting again.
void RectTransformHelper::SetAnchor(RectTransform* element, HorizontalAnchorType horizontal,
                                    VerticalAnchorType vertical) {
    if (!engine::IsLive(element)) return;
    Vector2 min = element->AnchorMin(), max = element->AnchorMax(), pivot = element->Pivot();
    switch (horizontal) {
        case H::Left: min.x = 0; max.x = 0; pivot.x = 0; break;
        case H::Center: min.x = 0.5f; max.x = 0.5f; pivot.x = 0.5f; break;
        case H::Right: min.x = 1; max.x = 1; pivot.x = 1; break;
        case H::Stretch: min.x = 0; max.x = 1; pivot.x = 0.5f; break;
    }
    switch (vertical) {
        case V::Top: min.y = 1; max.y = 1; pivot.y = 1; break;
        case V::Middle: min.y = 0.5f; max.y = 0.5f; pivot.y = 0.5f; break;
        case V::Bottom: min.y = 0; max.y = 0; pivot.y = 0; break;
        case V::Stretch: min.y = 0; max.y = 1; pivot.y = 0.5f; break;
    }
    element->SetAnchorMin(min);
    element->SetAnchorMax(max);
    element->SetPivot(pivot);
}

void RectTransformHelper::FullScreenAsParent(RectTransform* element) {
    if (!engine::IsLive(element)) return;
    // Zero inset and size from the left and top edges, then anchors over the whole parent.
    element->SetLayout({0, 1}, {0, 1}, element->Pivot(), {0, 0}, {0, 0});
    // With anchors spread over the parent, size delta is the difference from the parent's size, so
    // the zero set above now means exactly as large as the parent.
    element->SetAnchorMin({0, 0});
    element->SetAnchorMax({1, 1});
}

// Gives the child the parent's size delta and moves its pivot onto the parent's pivot. The two
// share a centre only if their pivots are equal.
void RectTransformHelper::FormatToFull(RectTransform* child, RectTransform* parent) {
    if (!engine::IsLive(child) || !engine::IsLive(parent)) return;
    child->SetSizeDelta(parent->SizeDelta());
    Vector2 inParent = GetPointInRectangle(parent, child->Position(), UI2DCamera());
    // The local point is measured from the parent's pivot, so it is exactly the distance to take
    // back. A child at anchored (5, 5) whose pivot lies at (30, -10) in the parent moves to (-25,
    // 15).
    child->SetAnchoredPosition(child->AnchoredPosition() - inParent);
}

// Keeps the width and writes content plus padding as the vertical size delta: 100 with paddings 10
// and 5 gives 115. That is the real height only while the top and bottom anchors coincide.
void RectTransformHelper::SetHight(RectTransform* element, float height, float topPadding, float bottomPadding) {
    if (!engine::IsLive(element)) return;
    element->SetSizeDelta({element->SizeDelta().x, height + topPadding + bottomPadding});
}

void RectTransformHelper::SetRectTransformWight(RectTransform* element, float width, float extraWidth) {
    if (!engine::IsLive(element)) return;
    element->SetSizeDelta({width + extraWidth, element->SizeDelta().y});
}

// Copies only the name and the rect layout. Other components and children are not copied, and no
// parent is set here, so the caller has to place the new object in the hierarchy. Returns null for
// an element that is not live.
RectTransform* RectTransformHelper::Clone(const RectTransform* element) {
    if (!engine::IsLive(element)) return nullptr;
    RectTransform* copy = engine::SceneObject::Create(element->GetSceneObject()->Name())->AddComponent<RectTransform>();
    if (!copy) return nullptr;
    // The offsets follow from anchors, pivot, size and position.
    copy->SetLayout(element->AnchorMin(), element->AnchorMax(), element->Pivot(), element->SizeDelta(),
                    element->AnchoredPosition());
    copy->SetAnchoredPosition3D(element->AnchoredPosition3D());
    return copy;
}

// Anchored position locates the pivot, so the centre is half the size minus the pivot's share
// away. With position (10, -20), size 100 x 40 and pivot (0, 1) the result is (60, -40). Size
// delta stands in for the size, which holds while the anchors coincide on each axis.
Vector2 RectTransformHelper::GetCentrePoint(const RectTransform* element) {
    if (!engine::IsLive(element)) return {};
    Vector2 a = element->AnchoredPosition(), size = element->SizeDelta(), pivot = element->Pivot();
    return {a.x + size.x * (0.5f - pivot.x), a.y + size.y * (0.5f - pivot.y)};
}

// Goes through screen space, because the point and the parent may be seen by different cameras:
// the given camera projects the world position and the shared UI camera maps the screen point into
// the parent. The result is relative to the parent's pivot.
Vector2 RectTransformHelper::GetPointInRectangle(const RectTransform* parent, Vector3 worldPosition,
                                                 const engine::Camera* camera) {
    Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(camera, worldPosition);
    Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screen, UI2DCamera(), local);
    return local;
}

Vector2 RectTransformHelper::GetCentrePointInRectangle(const RectTransform* parent, const RectTransform* child,
                                                       const engine::Camera* childCamera) {
    if (!engine::IsLive(child)) return {};
    // The child's position gives its pivot inside the parent. Centre minus anchored position
    // cancels the child's own placement and leaves just the pivot-to-centre offset, which is added
    // on.
    return GetPointInRectangle(parent, child->Position(), childCamera) + GetCentrePoint(child) -
           child->AnchoredPosition();
}

// The vector from the named side or corner to the rect's centre. For 100 x 40, Left with Top gives
// (50, -20). Center, Middle and Stretch contribute 0 on their axis.
Vector2 RectTransformHelper::GetRectOffset(HorizontalAnchorType horizontal, VerticalAnchorType vertical, Rect rect) {
    float x = horizontal == H::Left ? rect.width / 2 : horizontal == H::Right ? -rect.width / 2 : 0;
    float y = vertical == V::Top ? -rect.height / 2 : vertical == V::Bottom ? rect.height / 2 : 0;
    return {x, y};
}

// Places the source so that its named side or corner touches the named one of the target. The
// result is the source's centre measured from its parent's pivot, so it fits a source with a
// centred pivot and anchors at that pivot point.
void RectTransformHelper::AnchorTo(RectTransform* source, HorizontalAnchorType sourceHorizontal,
                                   VerticalAnchorType sourceVertical, const RectTransform* target,
                                   HorizontalAnchorType targetHorizontal, VerticalAnchorType targetVertical,
                                   const engine::Canvas* canvas) {
    if (!engine::IsLive(source) || !engine::IsLive(target)) return;
    const engine::Camera* camera = engine::IsLive(canvas) ? canvas->worldCamera.Get() : nullptr;
    // Subtracting the target's offset goes from its centre to its edge, and adding the source's
    // offset goes on to the source's centre. A target 60 wide centred at x 200 has its right edge
    // at 230; a source 100 wide attached by its Left side is then centred at 280.
    Vector2 position = GetRectOffset(sourceHorizontal, sourceVertical, source->GetRect()) +
                       GetCentrePointInRectangle(AsRect(source->Parent()), target, camera) -
                       GetRectOffset(targetHorizontal, targetVertical, target->GetRect());
    source->SetAnchoredPosition(position);
}

// Shifts the source by the smallest amount that brings it back inside the canvas, each axis on its
// own. An element already inside gets a zero shift. The limits are plus and minus half the canvas
// size, which assumes a canvas pivot in the middle.
void RectTransformHelper::MoveInsideToArea(RectTransform* source, const engine::Canvas* canvas) {
    if (!engine::IsLive(source) || !engine::IsLive(canvas)) return;
    const RectTransform* area = AsRect(canvas->GetTransform());
    if (!area) return;
    Vector2 c = GetCentrePointInRectangle(area, source, canvas->worldCamera.Get());
    Rect canvasRect = area->GetRect(), own = source->GetRect();
    float W = canvasRect.width, Hh = canvasRect.height, w = own.width, h = own.height;
    // Returns the shift for one axis. With half 50 and halfArea 400, a centre at 380 reaches 430
    // and yields -30, and a centre at -380 yields 30. The lower limit is tested first, so an
    // element larger than the area that overhangs both ends is aligned to the left or bottom edge.
    auto push = [](float centre, float half, float halfArea) {
        if (centre - half < -halfArea) return half - centre - halfArea;
        if (centre + half > halfArea) return -(centre + half - halfArea);
        return 0.0f;
    };
    Vector2 delta{push(c.x, w / 2, W / 2), push(c.y, h / 2, Hh / 2)};
    source->SetAnchoredPosition(source->AnchoredPosition() + delta);
}

// Puts the source diagonally beside the target, on the side facing the canvas centre where there
// is more room.
void RectTransformHelper::AutoAlignInsideOfCanvas(RectTransform* source, const RectTransform* target,
                                                  const engine::Canvas* canvas) {
    if (!engine::IsLive(source) || !engine::IsLive(target) || !engine::IsLive(canvas)) return;
    const RectTransform* area = AsRect(canvas->GetTransform());
    if (!area) return;
    Vector2 c = GetCentrePointInRectangle(area, target, canvas->worldCamera.Get());
    // A target left of the centre gets the source on its right, and otherwise on its left, with x
    // exactly 0 counted as right. Vertically, a target at or below the centre gets the source
    // above it.
    H sourceH = c.x < 0 ? H::Left : H::Right, targetH = c.x < 0 ? H::Right : H::Left;
    V sourceV = c.y <= 0 ? V::Bottom : V::Top, targetV = c.y <= 0 ? V::Top : V::Bottom;
    AnchorTo(source, sourceH, sourceV, target, targetH, targetV, canvas);
    // Has to follow AnchorTo, which overwrites the anchored position and would discard an earlier
    // correction.
    MoveInsideToArea(source, canvas);
}

// Keeps the element over a world object and is meant to be called again as that object or the
// camera moves. The computed point counts from the parent's lower-left corner, so the element's
// anchors should sit there. Without a live camera the element is left as it was, shown or hidden.
void RectTransformHelper::Follow(RectTransform* element, const RectTransform* parentElement,
                                 const engine::Camera* camera, const engine::Transform* followed,
                                 Vector2 ignoreOffset) {
    if (!engine::IsLive(element) || !engine::IsLive(camera)) return;
    if (!engine::IsLive(followed) || !engine::IsLive(parentElement)) {
        SceneObjectHelper::SetActiveSilent(element->GetSceneObject(), false);
        return;
    }
    Vector3 position = followed->Position();
    ConfigManager* configs = ManagerMediator::ConfigManager();
    ScreenDevice* screen = ManagerMediator::ScreenDevice();
    // Lifts the point in world space before projection, so the offset on screen shrinks with
    // distance under a perspective camera. Without the configuration or the screen device the
    // object's own position is used.
    if (configs && configs->ClientGameConfig && screen)
        position.y += configs->ClientGameConfig->ModelHeadHeightOffset * screen->ScreenScale;
    Vector2 point;
    if (!PositionHelper::WorldToUIPosition(camera, position, parentElement, point)) {
        SceneObjectHelper::SetActiveSilent(element->GetSceneObject(), false);
        return;
    }
    SceneObjectHelper::SetActiveSilent(element->GetSceneObject(), true);
    Vector2 current = element->AnchoredPosition();
    // A dead zone against jitter. Exceeding it on one axis moves both: with ignoreOffset (2, 2), a
    // difference of (1, 3) snaps the element to the exact point, while (2, 2) leaves it alone.
    if (engine::Mathf::Abs(point.x - current.x) > ignoreOffset.x ||
        engine::Mathf::Abs(point.y - current.y) > ignoreOffset.y)
        element->SetAnchoredPosition(point);
}

// Stacks the children in hierarchy order and sizes the parent to fit. Distances run from pivot to
// pivot using the previous child's height, so the pivots should lie on the edge where stacking
// starts. Heights 30 and 50 with a gap of 10 and paddings of 5, from top to bottom, give y -5 and
// -45 and a parent height of 100.
void RectTransformHelper::SortChildrenPositionVertically(RectTransform* parent, bool fromTopToBottom,
                                                         float verticalExtraDistance, float horizontalStep,
                                                         float topPadding, float bottomPadding, bool checkActive) {
    if (!engine::IsLive(parent)) return;
    float s = fromTopToBottom ? -1.0f : 1.0f;
    float total = topPadding + bottomPadding;
    const RectTransform* previous = nullptr;
    for (engine::Transform* t : parent->Children()) {
        RectTransform* child = AsRect(t);
        if (Skipped(child, checkActive)) continue;
        float height = Extent(child, true);
        if (!previous) {
            // The first child starts at horizontalStep, not 0, and each later one adds another
            // step, which produces a staircase. The start edge uses topPadding in both directions.
            child->SetAnchoredPosition({horizontalStep, s * topPadding});
            total += height;
        } else {
            Vector2 p = previous->AnchoredPosition();
            child->SetAnchoredPosition(
                {p.x + horizontalStep, p.y + s * (Extent(previous, true) + verticalExtraDistance)});
            // A gap is counted only between two children, so one child adds none. With no children
            // to place, the parent's height is just the two paddings.
            total += height + verticalExtraDistance;
        }
        previous = child;
    }
    parent->SetSizeDelta({parent->SizeDelta().x, total});
}

void RectTransformHelper::SortChildrenListPositionVertically(bool fromTopToBottom,
                                                             const std::vector<RectTransform*>& list,
                                                             float /*verticalExtraDistance*/, float horizontalStep,
                                                             float topPadding, float /*bottomPadding*/) {
    float s = fromTopToBottom ? -1.0f : 1.0f;
    const RectTransform* previous = nullptr;
    // Walks from the back of the list, so the last usable entry is the fixed end and earlier
    // entries are stacked away from it. The entries need not be all the children of one parent,
    // and no parent is resized.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        RectTransform* entry = *it;
        if (Skipped(entry, true)) continue;
        if (!previous) {
            // The first placed entry is offset from where it already stands rather than from the
            // origin. With a non-zero step or padding, a repeated call therefore moves the whole
            // stack again.
            Vector2 own = entry->AnchoredPosition();
            entry->SetAnchoredPosition({own.x + horizontalStep, own.y + s * topPadding});
        } else {
            Vector2 p = previous->AnchoredPosition();
            entry->SetAnchoredPosition({p.x + horizontalStep, p.y + s * Extent(previous, true)});
        }
        previous = entry;
    }
}

// The horizontal counterpart without paddings: the first placed child goes to the origin and
// inactive children are always left out. Widths 40 and 60 with a gap of 10 make the parent 110
// wide; with nothing to place its width becomes 0.
void RectTransformHelper::SortChildrenPositionHorizontally(RectTransform* parent, bool fromLeftToRight,
                                                           float horizontalExtraDistance, float verticalStep) {
    if (!engine::IsLive(parent)) return;
    float f = fromLeftToRight ? -1.0f : 1.0f;
    float total = 0;
    const RectTransform* previous = nullptr;
    for (engine::Transform* t : parent->Children()) {
        RectTransform* child = AsRect(t);
        if (Skipped(child, true)) continue;
        float width = Extent(child, false);
        if (!previous) {
            child->SetAnchoredPosition({0, 0});
            total += width;
        } else {
            Vector2 p = previous->AnchoredPosition();
            child->SetAnchoredPosition({p.x + f * (Extent(previous, false) + horizontalExtraDistance), p.y + verticalStep});
            total += width + horizontalExtraDistance;
        }
        previous = child;
    }
    parent->SetSizeDelta({total, parent->SizeDelta().y});
}

// Returns 0 when the element is not live or no canvas is found, which cannot be told apart from a
// real order of 0.
int RectTransformHelper::GetOrderInLayer(const RectTransform* element) {
    if (!engine::IsLive(element)) return 0;
    const engine::Canvas* canvas = SortingCanvas(element);
    return canvas ? canvas->sortingOrder : 0;
}

SortingLayerType RectTransformHelper::GetSortingLayerType(const RectTransform* element) {
    if (!engine::IsLive(element)) return SortingLayerType::Default;
    const engine::Canvas* canvas = SortingCanvas(element);
    if (!canvas) return SortingLayerType::Default;
    return StringUtils::ToEnum<SortingLayerType>(canvas->sortingLayerName, SortingLayerType::Default);
}

// Passes 0 in the place where SetOrderInLayer passes its order, so set the layer first and the
// order afterwards. Nothing is touched when the canvas in effect already has this layer.
void RectTransformHelper::SetSortingLayerType(RectTransform* element, SortingLayerType type) {
    if (!engine::IsLive(element) || type == GetSortingLayerType(element)) return;
    SceneObjectHelper::TouchComponent<SortingLayerComponent>(element->GetSceneObject())
        ->SetSortingLayer(true, type, 0, 0, false);
}

// The comparison uses the order of the canvas in effect, often an inherited one. If it already
// matches, the element gets no setting of its own and keeps following that canvas.
void RectTransformHelper::SetOrderInLayer(RectTransform* element, int order) {
    if (!engine::IsLive(element) || order == GetOrderInLayer(element)) return;
    // Read the current layer first, since the component takes layer and order together and the
    // layer should stay unchanged.
    SortingLayerType type = GetSortingLayerType(element);
    SceneObjectHelper::TouchComponent<SortingLayerComponent>(element->GetSceneObject())
        ->SetSortingLayer(true, type, order, 0, false);
}

// Uses the fixed order 2 within the current layer and, unlike SetOrderInLayer, applies it even if
// that order is already in effect.
void RectTransformHelper::TopOfModelOnUI(RectTransform* element) {
    if (!engine::IsLive(element)) return;
    SortingLayerType type = GetSortingLayerType(element);
    SceneObjectHelper::TouchComponent<SortingLayerComponent>(element->GetSceneObject())
        ->SetSortingLayer(true, type, 2, 0, false);
}

// The canvas is looked up before the element is checked, so a missing canvas is logged even for an
// element that is not live. A type without a name in the enum table is logged as its number.
void RectTransformHelper::ChangeCanvas(RectTransform* element, SortingLayerType type) {
    engine::Canvas* canvas = UIModel::Instance()->GetCanvas(type);
    if (!canvas) {
        const std::string* name = EnumTableOf<SortingLayerType>().NameOf(type);
        LogManager::LogError("找不到Canvas", name ? *name : std::to_string(static_cast<int>(type)));
        return;
    }
    if (engine::IsLive(element)) TransformHelper::SetParentSilent(element, canvas->GetTransform());
}

// Hands the rectangle of the nearest mask, at or above the object, to the materials of its
// particle systems. The values are a snapshot in world space: after the mask moves or changes
// size, this has to be called again.
void RectTransformHelper::SetElementMask(engine::SceneObject* go, bool iscut) {
    // Only switches clipping on; an earlier clipping stays.
    if (!iscut || !engine::IsLive(go)) return;
    auto* canvas = TransformHelper::GetComponentInSelfAndParent<engine::Canvas>(go->GetTransform(), true);
    if (!canvas) {
        LogManager::LogError("Is not a ui because don't has a parent with canvas ", go->Name());
        return;
    }
    auto* mask = TransformHelper::GetComponentInSelfAndParent<engine::Mask>(go->GetTransform(), true);
    if (!mask) {
        LogManager::LogError("Is not a ui because don't has a parent with mask ", go->Name());
        return;
    }
    // An overlay canvas is drawn without a camera, and the rectangle utility expects null for it.
    const engine::Camera* camera =
        canvas->renderMode == engine::RenderMode::ScreenSpaceOverlay ? nullptr : canvas->worldCamera.Get();
    auto* canvasRect = canvas->GetSceneObject()->GetComponent<RectTransform>();
    Vector3 maskPosition = mask->GetTransform()->Position();
    Vector2 local;
    if (!canvasRect || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                           canvasRect, {maskPosition.x, maskPosition.y}, camera, local))
        return;
    auto* maskRect = mask->GetSceneObject()->GetComponent<RectTransform>();
    if (!maskRect) return;
    std::array<Vector3, 4> corners = maskRect->GetWorldCorners();
    // Two opposite corners describe the whole area only while the mask is not rotated.
    const Vector3 min = corners[0];
    const Vector3 max = corners[2];
    // Inactive particle systems are not collected, so those switched on later need another call. A
    // RuleOutHelper on the same object exempts a system from clipping.
    for (engine::ParticleSystem* particles : go->GetComponentsInChildren<engine::ParticleSystem>(false)) {
        if (particles->GetComponent<RuleOutHelper>()) continue;
        auto* renderer = particles->GetComponent<engine::ParticleSystemRenderer>();
        if (!renderer) continue;
        std::shared_ptr<engine::Material> material = renderer->GetMaterial();
        if (!material) continue;
        material->EnableKeyword("CUT_BOOL");
        material->SetFloat("_MinX", min.x);
        material->SetFloat("_MinY", min.y);
        material->SetFloat("_MaxX", max.x);
        material->SetFloat("_MaxY", max.y);
    }
}

// The time goes to images only; labels are switched without one. Where a node has both an image
// and a text, just the image changes.
void RectTransformHelper::MakeGrey(RectTransform* element, bool isGrey, float time) {
    if (!engine::IsLive(element)) return;
    ForEachImageOrLabel(
        element, [&](engine::Image* image) { ImageHelper::MakeGrey(image, isGrey, time); },
        [&](engine::Text* label) { TextUtils::MakeGrey(label, isGrey); });
}

void RectTransformHelper::MakeAlpha(RectTransform* element, bool isAlpha, float alpha) {
    if (!engine::IsLive(element)) return;
    ForEachImageOrLabel(
        element, [&](engine::Image* image) { ImageHelper::MakeAlpha(image, isAlpha, alpha); },
        [&](engine::Text* label) { TextUtils::MakeAlpha(label, isAlpha, alpha); });
}

void RectTransformHelper::HalfBlack(RectTransform* element, bool isBlack, float /*power*/) {
    if (!engine::IsLive(element)) return;
    // Visits images only, so labels in the subtree keep their colour.
    ForEachImage(element, [&](engine::Image* image) { ImageHelper::HalfBlack(image, isBlack, 0.3f); });
}

// Overwrites the whole colour, not just the alpha: an image tinted red becomes white at 0.5, and
// switching back gives opaque white rather than the earlier tint.
void RectTransformHelper::MakeColorTranslucent(RectTransform* element, bool isChange) {
    if (!engine::IsLive(element)) return;
    ForEachImage(element, [&](engine::Image* image) { image->color = engine::Color(1, 1, 1, isChange ? 0.5f : 1.0f); });
}

void RectTransformHelper::MakeColor(RectTransform* element, float time, bool isYaHei) {
    if (!engine::IsLive(element)) return;
    // Selects mid-grey (0.5, 0.5, 0.5) or white for the second colour given to the tween. When
    // isYaHei is false both colours are white. Alpha is 1 in either case.
    const float v = isYaHei ? 0.5f : 1.0f;
    ForEachImage(element, [&](engine::Image* image) { TweenBase::DoColor(image, engine::Color::white(), engine::Color(v, v, v, 1), time); });
}
