/*
 * Flips a toggle on a click and keeps the toggles of a group exclusive. Changes through SetIsOn
 * and SetIsOnWithoutNotify meet in Toggle::Set, which asks the group whether the last one may go
 * off and tells it when one goes on. A group lists the toggles that registered: they join in
 * OnEnable or SetGroup and leave in OnDisable or OnDestroy.
 */
#include "engine/Toggle.h"

#include <algorithm>

#include "engine/ComponentFields.h"
#include "engine/ComponentTypes.h"
#include "engine/Graphic.h"

namespace engine {
namespace {
[[maybe_unused]] const bool registered = (DescribeComponent<Toggle>(), DescribeComponent<ToggleGroup>(), true);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->UnregisterToggle(this);
    _group = group;
    // A disabled toggle only remembers its group; OnEnable registers it later.
    if (group && IsActiveAndEnabled()) group->RegisterToggle(this);
    // Joining a group that has a toggle on already, an "on" toggle takes over.
    if (group && _isOn && IsActiveAndEnabled()) group->NotifyToggleOn(this);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = _group.Get()) group->RegisterToggle(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* group = _group.Get()) group->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = _group.Get()) group->UnregisterToggle(this);
}

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    ToggleGroup* group = _group.Get();
    // The last one on stays on unless the group allows none.
    if (!on && group && !group->allowSwitchOff && IsActiveAndEnabled() && group->ActiveToggles().size() == 1) return;
    _isOn = on;
    // The others go off first, so their events come before this toggle's own.
    if (on && group && IsActiveAndEnabled()) group->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->color.a = _isOn ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::CopyFrom(const Toggle& o, const CloneMap& map) {
    Selectable::CopyFrom(o, map);
    graphic = map.Map(o.graphic.Get());
    // Copied without an event or a registration; the copy joins its group in OnEnable.
    _isOn = o._isOn;
    _group = map.Map(o._group.Get());
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (std::find(_toggles.begin(), _toggles.end(), toggle) == _toggles.end()) _toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Also sweeps out references whose toggle is gone.
    std::erase_if(_toggles, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Iterates over a copy, because a listener may enable or disable toggles and so change
    // `_toggles`.
    auto toggles = _toggles;
    for (const Ref<Toggle>& t : toggles)
        if (t && t.Get() != toggle && t->_isOn) {
            t->_isOn = false;
            t->ShowGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : _toggles)
        if (t && t->_isOn) out.push_back(t.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    // Lifts the rule for the loop, as Set would otherwise refuse to turn off the last one on.
    allowSwitchOff = true;
    auto toggles = _toggles;
    for (const Ref<Toggle>& t : toggles)
        if (t) t->Set(false, notify);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (const Ref<Toggle>& t : _toggles)
        if (t) {
            // Listeners may change `_toggles` during this call, so the loop must end right after
            // it.
            t->SetIsOn(true);
            return;
        }
}

void Toggle::Fields(FieldTable<Toggle>& t) {
    SelectableFields(t);
    t.Field("graphic", &Toggle::graphic).Field("isOn", &Toggle::_isOn).Field("group", &Toggle::_group);
}

void ToggleGroup::Fields(FieldTable<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

}  // namespace engine
