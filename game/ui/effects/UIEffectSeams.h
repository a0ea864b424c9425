#pragma once
// SEAM: what the UI effects read of the screen manager (UIModel) until it lands: the canvas of
// a sorting layer, the UI 3D camera, whether a screen is open, and whether the scene finished
// preloading. The UI 2D camera is RectTransformHelper's. An unset canvas hook finds the canvas
// named after the layer under the object tagged "UIRoot", as the canvas template names them;
// an unset camera is none; an unset screen check answers "not open"; an unset preload check
// answers "complete".
#include <functional>

#include "game/ui/SortingLayerType.h"
#include "game/ui/UIDefine.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

struct UIEffectSeams {
    static inline std::function<engine::Canvas*(SortingLayerType)> GetCanvas;
    static inline std::function<engine::Camera*()> UI3DCamera;
    static inline std::function<bool(UIDefine::Name)> IsUIActive;
    static inline std::function<bool()> IsScenePreloadComplete;

    static engine::Canvas* Canvas(SortingLayerType layer);
    static engine::Camera* UI2DCameraOrNone();
    static engine::Camera* UI3DCameraOrNone() { return UI3DCamera ? UI3DCamera() : nullptr; }
    static bool IsActive(UIDefine::Name name) { return IsUIActive && IsUIActive(name); }
    static bool PreloadComplete() { return !IsScenePreloadComplete || IsScenePreloadComplete(); }

    static void ResetForTests() {
        GetCanvas = nullptr;
        UI3DCamera = nullptr;
        IsUIActive = nullptr;
        IsScenePreloadComplete = nullptr;
    }
};
