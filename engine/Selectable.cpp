/*
 * Tracks pointer and selection flags for a control and turns them into a tint on its target
 * graphic. Each event handler changes one flag and calls UpdateVisuals, which asks
 * CurrentSelectionState for the state to show. Update repeats this every frame, since
 * interactability also depends on canvas groups further up the hierarchy.
 */
#include "engine/Selectable.h"

#include "engine/Canvas.h"
#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/SceneObject.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    // Walks from the control's own object to the root. A group's interactable flag is tested
    // before ignoreParentGroups, so a group that cuts off its parents can still forbid the control
    // itself.
    for (Transform* t = GetTransform(); t; t = t->Parent()) {
        auto* group = t->GetComponent<CanvasGroup>();
        if (!group) continue;
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

void Selectable::SetInteractable(bool interactable) {
    if (_interactable == interactable) return;
    _interactable = interactable;
    if (!interactable) {
        EventSystem* system = EventSystem::Current();
        // Gives up the selection only if this object holds it; another control's selection stays.
        if (system && system->CurrentSelectedGameObject() == GetSceneObject()) system->SetSelectedGameObject(nullptr);
    }
    UpdateVisuals();
}

// The order of the tests is the priority: a control both selected and hovered shows Selected, and
// a disabled one shows Disabled whatever its flags say.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisuals() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (CurrentSelectionState()) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    float m = colors.colorMultiplier;
    // Clamped because the multiplier can push channels past 1: 0.784 times 2 would be 1.57.
    g->stateTint = Color(Mathf::Clamp01(c.r * m), Mathf::Clamp01(c.g * m), Mathf::Clamp01(c.b * m), Mathf::Clamp01(c.a * m));
}

void Selectable::Select() {
    EventSystem* system = EventSystem::Current();
    if (system && IsInteractable()) system->SetSelectedGameObject(GetSceneObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable() && eventData.eventSystem) eventData.eventSystem->SetSelectedGameObject(GetSceneObject(), &eventData);
    // Set even when the control is not interactable; Disabled outranks it, and Pressed shows if a
    // group allows interaction while the button is still held.
    _pointerDown = true;
    UpdateVisuals();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    _pointerDown = false;
    UpdateVisuals();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    UpdateVisuals();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    UpdateVisuals();
}

void Selectable::OnSelect(BaseEventData&) {
    _hasSelection = true;
    UpdateVisuals();
}

void Selectable::OnDeselect(BaseEventData&) {
    _hasSelection = false;
    UpdateVisuals();
}

void Selectable::OnDisable() {
    // Without this, a control disabled while pressed or hovered would come back in that state. The
    // tint is refreshed by OnEnable.
    _pointerInside = _pointerDown = _hasSelection = false;
}

// Pointer and selection flags are left out, as they belong to the live original.
void Selectable::CopyFrom(const Selectable& o, const CloneMap& map) {
    transition = o.transition;
    colors = o.colors;
    targetGraphic = map.Map(o.targetGraphic.Get());
    _interactable = o._interactable;
}

}  // namespace engine
