/*
 * Fills the box from its parameter when shown, while the mediator maps the quit area to closing.
 * The left and right buttons stay out of that map and run the parameter's actions alone.
 */
#include "game/ui/screens/MessageBoxBuyUIView.h"

#include "game/core/ImageHelper.h"
#include "game/ui/screens/UICommandParams.h"

void MessageBoxBuyUIView::InitAfterShow() {
    UIBaseUIView::InitAfterShow();
    // Returning here also skips the blurred picture, which is set last.
    if (!ShowParams.IsTargetType<OpenMessageBoxCommandParam>(0)) return;
    const auto param = ShowParams.GetParam<OpenMessageBoxCommandParam>(0, {});
    ReplaceClick(RightButton, param.ConfirmAction);
    ReplaceClick(LeftButton, param.CancelAction);
    SetLabel(Title, param.TitleString);
    SetLabel(SureCost1, param.ContentString1);
    // The box's own canvas stays out of the picture behind it.
    if (EventTriggerListener* quit = Quit.Get())
        ImageHelper::SetBlurScreenShot(quit->GetComponent<engine::Image>(), Canvas() ? Canvas()->GetSceneObject() : nullptr);
}

bool MessageBoxBuyUIMediator::BuildActions(Actions& actions) {
    auto* view = dynamic_cast<MessageBoxBuyUIView*>(GetUIView());
    // Without the expected view there are no buttons to map, and false tells the caller to drop
    // the map.
    if (!view) return false;
    actions[view->Quit.Get()] = [this] { CloseBox(); };
    return true;
}
