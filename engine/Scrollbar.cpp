/*
 * Turns drags and setter calls into one stored position and shows it by moving the handle's
 * anchors within its parent. Both routes to the value end in Set, which clamps, redraws and then
 * notifies. OnBeginDrag records where the handle was gripped, and UpdateDrag subtracts that on
 * each move. UpdateVisuals here hides the base method of the same name, which does the tinting.
 */
#include "engine/Scrollbar.h"

#include "engine/ComponentFields.h"
#include "engine/ComponentTypes.h"
#include "engine/RectTransform.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (DescribeComponent<Scrollbar>(), true);
}

// Snaps on reading, so _value keeps the raw position. With 5 steps, 0.3 becomes round(1.2) / 4 =
// 0.25.
float Scrollbar::Value() const {
    if (numberOfSteps > 1) return Mathf::Round(_value * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    return _value;
}

void Scrollbar::SetSize(float size) {
    _size = Mathf::Clamp01(size);
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    float before = Value();
    _value = Mathf::Clamp01(v);
    // Compares snapped values: with 5 steps, going from 0.3 to 0.35 stores 0.35 but stays on 0.25,
    // so nothing is redrawn or reported.
    if (before == Value()) return;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(Value());
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    int axis = Axis();
    // The handle can only travel the part of the track it does not cover. Size 0.2 and value 0.25
    // give movement 0.2, so anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    float movement = Mathf::Clamp01(Value()) * (1 - _size);
    float min = Reversed() ? 1 - _size - movement : movement;
    Vector2 aMin = handle->AnchorMin(), aMax = handle->AnchorMax();
    (axis == 0 ? aMin.x : aMin.y) = min;
    (axis == 0 ? aMax.x : aMax.y) = min + _size;
    handle->SetAnchorMin(aMin);
    handle->SetAnchorMax(aMax);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* handle = handleRect.Get();
    auto* track = handle ? dynamic_cast<RectTransform*>(handle->Parent()) : nullptr;
    if (!track) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, eventData.position, eventData.PressEventCamera(),
                                                                  local))
        return;
    Rect r = track->GetRect();
    Rect h = handle->GetRect();
    int axis = Axis();
    float trackSize = axis == 0 ? r.width : r.height;
    float handleSize = axis == 0 ? h.width : h.height;
    float remaining = trackSize - handleSize;
    // A handle that fills its track has nowhere to go, and the division below needs a positive
    // divisor.
    if (remaining <= 0) return;
    // The handle's lower corner follows the pointer, less where the drag took hold.
    float corner = (axis == 0 ? local.x - r.x - _offset.x : local.y - r.y - _offset.y) - handleSize * 0.5f;
    // On a 200 wide track with a 40 wide handle, a pointer 100 from the edge and no offset give
    // corner 80, and 80 / 160 = 0.5.
    float v = Mathf::Clamp01(corner / remaining);
    SetValue(Reversed() ? 1 - v : v);
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    _offset = Vector2::zero();
    RectTransform* handle = handleRect.Get();
    // Uses the press position, as the pointer may have moved since. A press outside the handle
    // leaves the offset at zero, so the handle centres on the pointer.
    if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.pressPosition,
                                                                     eventData.PressEventCamera())) {
        Vector2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.pressPosition,
                                                                     eventData.PressEventCamera(), local)) {
            Rect h = handle->GetRect();
            _offset = local - Vector2(h.x + h.width * 0.5f, h.y + h.height * 0.5f);
        }
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    _offset = Vector2::zero();
}

// Assigns the fields directly, so copying raises no event and moves no anchors. The listeners of
// onValueChanged are not copied.
void Scrollbar::CopyFrom(const Scrollbar& o, const CloneMap& map) {
    Selectable::CopyFrom(o, map);
    handleRect = map.Map(o.handleRect.Get());
    direction = o.direction;
    numberOfSteps = o.numberOfSteps;
    _value = o._value;
    _size = o._size;
}

void Scrollbar::Fields(FieldTable<Scrollbar>& t) {
    SelectableFields(t);
    t.Field("handleRect", &Scrollbar::handleRect)
        .Field("direction", &Scrollbar::direction)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps)
        .Field("value", &Scrollbar::_value)
        .Field("size", &Scrollbar::_size);
}

}  // namespace engine
