/*
 * Shows a text through a UI effect: each command opens a controller and passes Play a callback
 * that writes the text into the effect's view. The Execute with arguments stores them and calls
 * the plain one, which can also be run again with the stored values. Without an effect manager or
 * a controller the call ends silently.
 */
#include "game/ui/screens/ShowPromptCommand.h"

#include "engine/ContentSizeFitter.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "game/frame/ManagerMediator.h"
#include "game/ui/effects/UIDynamicEffectManager.h"
#include "game/ui/text/LinkImageText.h"

void ShowPromptCommand::Execute(const std::string& content) {
    Content = content;
    Execute();
}

void ShowPromptCommand::Execute() {
    // Worked out anew on each call, so it follows the screen: a width of 1920 gives a limit of
    // 1520.
    _textMaxWidth = engine::Screen::Width() - 400;
    UIDynamicEffectManager* effects = ManagerMediator::UIDynamicEffectManager();
    auto controller = effects ? effects->Open(UIDynamicEffectName::Prompt) : nullptr;
    if (!controller) return;
    // The callback holds its own copy of the text and so depends neither on this command nor on
    // later changes to Content.
    std::string content = Content;
    controller->Play(
        [content](engine::SceneObject* view) {
            if (!view) return;
            auto labels = view->GetComponentsInChildren<LinkImageText>(true);
            if (labels.empty()) return;
            LinkImageText* label = labels.front();
            label->SetText(content);
            auto* fitter = label->GetSceneObject()->GetComponent<engine::ContentSizeFitter>();
            // Measured after SetText, because the width wanted is that of the new text.
            const float width = label->PreferredWidth();
            if (width >= static_cast<float>(_textMaxWidth)) {
                // The fitter has to let go of the width first, or it would override the fixed one
                // set next.
                if (fitter) fitter->horizontalFit = engine::ContentSizeFitter::FitMode::Unconstrained;
                label->GetRectTransform()->SetSizeDelta({static_cast<float>(_textMaxWidth), label->PreferredHeight()});
            } else if (fitter) {
                // Set explicitly, so a label that a longer text left unconstrained fits its width
                // again.
                fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
            }
        },
        nullptr);
}

void QiPaoCommand::Execute(const std::string& content, engine::Transform* parent) {
    Content = content;
    Parent = parent;
    Execute();
}

void QiPaoCommand::Execute() {
    UIDynamicEffectManager* effects = ManagerMediator::UIDynamicEffectManager();
    // Parent is a plain pointer kept by the command, so its transform must still exist when this
    // runs.
    auto controller = effects ? effects->Open(UIDynamicEffectName::QiPao, Parent) : nullptr;
    if (!controller) return;
    std::string content = Content;
    controller->Play(
        [content](engine::SceneObject* view) {
            if (!view) return;
            auto texts = view->GetComponentsInChildren<engine::Text>(true);
            if (!texts.empty()) texts.front()->SetText(content);
        },
        nullptr);
}
