#pragma once
// UI element helpers: anchors by named edges, sizes, centres and edge points of rectangles,
// placing one element against another or inside its canvas, following a model on screen,
// stacking a panel's children, canvas sorting reads and tinting whole subtrees.
//
// Points inside a parent are read through the UI 2D camera (the camera of the UI canvases),
// which the UI start-up hands over with SetUI2DCamera; null means overlay canvases.
#include <vector>

#include "engine/Rect.h"
#include "engine/Vector.h"
#include "game/ui/SortingLayerType.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace engine

class RectTransformHelper {
public:
    enum class HorizontalAnchorType { Left = 0, Center = 1, Right = 2, Stretch = 3 };
    enum class VerticalAnchorType { Top = 0, Middle = 1, Bottom = 2, Stretch = 3 };

    static void SetUI2DCamera(engine::Camera* camera);
    static engine::Camera* UI2DCamera();

    // Layout. A value outside the enum leaves that axis as it is.
    static void SetAnchor(engine::RectTransform* element, HorizontalAnchorType horizontal, VerticalAnchorType vertical);
    // Fills the parent. Null does nothing.
    static void FullScreenAsParent(engine::RectTransform* element);
    static void FormatToFull(engine::RectTransform* child, engine::RectTransform* parent);
    static void SetHight(engine::RectTransform* element, float height, float topPadding, float bottomPadding);
    static void SetRectTransformWight(engine::RectTransform* element, float width, float extraWidth);
    // A new root object with the element's name and layout; null for a null element.
    static engine::RectTransform* Clone(const engine::RectTransform* element);
    // The anchored position of the element's centre.
    static engine::Vector2 GetCentrePoint(const engine::RectTransform* element);
    // The world position as the camera shows it, as a local point of the parent.
    static engine::Vector2 GetPointInRectangle(const engine::RectTransform* parent, engine::Vector3 worldPosition,
                                               const engine::Camera* camera);
    static engine::Vector2 GetCentrePointInRectangle(const engine::RectTransform* parent,
                                                     const engine::RectTransform* child,
                                                     const engine::Camera* childCamera);
    // From the centre to the named edge point of a rectangle.
    static engine::Vector2 GetRectOffset(HorizontalAnchorType horizontal, VerticalAnchorType vertical, engine::Rect rect);
    // Places the source so that its named edge point meets the target's.
    static void AnchorTo(engine::RectTransform* source, HorizontalAnchorType sourceHorizontal,
                         VerticalAnchorType sourceVertical, const engine::RectTransform* target,
                         HorizontalAnchorType targetHorizontal, VerticalAnchorType targetVertical,
                         const engine::Canvas* canvas);
    // Moves the source back inside the canvas where it hangs over an edge.
    static void MoveInsideToArea(engine::RectTransform* source, const engine::Canvas* canvas);
    // A tooltip beside the target, on the side with more room, kept inside the canvas.
    static void AutoAlignInsideOfCanvas(engine::RectTransform* source, const engine::RectTransform* target,
                                        const engine::Canvas* canvas);
    // Keeps the element over a model: the followed position raised by the client game
    // config's model head offset times the screen device's scale, switched off behind the
    // camera, moved only when it is off by more than ignoreOffset on an axis.
    static void Follow(engine::RectTransform* element, const engine::RectTransform* parentElement,
                       const engine::Camera* camera, const engine::Transform* followed, engine::Vector2 ignoreOffset);

    // Stacking by the children's own rectangles.
    static void SortChildrenPositionVertically(engine::RectTransform* parent, bool fromTopToBottom,
                                               float verticalExtraDistance, float horizontalStep, float topPadding,
                                               float bottomPadding, bool checkActive);
    static void SortChildrenListPositionVertically(bool fromTopToBottom, const std::vector<engine::RectTransform*>& list,
                                                   float verticalExtraDistance, float horizontalStep, float topPadding,
                                                   float bottomPadding);
    // fromLeftToRight steps towards negative x, as the game has it.
    static void SortChildrenPositionHorizontally(engine::RectTransform* parent, bool fromLeftToRight,
                                                 float horizontalExtraDistance, float verticalStep);

    // The sorting order of the canvas the element sorts with; 0 (and a logged error) when it
    // is on no canvas.
    static int GetOrderInLayer(const engine::RectTransform* element);
    // The layer of that canvas by member name; Default (after the same errors) when there is none.
    static SortingLayerType GetSortingLayerType(const engine::RectTransform* element);
    // Through the element's sorting-layer component, only when the value changes. Null does nothing.
    static void SetSortingLayerType(engine::RectTransform* element, SortingLayerType type);
    static void SetOrderInLayer(engine::RectTransform* element, int order);
    // Order 2 on the current layer: above a model shown at order 1.
    static void TopOfModelOnUI(engine::RectTransform* element);
    // Moves the element under the UI canvas of the layer; logged when there is none.
    static void ChangeCanvas(engine::RectTransform* element, SortingLayerType type);

    // Clips the particle effects below the object to the nearest mask above it (world corners
    // in the materials' "_MinX".."_MaxY", keyword "CUT_BOOL"); effects carrying a RuleOutHelper
    // are left alone. False does nothing.
    static void SetElementMask(engine::SceneObject* go, bool iscut);

    // Tinting of the element and every descendant, inactive ones included.
    static void MakeGrey(engine::RectTransform* element, bool isGrey, float time);
    static void MakeAlpha(engine::RectTransform* element, bool isAlpha, float alpha);
    static void HalfBlack(engine::RectTransform* element, bool isBlack, float power);
    static void MakeColorTranslucent(engine::RectTransform* element, bool isChange);
    // Every image's colour tweened over `time` from white to (v, v, v, 1): v 0.5 when isYaHei
    // (pressed dark), else 1.
    static void MakeColor(engine::RectTransform* element, float time, bool isYaHei);
};
