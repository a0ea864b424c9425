/*
 * Connects the toggle cells of a scrolling grid to one callback supplied by the owner.
 * TouchElement wires a cell so that the press records the toggle's state and the click restores
 * and reports it. The toggle therefore shows no lasting change until the owner answers through
 * SetToggle. DeleteElement unhooks the click before the base grid removes the cell.
 */
#include "game/ui/scroll/UIToggleScrollViewContent.h"

#include "game/core/SceneObjectHelper.h"
#include "game/frame/log/LogManager.h"
#include "game/ui/scroll/UIContentFields.h"

void UIToggleScrollViewContent::Fields(engine::FieldTable<UIToggleScrollViewContent>& t) {
    uicontent_fields::ScrollView(t);
    using uicontent_fields::Add;
    Add(t, "_maxPerLine", &UIToggleScrollViewContent::_maxPerLine);
    Add(t, "_cellWidth", &UIToggleScrollViewContent::_cellWidth);
    Add(t, "_cellHeight", &UIToggleScrollViewContent::_cellHeight);
    Add(t, "_cellWidthSpace", &UIToggleScrollViewContent::_cellWidthSpace);
    Add(t, "_cellHeightSpace", &UIToggleScrollViewContent::_cellHeightSpace);
    Add(t, "_cellSideWidthSpace", &UIToggleScrollViewContent::_cellSideWidthSpace);
    Add(t, "_cellSideHeightSpace", &UIToggleScrollViewContent::_cellSideHeightSpace);
    Add(t, "_viewCount", &UIToggleScrollViewContent::_viewCount);
    Add(t, "_cacheViewCount", &UIToggleScrollViewContent::_cacheViewCount);
}

// Stores the rules and the callback without building cells or switching a toggle; the inherited
// Init overload takes the data. Wired cells read the callback at click time, so calling this again
// redirects them too.
void UIToggleScrollViewContent::Init(bool isSingleToggle, std::function<void(int, bool)> onSetElementToggle,
                                     int singleSelectedIndex, bool singleIsCanAllNoSelect) {
    IsSingleToggle = isSingleToggle;
    _setElementToggle = std::move(onSetElementToggle);
    SingleSelectedIndex = singleSelectedIndex;
    SingleIsCanAllNoSelect = singleIsCanAllNoSelect;
}

// Reaches only the cells now in ActiveElements. In single mode isOn is ignored: with cells 3, 4
// and 5 active, SetToggle(4, false) still turns 4 on and the other two off, and an index of -1
// turns them all off. Otherwise just the matching cell changes.
void UIToggleScrollViewContent::SetToggle(int dataIndex, bool isOn) {
    for (const auto& ref : ActiveElements) {
        auto* e = dynamic_cast<UIToggleContentElement*>(ref.Get());
        if (!e || !e->Toggle) continue;
        if (IsSingleToggle) e->Toggle->SetIsOn(e->DataIndex() == dataIndex);
        else if (e->DataIndex() == dataIndex) e->Toggle->SetIsOn(isOn);
    }
}

// The cell's toggle stays interactable, so it draws as enabled, and flips itself on a click;
// the owner's rules decide from the state it had when pressed, so that flip is taken back first.
UIContentElement* UIToggleScrollViewContent::TouchElement(engine::SceneObject* go) {
    auto* element = AutoInjectUI::TouchAutoInjectUI<UIToggleContentElement>(go);
    if (!element) return nullptr;
    if (element->ClickToggle) {
        engine::Ref<UIToggleContentElement> ref(element);
        engine::Ref<UIToggleScrollViewContent> self(this);
        element->IsOnAtPress.reset();
        // Both delegates are emptied before adding, so touching the same cell again leaves one
        // handler and one callback per click.
        element->ClickToggle->OnDownDelegate.Clear();
        element->ClickToggle->OnDownDelegate.Add(EventTriggerListener::PointerDelegate::Handler::WithToken(
            this, [ref](engine::SceneObject*, engine::PointerEventData&) {
                if (ref && ref->Toggle) ref->IsOnAtPress = ref->Toggle->IsOn();
            }));
        element->ClickToggle->OnClickDelegate.Clear();
        element->ClickToggle->OnClickDelegate.Add(EventTriggerListener::PointerDelegate::Handler::WithToken(
            this, [ref, self](engine::SceneObject*, engine::PointerEventData&) {
                if (!ref || !self || !self->_setElementToggle) return;
                bool isOn = ref->Toggle && ref->Toggle->IsOn();
                // A toggle that was off at the press has flipped on by now; it is set back to off
                // and the callback receives false, the state before the click. Without a recorded
                // press the current state is reported.
                if (ref->IsOnAtPress && ref->Toggle) {
                    isOn = *ref->IsOnAtPress;
                    ref->Toggle->SetIsOnWithoutNotify(isOn);
                }
                ref->IsOnAtPress.reset();
                self->_setElementToggle(ref->DataIndex(), isOn);
            }));
    }
    return element;
}

// Here position indexes ActiveElements, not the data; one out of range is ignored. A cell without
// a toggle is logged and still removed.
void UIToggleScrollViewContent::DeleteElement(int position) {
    if (position < 0 || position >= static_cast<int>(ActiveElements.size())) return;
    auto* e = dynamic_cast<UIToggleContentElement*>(ActiveElements[position].Get());
    if (e && e->Toggle) {
        if (e->ClickToggle) e->ClickToggle->OnClickDelegate.Clear();
    } else {
        LogManager::LogError(SceneObjectHelper::ToString(GetSceneObject()), "没有找到Toggle组件");
    }
    UISmartScrollViewContent::DeleteElement(position);
}
