/*
 * Projects world positions through a camera's viewport, where the visible area runs from 0 to 1 on
 * both axes, and scales the result to a canvas parent or to the display. Both projections clear
 * their output first, so a false result leaves (0, 0), whether an object is not live or the depth
 * is negative.
 */
#include "game/core/PositionHelper.h"

#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "game/frame/log/LogManager.h"

bool PositionHelper::WorldToUIPosition(const engine::Camera* camera, engine::Vector3 worldPosition,
                                       const engine::RectTransform* parent, engine::Vector2& canvasPosition) {
    canvasPosition = engine::Vector2::zero();
    if (!engine::IsLive(camera) || !engine::IsLive(parent)) return false;
    engine::Vector3 viewport = camera->WorldToViewportPoint(worldPosition);
    if (viewport.z < 0) return false;
    engine::Vector2 size = parent->SizeDelta();
    // Viewport (0.5, 0.25) over a size delta of 800 x 600 gives (400, 150).
    canvasPosition = {viewport.x * size.x, viewport.y * size.y};
    return true;
}

bool PositionHelper::WorldToScreenPoint(const engine::Camera* camera, engine::Vector3 worldPosition,
                                        engine::Vector2& screenPosition) {
    screenPosition = engine::Vector2::zero();
    if (!engine::IsLive(camera)) return false;
    engine::Vector3 viewport = camera->WorldToViewportPoint(worldPosition);
    LogManager::LogWarning("viewportPoint", viewport);
    bool inFront = viewport.z >= 0;
    if (inFront) {
        engine::Resolution display = engine::Screen::CurrentResolution();
        screenPosition = {viewport.x * static_cast<float>(display.width),
                          viewport.y * static_cast<float>(display.height)};
    }
    LogManager::LogWarning("screenPosition", screenPosition);
    return inFront;
}

engine::Vector2 PositionHelper::ScreenToGUIPosition(engine::Vector2 p) {
    // The flip is its own inverse: at height 1080, y 100 becomes 980 and 980 becomes 100.
    return {p.x, static_cast<float>(engine::Screen::Height()) - p.y};
}
