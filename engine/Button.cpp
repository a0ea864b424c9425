/*
 * Calls the click listeners for a left-button click, and only while the control is active, enabled
 * and interactable; other clicks are dropped silently.
 */
#include "engine/Button.h"

#include "engine/ComponentFields.h"
#include "engine/ComponentTypes.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (DescribeComponent<Button>(), true);
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::Fields(FieldTable<Button>& t) { SelectableFields(t); }

}  // namespace engine
