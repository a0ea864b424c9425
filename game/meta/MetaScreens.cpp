/*
 * Turns requests to open or close a screen into signals on UISignalManager, and wraps sound and
 * widget calls in null checks so that callers may pass empty references. It keeps no state of its
 * own.
 */
#include "game/meta/MetaScreens.h"

#include "engine/Text.h"
#include "game/data/language/LanguageManager.h"
#include "game/frame/ManagerMediator.h"
#include "game/assets/audio/AudioManager.h"
#include "game/ui/screens/UISignalManager.h"
#include "game/ui/screens/UIView.h"
#include "game/ui/widgets/EventTriggerListener.h"

void MetaScreens::Open(UIDefine::Name name, std::vector<std::any> params) {
    OpenUICommandParam param;
    param.UIName = name;
    // The list was taken by value, so it can be moved into the command without touching the
    // caller's copy.
    param.ShowParams = std::move(params);
    UISignalManager::Instance()->OpenUISignal.Dispatch(param);
}

void MetaScreens::Close(UIDefine::Name name) { UISignalManager::Instance()->CloseUISignal.Dispatch(name); }

void MetaScreens::PlaySound(AudioId id) {
    // Without an audio manager the request is dropped silently.
    if (AudioManager* audio = ManagerMediator::AudioManager()) audio->PlayAudio(id);
}

void MetaScreens::SetInteractable(const engine::Ref<EventTriggerListener>& button, bool interactable) {
    if (button) button->SetEnabled(interactable);
}

void MetaScreens::SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void MetaScreens::SetTexts(const UIView& view, std::initializer_list<std::pair<const char*, LanguageId>> labels) {
    for (const auto& [path, id] : labels) {
        engine::Transform* child = view.GetTransform()->Find(path);
        // A missing child or text component skips only that entry; the labels after it are still
        // set.
        if (auto* label = child ? child->GetComponent<engine::Text>() : nullptr) LanguageManager::SetText(label, id);
    }
}
