/*
 * Makes a row of toggles act as tabs with one selected. A click on a toggle's background goes to
 * Switch, which may refuse it, and then to OnToggle, which sets the toggles, tells the delegate
 * and marks the tab as shown. Start wires the clicks; either Init sets the number of tabs and
 * forces the first switch. ToggleIndex holds the current tab throughout.
 */
#include "game/ui/widgets/UIToggleGroup.h"

#include <algorithm>

#include "engine/RectTransform.h"
#include "engine/Shadow.h"
#include "game/core/SceneObjectHelper.h"
#include "game/frame/log/LogManager.h"

void UIToggleGroup::Fields(engine::FieldTable<UIToggleGroup>& t) {
    t.Field("_toggles", &UIToggleGroup::_toggles)
        .Field("ToggleNames", &UIToggleGroup::ToggleNames)
        .Field("_isNameColorChange", &UIToggleGroup::_isNameColorChange)
        .Field("_toggleOnNameColor", &UIToggleGroup::_toggleOnNameColor)
        .Field("_toggleOffNameColor", &UIToggleGroup::_toggleOffNameColor)
        .Field("_toggleOutlineColor", &UIToggleGroup::_toggleOutlineColor);
}

void UIToggleGroup::Start() {
    _rectTransform = dynamic_cast<engine::RectTransform*>(GetTransform());
    if (_toggles.empty()) return;
    _toggleCount = static_cast<int>(_toggles.size());
    ResetInitStates();
    // Kept parallel to _toggles, so a missing toggle leaves a null at its index.
    _togglesEventTriggerListeners.assign(_toggles.size(), nullptr);
    for (int i = 0; i < _toggleCount; ++i) {
        engine::Toggle* toggle = _toggles[i].Get();
        if (!toggle) continue;
        // The toggle must not flip itself on a click; its state is set by OnToggle after Switch
        // has agreed.
        toggle->SetInteractable(false);
        engine::Transform* background = toggle->GetTransform()->Find("Background");
        auto* listener =
            SceneObjectHelper::TouchComponent<EventTriggerListener>(background ? background->GetSceneObject() : nullptr);
        _togglesEventTriggerListeners[i] = listener;
        if (listener) {
            engine::Ref<UIToggleGroup> self(this);
            listener->OnClickDelegate.Add(EventTriggerListener::PointerDelegate::Handler::WithToken(
                this, [self, i](engine::SceneObject*, engine::PointerEventData&) {
                    if (UIToggleGroup* group = self.Get()) group->Switch(i, false);
                }));
        }
        if (_isNameColorChange) ColourName(i, toggle->IsOn());
        // If several toggles start on, the last one gives the index.
        if (toggle->IsOn()) ToggleIndex = i;
    }
}

// A count above the number of toggles is cut to it, and nothing is shown or hidden. With 5
// toggles, tab 4 selected and a count of 3, a switch to tab 0 is requested before toggles 3 and 4
// are hidden.
void UIToggleGroup::SetToggleCount(int value) {
    if (_toggles.empty()) return;
    int toggles = static_cast<int>(_toggles.size());
    if (value > toggles) {
        _toggleCount = toggles;
        return;
    }
    _toggleCount = value;
    if (ToggleIndex >= value) Switch(0, false);
    for (int i = 0; i < toggles; ++i)
        if (_toggles[i]) SceneObjectHelper::SetActiveSilent(_toggles[i]->GetSceneObject(), i < value);
}

void UIToggleGroup::Init(const std::vector<std::string>& toggleNames, ClickPreFunc clickPreFunc, int toggleIndex) {
    // Set first because the switches below, including one made by SetToggleCount, ask it.
    _clickPreFunc = std::move(clickPreFunc);
    SetToggleCount(static_cast<int>(toggleNames.size()));
    ResetInitStates();
    ToggleIndex = toggleIndex;
    for (int i = 0; i < _toggleCount && i < static_cast<int>(ToggleNames.size()); ++i)
        if (ToggleNames[i] && i < static_cast<int>(toggleNames.size())) ToggleNames[i]->SetText(toggleNames[i]);
    // ToggleIndex already equals this index, so isFirst is needed to get past the same-tab check
    // and fire the delegate.
    Switch(ToggleIndex, true);
}

UIToggleGroup* UIToggleGroup::Init(ClickPreFunc clickPreFunc, int toggleIndex, int toggleCount) {
    _clickPreFunc = std::move(clickPreFunc);
    // Set before the count, unlike in the other overload, so an index at or past the new count
    // makes SetToggleCount request tab 0.
    ToggleIndex = toggleIndex;
    // 0 stands for all toggles.
    SetToggleCount(toggleCount == 0 ? static_cast<int>(_toggles.size()) : toggleCount);
    ResetInitStates();
    Switch(ToggleIndex, true);
    return this;
}

void UIToggleGroup::Switch(int index, bool isFirst) {
    if (!IndexOfToggle(index)) return;
    if (index == ToggleIndex && !isFirst) return;
    // A refusal leaves the toggles and ToggleIndex untouched. The first switch from Init is asked
    // about as well.
    if (_clickPreFunc && !_clickPreFunc(index)) return;
    ToggleIndex = index;
    OnToggle(index);
}

void UIToggleGroup::OnToggle(int index) {
    for (int i = 0; i < static_cast<int>(_toggles.size()); ++i) {
        engine::Toggle* toggle = _toggles[i].Get();
        if (!toggle) continue;
        if (i == index) {
            toggle->SetIsOn(true);
            ToggleIndex = index;
            // Runs in the middle of the loop: for index 1 of 3, toggle 0 is already off but toggle
            // 2 has not been updated yet.
            if (OnToggleDelegate) OnToggleDelegate(toggle->GetSceneObject(), index);
            // Marked after the delegate, so that the delegate can still learn from GetInitState
            // that the tab is being shown for the first time.
            if (index < static_cast<int>(_isIniteds.size())) _isIniteds[index] = true;
        } else {
            toggle->SetIsOn(false);
        }
        if (_isNameColorChange) ColourName(i, toggle->IsOn());
    }
}

void UIToggleGroup::ColourName(int index, bool isOn) {
    // There may be fewer labels than toggles. Callers pass loop counters, so the index is not
    // negative.
    if (index >= static_cast<int>(ToggleNames.size())) return;
    engine::Text* name = ToggleNames[index].Get();
    if (!name) return;
    name->color = isOn ? _toggleOnNameColor : _toggleOffNameColor;
    // The outline gets the same colour whether the tab is on or off.
    if (auto* outline = name->GetSceneObject()->GetComponent<engine::Outline>()) outline->SetEffectColor(_toggleOutlineColor);
}

void UIToggleGroup::SetInitState(int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(_isIniteds.size())) {
        LogManager::LogError("index out rang ,index = ", index);
        return;
    }
    _isIniteds[index] = shown;
}

// False also answers a bad index; only the log tells the two apart.
bool UIToggleGroup::GetInitState(int index) const {
    if (index < 0 || index >= static_cast<int>(_isIniteds.size())) {
        LogManager::LogError("index out rang ,index = ", index);
        return false;
    }
    return _isIniteds[index];
}

// Null before Start, for an index out of range and for a toggle that got no listener; nothing is
// logged.
EventTriggerListener* UIToggleGroup::GetEventTriggerListener(int index) const {
    if (index < 0 || index >= static_cast<int>(_togglesEventTriggerListeners.size())) return nullptr;
    return _togglesEventTriggerListeners[index].Get();
}
