/*
 * Fills the message box from the parameters of its current show and runs the caller's actions when
 * a button is pressed. InitAfterShow stores the actions and binds both buttons through
 * OnlyHandler, so a later press reaches OnConfirm or OnCancel with the latest show's values.
 * Confirm may leave the box open, while cancel ends by closing it.
 */
#include "game/meta/MatchMessageBoxUIView.h"

#include <string>

#include "game/meta/MetaScreens.h"

namespace {

// The button's only click handler from now on.
void OnlyHandler(const engine::Ref<EventTriggerListener>& button, MatchMessageBoxUIView* view, void (MatchMessageBoxUIView::*action)()) {
    if (!button) return;
    // Cleared first because every show binds again; otherwise one press would run the action once
    // per earlier show.
    button->OnClickDelegate.Clear();
    engine::Ref<MatchMessageBoxUIView> self(view);
    button->OnClickDelegate.Add(EventTriggerListener::PointerDelegate::Handler::WithToken(
        view, [self, action](engine::SceneObject*, engine::PointerEventData&) {
            if (self) (self.Get()->*action)();
        }));
}

}  // namespace

void MatchMessageBoxUIView::InitAfterShow() {
    MatchBaseUIView::InitAfterShow();
    MetaScreens::SetLabel(Title, ShowParams.GetParam<std::string>(0, DefaultTitle));
    MetaScreens::SetLabel(Content, ShowParams.GetParam<std::string>(1, ""));
    MetaScreens::SetLabel(ConfirmText, ShowParams.GetParam<std::string>(2, DefaultConfirm));
    // A null action is allowed: confirm then just closes the box, and cancel closes it after its
    // sound.
    _confirm = ShowParams.GetParam<Action>(3, nullptr);
    _cancel = ShowParams.GetParam<Action>(4, nullptr);
    _closeOnConfirm = ShowParams.GetParam<bool>(5, false);
    OnlyHandler(Confirm, this, &MatchMessageBoxUIView::OnConfirm);
    OnlyHandler(Cancel, this, &MatchMessageBoxUIView::OnCancel);
}

void MatchMessageBoxUIView::OnConfirm() {
    if (!_confirm) {
        MetaScreens::Close(UIDefine::Name::MatchMessageBox);
        return;
    }
    // Copied: the action may open this box again with new parameters.
    Action confirm = _confirm;
    // Read before the action runs, since reopening the box inside it would overwrite the field.
    const bool close = _closeOnConfirm;
    confirm();
    if (close) MetaScreens::Close(UIDefine::Name::MatchMessageBox);
}

void MatchMessageBoxUIView::OnCancel() {
    MetaScreens::PlaySound(AudioId::Close);
    Action cancel = _cancel;
    if (cancel) cancel();
    MetaScreens::Close(UIDefine::Name::MatchMessageBox);
}
