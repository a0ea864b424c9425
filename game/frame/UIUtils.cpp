#include "game/frame/UIUtils.h"

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Screen.h"

engine::Vector2 UIUtils::WorldToGUIPoint(const engine::Camera* camera, engine::Vector3 worldPosition) {
    if (!engine::IsLive(camera)) return {};
    engine::Vector3 point = camera->WorldToScreenPoint(worldPosition);
    return {point.x, point.y};
}

engine::Vector2 UIUtils::ScreenToGUIPoint(engine::Vector2 screenPosition) {
    return {screenPosition.x, static_cast<float>(engine::Screen::Height()) - screenPosition.y};
}

engine::Vector2 UIUtils::GUIToScreenPoint(engine::Vector2 guiPosition) {
    return {guiPosition.x, static_cast<float>(engine::Screen::Height()) - guiPosition.y};
}
