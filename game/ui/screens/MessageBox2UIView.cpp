/*
 * Takes the message-box parameter at index 0 when the box is shown and hands it to the virtual
 * Fill, where a derived box can add its own labels.
 */
#include "game/ui/screens/MessageBox2UIView.h"

void MessageBox2UIView::InitAfterShow() {
    UIBaseUIView::InitAfterShow();
    // Without such a parameter Fill is skipped and the labels stay untouched.
    if (!ShowParams.IsTargetType<OpenMessageBoxCommandParam>(0)) return;
    Fill(ShowParams.GetParam<OpenMessageBoxCommandParam>(0, {}));
}

void MessageBox2UIView::Fill(const OpenMessageBoxCommandParam& param) {
    SetLabel(Title, param.TitleString);
    SetLabel(Content, param.ContentString1);
    SetLabel(ConfirmText, param.ConfirmString);
    SetLabel(CancelText, param.CancelString);
    ReplaceClick(Confirm, param.ConfirmAction);
    ReplaceClick(Cancel, param.CancelAction);
}
