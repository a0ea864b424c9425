/*
 * Reads five positional parameters when the box is shown, each with a default, and binds both
 * buttons directly through ReplaceClick, without the mediator.
 */
#include "game/ui/screens/MessageBox3UIView.h"

#include <string>

#include "engine/Log.h"
#include "game/assets/audio/AudioManager.h"
#include "game/frame/ManagerMediator.h"

void MessageBox3UIView::InitAfterShow() {
    UIBaseUIView::InitAfterShow();
    const std::string title = ShowParams.GetParam<std::string>(0, "System");
    const std::string content = ShowParams.GetParam<std::string>(1, "");
    const std::string confirmText = ShowParams.GetParam<std::string>(2, "Confirm");
    engine::Log::Warning("ShowParams = " + title + ", " + content + ", " + confirmText);
    SetLabel(Title, title);
    SetLabel(Content, content);
    SetLabel(ConfirmText, confirmText);
    // A missing action arrives as an empty function: confirm then does nothing, while cancel still
    // plays its sound and closes.
    auto confirm = ShowParams.GetParam<std::function<void()>>(3, {});
    auto cancel = ShowParams.GetParam<std::function<void()>>(4, {});
    ReplaceClick(Confirm, confirm);
    // The close signal goes out last, so the cancel action runs before the box is asked to close.
    ReplaceClick(Cancel, [this, cancel] {
        if (AudioManager* audio = ManagerMediator::AudioManager()) audio->PlayAudio(AudioId::Close);
        if (cancel) cancel();
        (SignalManager ? SignalManager : ::UISignalManager::Instance())->CloseUISignal.Dispatch(UIName);
    });
}
