#pragma once
// World positions to screen and canvas positions.
#include "engine/Vector.h"

namespace engine {
class Camera;
class RectTransform;
}

class PositionHelper {
public:
    // The position seen by the camera as a point of the parent measured from its lower-left
    // corner (viewport part x its size delta). False, and (0, 0), when it lies behind the camera.
    static bool WorldToUIPosition(const engine::Camera* camera, engine::Vector3 worldPosition,
                                  const engine::RectTransform* parent, engine::Vector2& canvasPosition);
    // The viewport point times the display's current resolution; logs both as warnings.
    static bool WorldToScreenPoint(const engine::Camera* camera, engine::Vector3 worldPosition,
                                   engine::Vector2& screenPosition);
    // From bottom-up screen coordinates to top-down ones.
    static engine::Vector2 ScreenToGUIPosition(engine::Vector2 screenPosition);
};
