#include "engine/Button.h"

#include "engine/ComponentTypes.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (ComponentTypes::Register<Button>(), true);
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
