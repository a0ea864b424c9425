#pragma once
// A scroll view: the content rectangle moves inside the viewport (its own rectangle when none
// is set) by dragging, with inertia that decelerates after the release. Movement types:
// unrestricted, elastic (the content may be pulled past its bounds against a rubber-band
// resistance and springs back within `elasticity` seconds), clamped (it stops at the bounds).
// Scrollbars show and set the normalized position (0 at the left or bottom, 1 at the right or
// top). Listeners hear every change of the position.
#include "engine/Delegate.h"
#include "engine/Component.h"
#include "engine/EventHandlers.h"
#include "engine/Vector.h"

namespace engine {

template <class T>
class FieldTable;

class RectTransform;
class Scrollbar;

class ScrollRect : public Script,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    // The part of the velocity left after one second.
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    Event<Vector2> onValueChanged;

    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    bool IsDragging() const { return _dragging; }
    void StopMovement() { _velocity = Vector2::zero(); }

    Scrollbar* HorizontalScrollbar() const { return _horizontalScrollbar.Get(); }
    Scrollbar* VerticalScrollbar() const { return _verticalScrollbar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);

    Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 v);
    float HorizontalNormalizedPosition() const;
    float VerticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void CopyFrom(const ScrollRect& original, const class CloneMap& map);
    static void Fields(FieldTable<ScrollRect>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };

    RectTransform* ViewRect() const;
    void UpdateBounds();
    Bounds ContentBoundsNow() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    void UpdateScrollbars(Vector2 offset);
    void UpdatePrevData();

    Ref<Scrollbar> _horizontalScrollbar;
    Ref<Scrollbar> _verticalScrollbar;
    Vector2 _pointerStartLocalCursor;
    Vector2 _contentStartPosition;
    Bounds _viewBounds, _contentBounds, _prevViewBounds, _prevContentBounds;
    Vector2 _prevPosition;
    Vector2 _velocity;
    bool _dragging = false;
    bool _hasRebuiltLayout = false;
    // Scrollbar listeners set through this.
    bool _updatingScrollbars = false;
};

}  // namespace engine
