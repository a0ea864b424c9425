#pragma once
// The meta game's message box: a title, a text, a confirm and a cancel button. It serves the
// network-failure alert and the update prompt. Its two buttons run the show's actions directly,
// without the routed click sound and haptic.
#include <functional>

#include "engine/Object.h"
#include "engine/Text.h"
#include "game/level/models/MatchContext.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class MatchMessageBoxUIView : public MatchBaseUIView {
public:
    using Action = std::function<void()>;
    static constexpr const char* DefaultTitle = "System";
    static constexpr const char* DefaultConfirm = "Confirm";

    engine::Ref<engine::Text> Title, Content, ConfirmText;
    engine::Ref<EventTriggerListener> Confirm, Cancel;

    // Parameters: title, content, confirm label, confirm action, cancel action, close on confirm.
    void InitAfterShow() override;
    void OnConfirm();
    void OnCancel();

    static void InjectFields(AutoUIInjectTable<MatchMessageBoxUIView>& t) {
        using V = MatchMessageBoxUIView;
        t.Field("Title", &V::Title, AutoUIInject::Path("Panel/Ribbon/Title"))
            .Field("Content", &V::Content, AutoUIInject::Path("Panel/Content"))
            .Field("Confirm", &V::Confirm, AutoUIInject::Path("Panel/Confirm"))
            .Field("ConfirmText", &V::ConfirmText, AutoUIInject::Path("Panel/Confirm/Text"))
            .Field("Cancel", &V::Cancel, AutoUIInject::Path("Panel/Cancel"));
    }

private:
    Action _confirm, _cancel;
    bool _closeOnConfirm = false;
};
AUTO_UI_INJECT(MatchMessageBoxUIView);

class MatchMessageBoxUIMediator : public MatchBaseUIMediator {};
