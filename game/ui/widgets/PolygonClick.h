#pragma once
// An image whose clickable area is a polygon instead of its rectangle. The outline comes from a
// 2D polygon collider on the same object, read once at start; the collider is then switched
// off, as it only supplies the shape. Down, up and click are raised for accepted taps only,
// with no tap-interval or touch-count test.
#include <vector>

#include "engine/Delegate.h"
#include "engine/EventHandlers.h"
#include "engine/GraphicRaycaster.h"
#include "engine/Image.h"
#include "engine/Object.h"

class PolygonClick : public engine::Image,
                     public engine::ICanvasRaycastFilter,
                     public engine::IPointerClickHandler,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler {
public:
    using PolygonClickedEvent = engine::Event<PolygonClick*>;

    PolygonClickedEvent& PointerClick() { return m_OnPointerClick; }
    PolygonClickedEvent& PointerDown() { return m_OnPointerDown; }
    PolygonClickedEvent& PointerUp() { return m_OnPointerUp; }
    const std::vector<engine::Vector2>& Vertexs() const { return m_Vertexs; }

    bool IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) const override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::RectTransform> m_RectTransform;
    std::vector<engine::Vector2> m_Vertexs;
    PolygonClickedEvent m_OnPointerClick;
    PolygonClickedEvent m_OnPointerDown;
    PolygonClickedEvent m_OnPointerUp;
};
