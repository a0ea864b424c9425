#pragma once
// Tab pages: a tab group and one panel per tab; switching a tab shows its panel and hides the
// others. A menu of a single panel leaves it alone.
#include <functional>
#include <string>
#include <vector>

#include "engine/ComponentFields.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/UIToggleGroup.h"

class UIMenu : public AutoInjectUI {
public:
    engine::Ref<UIToggleGroup> ToggleGroup;
    std::vector<engine::Ref<engine::SceneObject>> Panels;

    void UpdatePanel(engine::SceneObject* toggle, int index);
    // The owner's toggleDelegate runs after the panel switch.
    void Init(const std::vector<std::string>& toggleNames, UIToggleGroup::ToggleDelegate toggleDelegate, int toggleIndex,
              UIToggleGroup::ClickPreFunc clickPreFunc);
    void Init(int toggleCount, UIToggleGroup::ToggleDelegate toggleDelegate, int toggleIndex,
              UIToggleGroup::ClickPreFunc clickPreFunc);

    static void InjectFields(AutoUIInjectTable<UIMenu>& t) { t.Field("ToggleGroup", &UIMenu::ToggleGroup); }
    static void Fields(engine::FieldTable<UIMenu>& t) {
        t.Field("ToggleGroup", &UIMenu::ToggleGroup).Field("Panels", &UIMenu::Panels);
    }

protected:
    void Awake() override;

private:
    void ChainDelegate(UIToggleGroup::ToggleDelegate toggleDelegate);
};
AUTO_UI_INJECT(UIMenu);
ENGINE_COMPONENT(UIMenu);
