/*
 * Keeps one panel visible in step with the selected tab. The toggle group has a single delegate,
 * which Awake sets and Init replaces, so both versions start with UpdatePanel.
 */
#include "game/ui/widgets/UIMenu.h"

#include "game/core/SceneObjectHelper.h"

void UIMenu::Awake() {
    if (!ToggleGroup) return;
    engine::Ref<UIMenu> self(this);
    ToggleGroup->OnToggleDelegate = [self](engine::SceneObject* toggle, int index) {
        if (UIMenu* menu = self.Get()) menu->UpdatePanel(toggle, index);
    };
    // The delegate fires on later switches only, so the panel of the current tab is shown here.
    UpdatePanel(nullptr, ToggleGroup->ToggleIndex);
}

void UIMenu::UpdatePanel(engine::SceneObject*, int index) {
    if (Panels.size() <= 1 || index < 0 || index >= static_cast<int>(Panels.size())) return;
    // Hiding all before showing one lets two tabs share a panel; the other order could hide it
    // again.
    for (const auto& panel : Panels) SceneObjectHelper::SetActiveSilent(panel.Get(), false);
    SceneObjectHelper::SetActiveSilent(Panels[index].Get(), true);
}

void UIMenu::ChainDelegate(UIToggleGroup::ToggleDelegate toggleDelegate) {
    engine::Ref<UIMenu> self(this);
    ToggleGroup->OnToggleDelegate = [self, toggleDelegate = std::move(toggleDelegate)](engine::SceneObject* toggle,
                                                                                       int index) {
        // The menu is held weakly, and the owner's delegate still runs if the menu is gone.
        if (UIMenu* menu = self.Get()) menu->UpdatePanel(toggle, index);
        if (toggleDelegate) toggleDelegate(toggle, index);
    };
}

void UIMenu::Init(const std::vector<std::string>& toggleNames, UIToggleGroup::ToggleDelegate toggleDelegate,
                  int toggleIndex, UIToggleGroup::ClickPreFunc clickPreFunc) {
    if (!ToggleGroup) return;
    // Must precede the group's Init, which ends by switching to toggleIndex and so fires this
    // delegate for the first panel.
    ChainDelegate(std::move(toggleDelegate));
    ToggleGroup->Init(toggleNames, std::move(clickPreFunc), toggleIndex);
}

void UIMenu::Init(int toggleCount, UIToggleGroup::ToggleDelegate toggleDelegate, int toggleIndex,
                  UIToggleGroup::ClickPreFunc clickPreFunc) {
    if (!ToggleGroup) return;
    ChainDelegate(std::move(toggleDelegate));
    ToggleGroup->Init(std::move(clickPreFunc), toggleIndex, toggleCount);
}
