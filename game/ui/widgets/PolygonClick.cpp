/*
 * Narrows an image's hit area to the collider's outline and passes accepted pointer events to its
 * three events. Start stores the outline and the rectangle, IsRaycastLocationValid tests screen
 * points against them, and OnDestroy drops both together with the handlers.
 */
#include "game/ui/widgets/PolygonClick.h"

#include "engine/PolygonCollider2D.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "game/ui/UICanvasHelper.h"
#include "game/ui/screens/UIModel.h"

namespace {
[[maybe_unused]] const bool registered = (engine::ComponentTypes::Register<PolygonClick>(), true);
}

void PolygonClick::Start() {
    engine::Image::Start();
    m_RectTransform = GetSceneObject()->GetComponent<engine::RectTransform>();
    if (auto* collider = GetSceneObject()->GetComponent<engine::PolygonCollider2D>()) {
        m_Vertexs = collider->points;
        collider->SetEnabled(false);
    }
}

void PolygonClick::OnDestroy() {
    engine::Image::OnDestroy();
    m_RectTransform = nullptr;
    m_Vertexs.clear();
    m_OnPointerClick.Clear();
    m_OnPointerDown.Clear();
    m_OnPointerUp.Clear();
}

// Answers true when the outline, the camera or the rectangle is missing, so the image then keeps
// its plain rectangular area.
bool PolygonClick::IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera*) const {
    engine::Camera* uiCamera = UIModel::Instance()->UI2DCamera.Get();
    engine::RectTransform* rect = m_RectTransform.Get();
    // The raycaster has already applied the image's own rectangle test.
    if (m_Vertexs.empty() || !uiCamera || !rect) return true;
    // Measured from the current screen at each test; the Default canvas's scaler is left as
    // start-up set it.
    UICanvasHelper* helper = UICanvasHelper::Instance();
    helper->MeasureWithoutChange();
    engine::Vector2 point = screenPoint;
    helper->SetPositionScale(point);
    engine::Vector2 centre = helper->WorldToScreenPoint(rect->Position(), uiCamera);
    // The outline is relative to the rectangle's position: a point at (130, 90) with the position
    // at (100, 100) is tested as (30, -10).
    return engine::PolygonCollider2D::Contains(m_Vertexs, point - centre);
}

void PolygonClick::OnPointerClick(engine::PointerEventData&) { m_OnPointerClick.Invoke(this); }
void PolygonClick::OnPointerDown(engine::PointerEventData&) { m_OnPointerDown.Invoke(this); }
void PolygonClick::OnPointerUp(engine::PointerEventData&) { m_OnPointerUp.Invoke(this); }
