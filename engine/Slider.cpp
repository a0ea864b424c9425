/*
 * Keeps a value within a range and mirrors it in the anchors of the fill and the handle. Presses
 * and drags become a 0..1 position in UpdateDrag, which SetNormalizedValue maps onto the range and
 * passes to Set. Set clamps, stores, redraws and only then notifies, so listeners see the finished
 * state. UpdateVisuals hides the base method of the same name, which does the tinting.
 */
#include "engine/Slider.h"

#include "engine/ComponentFields.h"
#include "engine/ComponentTypes.h"
#include "engine/RectTransform.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (DescribeComponent<Slider>(), true);

// Reads both anchors first so that the other axis keeps its values.
void SetAnchorsOnAxis(RectTransform* rect, int axis, float min, float max) {
    Vector2 aMin = rect->AnchorMin(), aMax = rect->AnchorMax();
    (axis == 0 ? aMin.x : aMin.y) = min;
    (axis == 0 ? aMax.x : aMax.y) = max;
    rect->SetAnchorMin(aMin);
    rect->SetAnchorMax(aMax);
}
}  // namespace

float Slider::ClampValue(float v) const {
    float c = Mathf::Clamp(v, _minValue, _maxValue);
    return _wholeNumbers ? Mathf::Round(c) : c;
}

// Rounds again because Fields exposes _value itself, a path that does not pass through ClampValue.
float Slider::Value() const { return _wholeNumbers ? Mathf::Round(_value) : _value; }

void Slider::SetMinValue(float v) {
    _minValue = v;
    Set(_value, true);
    // Needed even when Set returns early: value 5 in 0..10 sits at 0.5, but raising the minimum to
    // 2 moves it to 0.375.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    _maxValue = v;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Set(_value, true);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // An empty range has no position to compute, so it counts as the start.
    if (Mathf::Approximately(_minValue, _maxValue)) return 0;
    return Mathf::InverseLerp(_minValue, _maxValue, Value());
}

// Notifies like SetValue. With whole numbers on 0..10, 0.34 maps to 3.4 and is stored as 3.
void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(_minValue, _maxValue, v)); }

void Slider::Set(float v, bool notify) {
    float next = ClampValue(v);
    if (_value == next) return;
    _value = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(next);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings a value set without Set into range, silently. The redraw after it covers the case
    // where the value was already valid and Set did nothing.
    Set(_value, false);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = Axis();
    float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        if (Reversed())
            SetAnchorsOnAxis(fill, axis, 1 - n, 1);
        else
            SetAnchorsOnAxis(fill, axis, 0, n);
    }
    if (RectTransform* handle = handleRect.Get()) {
        float at = Reversed() ? 1 - n : n;
        SetAnchorsOnAxis(handle, axis, at, at);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The handle moves within its parent; without a handle, the fill's parent; else the slider.
    RectTransform* area = nullptr;
    // A parent that is not a RectTransform leaves area null, so the next candidate is tried.
    if (RectTransform* h = handleRect.Get()) area = dynamic_cast<RectTransform*>(h->Parent());
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = dynamic_cast<RectTransform*>(f->Parent());
    if (!area) area = dynamic_cast<RectTransform*>(GetTransform());
    if (!area) return;
    Rect r = area->GetRect();
    float size = Axis() == 0 ? r.width : r.height;
    if (size <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, eventData.PressEventCamera(),
                                                                  local))
        return;
    float offset = Axis() == 0 ? local.x - r.x : local.y - r.y;
    // Measured from the area's lower edge: 50 along a width of 200 gives 0.25.
    float n = Mathf::Clamp01(offset / size);
    SetNormalizedValue(Reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    // The value jumps to the pointer on the press itself, without waiting for a drag.
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

// Assigns the fields directly, so copying neither notifies nor moves anchors. The listeners of
// onValueChanged are not copied.
void Slider::CopyFrom(const Slider& o, const CloneMap& map) {
    Selectable::CopyFrom(o, map);
    fillRect = map.Map(o.fillRect.Get());
    handleRect = map.Map(o.handleRect.Get());
    direction = o.direction;
    _minValue = o._minValue;
    _maxValue = o._maxValue;
    _wholeNumbers = o._wholeNumbers;
    _value = o._value;
}

void Slider::Fields(FieldTable<Slider>& t) {
    SelectableFields(t);
    t.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::_minValue)
        .Field("maxValue", &Slider::_maxValue)
        .Field("wholeNumbers", &Slider::_wholeNumbers)
        .Field("value", &Slider::_value);
}

}  // namespace engine
