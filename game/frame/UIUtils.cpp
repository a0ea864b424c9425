/*
 * Converts points between world, screen and GUI space, and puts 3D models into the sorting order
 * of the UI above them. The conversions keep no state. MakeModelTopOfUI leaves a sorting component
 * on the model, and StopMakeModelTopOfUI removes it.
 */
#include "game/frame/UIUtils.h"

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/SceneObject.h"
#include "game/core/RectTransformHelper.h"
#include "game/core/SceneObjectHelper.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/effects/SortingLayerComponent.h"

engine::Vector2 UIUtils::WorldToGUIPoint(const engine::Camera* camera, engine::Vector3 worldPosition) {
    if (!engine::IsLive(camera)) return {};
    engine::Vector3 point = camera->WorldToScreenPoint(worldPosition);
    // The depth in z is dropped, and y stays as the camera gives it, without the flip.
    return {point.x, point.y};
}

engine::Vector2 UIUtils::ScreenToGUIPoint(engine::Vector2 screenPosition) {
    // On a screen 1080 high, y 200 becomes 880, and GUIToScreenPoint turns 880 back into 200.
    return {screenPosition.x, static_cast<float>(engine::Screen::Height()) - screenPosition.y};
}

engine::Vector2 UIUtils::GUIToScreenPoint(engine::Vector2 guiPosition) {
    return {guiPosition.x, static_cast<float>(engine::Screen::Height()) - guiPosition.y};
}

void UIUtils::MakeModelTopOfUI(engine::SceneObject* model, int orderInModelDistance) {
    if (!engine::IsLive(model)) return;
    engine::Transform* parent = model->GetTransform()->Parent();
    // The search starts at the parent, so a rectangle on the model itself does not count.
    engine::RectTransform* ui = parent ? parent->GetSceneObject()->GetComponentInParent<engine::RectTransform>() : nullptr;
    if (!ui) {
        LogManager::LogError("Parent is not a ui");
        return;
    }
    SceneObjectHelper::TouchComponent<SortingLayerComponent>(model)->SetSortingLayer(
        false, RectTransformHelper::GetSortingLayerType(ui), 1, orderInModelDistance, false);
}

void UIUtils::StopMakeModelTopOfUI(engine::SceneObject* model) {
    if (!engine::IsLive(model)) return;
    if (auto* sorting = model->GetComponent<SortingLayerComponent>()) engine::Object::DestroyImmediate(sorting);
}
