#pragma once
// An on/off control, flipped by a click; its graphic (the check mark) shows only when on.
// Toggles of one group are exclusive: turning one on turns the others off, and unless the
// group allows all off, a click on the one that is on keeps it on.
#include <vector>

#include "engine/Delegate.h"
#include "engine/Selectable.h"

namespace engine {

template <class T>
class FieldTable;

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void CopyFrom(const Toggle& original, const class CloneMap& map);
    static void Fields(FieldTable<Toggle>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // Without switching off allowed, one toggle must stay on: the first one.
    void EnsureValidState();

    void CopyFrom(const ToggleGroup& original, const class CloneMap&) { allowSwitchOff = original.allowSwitchOff; }
    static void Fields(FieldTable<ToggleGroup>& t);

protected:
    void Start() override { EnsureValidState(); }

private:
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
