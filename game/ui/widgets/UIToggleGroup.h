#pragma once
// Tabs: a row of toggles of which one is on. The toggles do not flip themselves; a click on a
// tab's "Background" asks the owner's pre-check and then switches. Each tab remembers whether it
// has been shown since the last reset, so an owner fills a tab page only once. With name
// colouring the tab names take the on or off colour and their outline the outline colour.
#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/ComponentFields.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "game/ui/widgets/EventTriggerListener.h"

class UIToggleGroup : public engine::Script {
public:
    using ToggleDelegate = std::function<void(engine::SceneObject* toggle, int index)>;
    using ClickPreFunc = std::function<bool(int index)>;

    std::vector<engine::Ref<engine::Toggle>> _toggles;
    std::vector<engine::Ref<engine::Text>> ToggleNames;
    int ToggleIndex = -1;
    bool _isNameColorChange = false;
    engine::Color _toggleOnNameColor{0.87f, 0.88f, 0.878f, 1};
    engine::Color _toggleOffNameColor{0.14f, 0.14f, 0.14f, 1};
    engine::Color _toggleOutlineColor{0.32f, 0.37f, 0.41f, 1};
    ToggleDelegate OnToggleDelegate;

    engine::RectTransform* RectTransform() const { return _rectTransform.Get(); }
    const std::vector<engine::Ref<engine::Toggle>>& Toggles() const { return _toggles; }
    int ToggleCount() const { return _toggleCount; }
    void SetToggleCount(int value);

    void Init(const std::vector<std::string>& toggleNames, ClickPreFunc clickPreFunc, int toggleIndex);
    UIToggleGroup* Init(ClickPreFunc clickPreFunc, int toggleIndex, int toggleCount);
    void Switch(int index, bool isFirst);
    void OnToggle(int index);
    void SetInitState(int index, bool shown);
    bool GetInitState(int index) const;
    void SetClickPreFunc(ClickPreFunc predicate) { _clickPreFunc = std::move(predicate); }
    // None outside the tabs.
    EventTriggerListener* GetEventTriggerListener(int index) const;

    static void Fields(engine::FieldTable<UIToggleGroup>& t);

protected:
    void Start() override;

private:
    bool IndexOfToggle(int index) const { return index >= 0 && index < static_cast<int>(_toggles.size()); }
    void ResetInitStates() { _isIniteds.assign(static_cast<std::size_t>(std::max(_toggleCount, 0)), false); }
    void ColourName(int index, bool isOn);

    std::vector<engine::Ref<EventTriggerListener>> _togglesEventTriggerListeners;
    ClickPreFunc _clickPreFunc;
    engine::Ref<engine::RectTransform> _rectTransform;
    std::vector<bool> _isIniteds;
    int _toggleCount = 0;
};
ENGINE_COMPONENT(UIToggleGroup);
