#pragma once
// Tweens of engine objects' properties. Each is bound to the object it changes, so it dies with
// it, and starts from the property's value when its delay has passed.
#include <vector>

#include "engine/Color.h"
#include "engine/Vector.h"
#include "platform/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;
}  // namespace engine

namespace tween {

Tween DoMove(engine::Transform* t, engine::Vector3 end, float duration);
Tween DoLocalMove(engine::Transform* t, engine::Vector3 end, float duration);
Tween DoScale(engine::Transform* t, engine::Vector3 end, float duration);
Tween DoScale(engine::Transform* t, float end, float duration);
// Euler angles in degrees, world or local.
Tween DoRotate(engine::Transform* t, engine::Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
Tween DoLocalRotate(engine::Transform* t, engine::Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
Tween DoPath(engine::Transform* t, std::vector<engine::Vector3> waypoints, float duration);
Tween DoLocalPath(engine::Transform* t, std::vector<engine::Vector3> waypoints, float duration);
Tween DoJump(engine::Transform* t, engine::Vector3 end, float power, int jumps, float duration);
Tween DoLocalJump(engine::Transform* t, engine::Vector3 end, float power, int jumps, float duration);
Tween DoAnchorPos3D(engine::RectTransform* t, engine::Vector3 end, float duration);
Tween DoSizeDelta(engine::RectTransform* t, engine::Vector2 end, float duration);
Tween DoColor(engine::Graphic* g, engine::Color end, float duration);
Tween DoFade(engine::Graphic* g, float end, float duration);
Tween DoFade(engine::CanvasGroup* g, float end, float duration);

}  // namespace tween
