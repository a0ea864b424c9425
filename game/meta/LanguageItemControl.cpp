/*
 * Fills one language row and hands its taps to the callback given with the row, keeping a single
 * button listener however often the row is refilled.
 */
#include "game/meta/LanguageItemControl.h"

#include "game/level/models/PlayerModel.h"

void LanguageItemControl::SetData(std::shared_ptr<LanguageItemVO> row, std::function<void(LanguageItemControl*)> onClick) {
    _data = std::move(row);
    _onClick = std::move(onClick);
    if (nameText && _data) nameText->SetText(_data->Name);
    // A null row counts as not selected, so a mark left by earlier data is cleared.
    Selected(_data && _data->English == PlayerModel::Instance()->GameRecordRole()->Language);
    if (button && !_listens) {
        _listens = true;
        button->OnClickDelegate.Add(EventTriggerListener::PointerDelegate::Handler::Bind(this, &LanguageItemControl::OnClick));
    }
}

void LanguageItemControl::Selected(bool selected) {
    _selected = selected;
    if (selectMark) selectMark->SetActive(selected);
}

void LanguageItemControl::OnClick(engine::SceneObject*, engine::PointerEventData&) {
    if (_onClick) _onClick(this);
}

void LanguageItemControl::OnDestroy() {
    // Bind names the same object and method as the Add in SetData, so the two must change
    // together.
    if (_listens && button)
        button->OnClickDelegate.Remove(EventTriggerListener::PointerDelegate::Handler::Bind(this, &LanguageItemControl::OnClick));
    _listens = false;
}
