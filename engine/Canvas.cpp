/*
 * Lays a root canvas over the screen or a camera's view and works out how many pixels one of its
 * units covers. Fit asks the scaler on the same object for a factor, keeps it in _scaleFactor and
 * divides the pixel size by it; nested canvases get that factor through their root. Group alpha is
 * worked out afresh on each request by walking up the parents.
 */
#include "engine/Canvas.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/ComponentTypes.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/UIComponentFields.h"

namespace engine {
namespace {
// Registered up front, so that templates can name them.
[[maybe_unused]] const bool registered = (ComponentTypes::Register<Canvas>(), ComponentTypes::Register<CanvasScaler>(), ComponentTypes::Register<CanvasGroup>(), DescribeUIComponents());
}  // namespace

// Fit gives up when the transform is not a RectTransform, so one is ensured before OnEnable first
// calls it.
void Canvas::Awake() { RectTransform::Ensure(GetSceneObject()); }

bool Canvas::IsRootCanvas() const { return RootCanvas() == this; }

Canvas* Canvas::RootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk goes on past inactive or disabled canvases, and the last match wins, so the result
    // is the topmost active one.
    for (Transform* t = GetTransform()->Parent(); t; t = t->Parent())
        if (Canvas* c = t->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) root = c;
    return root;
}

float Canvas::ScaleFactor() const {
    Canvas* root = RootCanvas();
    // This recurses once at most, since a root finds no active canvas above itself.
    return root == this ? _scaleFactor : root->ScaleFactor();
}

Camera* Canvas::RenderCamera() const {
    const Canvas* root = RootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera.Get();
}

void Canvas::Fit() {
    if (!IsRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    auto* rect = dynamic_cast<RectTransform*>(GetTransform());
    if (!rect) return;
    // A camera canvas without a camera is laid out like an overlay.
    Camera* camera = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    Vector2 pixels = camera ? Vector2(camera->PixelWidth(), camera->PixelHeight())
                            : Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    auto* scaler = GetComponent<CanvasScaler>();
    _scaleFactor = scaler && scaler->IsEnabled() ? scaler->ScaleFactorFor(pixels) : 1.0f;
    if (_scaleFactor <= 0) _scaleFactor = 1;
    // The size is in canvas units: 1600x1200 pixels at a factor of 2 give 800x600, and the local
    // scale set below brings it back to full size.
    rect->SetLayout(Vector2::zero(), Vector2::zero(), {0.5f, 0.5f}, pixels / _scaleFactor, rect->AnchoredPosition());
    if (!camera) {
        rect->SetRotation(Quaternion::identity());
        rect->SetLocalScale(Vector3::one() * _scaleFactor);
        rect->SetPosition({pixels.x / 2, pixels.y / 2, 0});
        return;
    }
    // World units per pixel at the plane distance.
    float viewHeight = camera->orthographic ? 2 * camera->orthographicSize
                                            : 2 * planeDistance * std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
    // An orthographic size of 5 on a view 1000 pixels high gives 10 / 1000 = 0.01 world units per
    // pixel. A view without height gives 0 instead of a division by zero.
    float perPixel = pixels.y > 0 ? viewHeight / pixels.y : 0;
    const Transform* view = camera->GetTransform();
    rect->SetRotation(view->Rotation());
    rect->SetLocalScale(Vector3::one() * (perPixel * _scaleFactor));
    rect->SetPosition(view->Position() + view->Forward() * planeDistance);
}

// _scaleFactor is not copied, because Fit derives it.
void Canvas::CopyFrom(const Canvas& o, const CloneMap& map) {
    renderMode = o.renderMode;
    worldCamera = map.Map(o.worldCamera.Get());
    planeDistance = o.planeDistance;
    sortingLayerName = o.sortingLayerName;
    sortingOrder = o.sortingOrder;
    overrideSorting = o.overrideSorting;
}

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel: twice the width and half the height at a
    // match of 0.5 average 1 and -1 to 0, a factor of 1, where a linear blend would give 1.25.
    return std::pow(2.0f, Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

void CanvasScaler::CopyFrom(const CanvasScaler& o, const CloneMap&) {
    uiScaleMode = o.uiScaleMode;
    scaleFactor = o.scaleFactor;
    referenceResolution = o.referenceResolution;
    matchWidthOrHeight = o.matchWidthOrHeight;
}

float CanvasGroup::AlphaOf(const SceneObject* object) {
    float alpha = 1;
    for (Transform* t = object ? object->GetTransform() : nullptr; t; t = t->Parent()) {
        auto* group = t->GetComponent<CanvasGroup>();
        if (!group) continue;
        // A group that ignores its parents still counts itself: 0.5 below 0.4 gives 0.2, or 0.5
        // when the lower group ignores parents.
        alpha *= group->alpha;
        if (group->ignoreParentGroups) break;
    }
    return alpha;
}

void CanvasGroup::CopyFrom(const CanvasGroup& o, const CloneMap&) {
    alpha = o.alpha;
    interactable = o.interactable;
    blocksRaycasts = o.blocksRaycasts;
    ignoreParentGroups = o.ignoreParentGroups;
}

}  // namespace engine
