#pragma once
// A uniform grid whose elements carry a toggle; clicks go to the owner's callback, which holds
// the selection rules and switches the toggles back through SetToggle.
#include <optional>

#include "engine/Toggle.h"
#include "game/ui/scroll/UIScrollViewContent.h"
#include "game/ui/widgets/EventTriggerListener.h"

class UIToggleContentElement : public UIContentElement {
public:
    engine::Ref<engine::Toggle> Toggle;
    engine::Ref<EventTriggerListener> ClickToggle;
    // The toggle's state when the pointer went down on it, before its own flip of the click.
    std::optional<bool> IsOnAtPress;

    static void InjectFields(AutoUIInjectTable<UIToggleContentElement>& t) {
        t.Field("Toggle", &UIToggleContentElement::Toggle, AutoUIInject::Self())
            .Field("ClickToggle", &UIToggleContentElement::ClickToggle, AutoUIInject::Self());
    }
};
AUTO_UI_INJECT(UIToggleContentElement);

class UIToggleScrollViewContent : public UISmartScrollViewContent {
public:
    bool IsSingleToggle = true;
    bool SingleIsCanAllNoSelect = false;
    int SingleSelectedIndex = -1;

    void Init(bool isSingleToggle, std::function<void(int dataIndex, bool isOn)> onSetElementToggle,
              int singleSelectedIndex, bool singleIsCanAllNoSelect);
    using UISmartScrollViewContent::Init;
    void SetToggle(int dataIndex, bool isOn);
    void DeleteElement(int position) override;

    static void Fields(engine::FieldTable<UIToggleScrollViewContent>& t);

protected:
    UIContentElement* TouchElement(engine::SceneObject* go) override;

    std::function<void(int, bool)> _setElementToggle;
};
ENGINE_COMPONENT(UIToggleScrollViewContent);
