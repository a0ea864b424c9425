#pragma once
// UI coordinate conversions for the actor code: screen points have y up from the bottom,
// GUI points y down from the top.
#include "engine/Vector.h"

namespace engine {
class Camera;
class SceneObject;
}

class UIUtils {
public:
    // The screen point of the world position seen through the camera; zero without a camera.
    static engine::Vector2 WorldToGUIPoint(const engine::Camera* camera, engine::Vector3 worldPosition);
    // Both give (x, screen height - y): the one flip serves either way.
    static engine::Vector2 ScreenToGUIPoint(engine::Vector2 screenPosition);
    static engine::Vector2 GUIToScreenPoint(engine::Vector2 guiPosition);
    // A 3D model placed under a UI element draws above it: a sorting component on that element's
    // sorting layer with the order offset; "Parent is not a ui" when no UI rectangle is above it.
    static void MakeModelTopOfUI(engine::SceneObject* model, int orderInModelDistance);
    // Takes that component off again.
    static void StopMakeModelTopOfUI(engine::SceneObject* model);
};
