#pragma once
// A bar whose handle covers `size` of its track and sits at `value` (0..1) along it; dragged or
// set, it reports the value. With a number of steps above 1 the value snaps to them.
#include "engine/Delegate.h"
#include "engine/Selectable.h"

namespace engine {

template <class T>
class FieldTable;

class RectTransform;

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    int numberOfSteps = 0;
    Event<float> onValueChanged;

    float Value() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float Size() const { return _size; }
    void SetSize(float size);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    void CopyFrom(const Scrollbar& original, const class CloneMap& map);
    static void Fields(FieldTable<Scrollbar>& t);

protected:
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

    float _value = 0;
    float _size = 0.2f;
    // Where in the handle the drag took hold.
    Vector2 _offset;
};

}  // namespace engine
