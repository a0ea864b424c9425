/*
 * Sets the blurred background, then the confirm button, then picks which of the two contents is
 * visible.
 */
#include "game/ui/screens/MessageBoxConnectionUIView.h"

#include "game/core/ImageHelper.h"
#include "game/ui/screens/UICommandParams.h"

void MessageBoxConnectionUIView::InitAfterShow() {
    UIBaseUIView::InitAfterShow();
    ImageHelper::SetBlurScreenShot(Quit.Get(), GetSceneObject());
    // The background is already set at this point, but the button and the choice of content need
    // the parameter.
    if (!ShowParams.IsTargetType<OpenMessageBoxCommandParam>(0)) return;
    const auto param = ShowParams.GetParam<OpenMessageBoxCommandParam>(0, {});
    SetLabel(ConfirmContent, param.ConfirmString);
    ReplaceClick(Confirm, param.ConfirmAction);
    ::UIModel* model = ::UIModel::Instance();
    // With both Login and CreateHuman active this is false, so Content is shown and Content1
    // hidden.
    const bool atLogin = model->IsUIActive(UIDefine::Name::Login) && !model->IsUIActive(UIDefine::Name::CreateHuman);
    if (engine::SceneObject* c = Content1.Get()) EngineEx::MySetActive(c, atLogin);
    if (engine::SceneObject* c = Content.Get()) EngineEx::MySetActive(c, !atLogin);
}
