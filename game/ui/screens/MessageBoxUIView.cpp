/*
 * Stores the two actions in the view and fills its labels when shown; the mediator maps the
 * buttons to lambdas that read those stored actions at the click. The map therefore stays valid
 * when Init replaces the actions later.
 */
#include "game/ui/screens/MessageBoxUIView.h"

#include <string>

#include "game/data/tables/TableTemplates.h"

void MessageBoxUIView::InitAfterShow() {
    UIBaseUIView::InitAfterShow();
    Init();
}

void MessageBoxUIView::Init() {
    LeftButtonClickAction = ShowParams.GetParam<std::function<void()>>(0, {});
    RightButtonClickAction = ShowParams.GetParam<std::function<void()>>(1, {});
    SetLabel(Title, ShowParams.GetParam<std::string>(2, ""));
    SetLabel(TipText, ShowParams.GetParam<std::string>(3, ""));
    SetLabel(WarningTipText, ShowParams.GetParam<std::string>(4, ""));
    // Without a row, or with a null one, the button names are left as they are.
    if (!ShowParams.IsTargetType<TableTemplateMessageBox*>(5)) return;
    if (const TableTemplateMessageBox* row = ShowParams.GetParam<TableTemplateMessageBox*>(5, nullptr)) {
        SetLabel(LeftBtnName, row->CancelText());
        SetLabel(RightBtnName, row->ConfirmText());
    }
}

bool MessageBoxUIMediator::BuildActions(Actions& actions) {
    // The map is keyed by the listeners themselves, so the view's button fields must be set before
    // this runs.
    auto* view = dynamic_cast<MessageBoxUIView*>(GetUIView());
    if (!view) return false;
    // The action runs before the close is requested; an empty action leaves just the close.
    actions[view->LeftButton.Get()] = [this, view] {
        if (view->LeftButtonClickAction) view->LeftButtonClickAction();
        CloseBox();
    };
    actions[view->RightButton.Get()] = [this, view] {
        if (view->RightButtonClickAction) view->RightButtonClickAction();
        CloseBox();
    };
    return true;
}
