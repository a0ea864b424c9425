#pragma once
// Canvases hold the UI. A root canvas lays its rectangle over the screen (overlay), over its
// camera's view at the plane distance (camera), or leaves it where it is (world); its scaler
// sets the scale factor. Nested canvases sort with their root unless they override sorting.
// Root canvases refit after every frame's late calls and when they are enabled.
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Vector.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Script {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;

    // No active canvas above it.
    bool IsRootCanvas() const;
    // The topmost canvas above it (itself when it is a root).
    Canvas* RootCanvas() const;
    // The scale of the root's units to pixels.
    float ScaleFactor() const;
    // The camera that shows it: null for an overlay canvas (or a camera canvas without one).
    Camera* RenderCamera() const;

    // Lays a root canvas over its screen or view now.
    void Fit();

    void CopyFrom(const Canvas& original, const class CloneMap& map);

protected:
    void Awake() override;
    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    float _scaleFactor = 1;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Scales a canvas for the screen: by a constant factor, or against a reference resolution
// matched on width (0), height (1) or a blend (on the logarithmic scale).
class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;

    // The factor for a screen of that size.
    float ScaleFactorFor(Vector2 screenSize) const;
    void CopyFrom(const CanvasScaler& original, const class CloneMap& map);
};

// Fades and locks a subtree of UI.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the alphas of the groups on the object and above it, up to the first
    // group that ignores its parents.
    static float AlphaOf(const class SceneObject* object);
    void CopyFrom(const CanvasGroup& original, const class CloneMap& map);
};

}  // namespace engine
