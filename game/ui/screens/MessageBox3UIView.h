#pragma once
// A two-button box of plain screen parameters: (0) title, (1) content, (2) confirm text,
// (3) confirm action, (4) cancel action. Confirm runs its action and leaves the box open;
// cancel plays the close sound, runs its action and closes the box. It has no screen name of
// its own, so nothing opens it.
#include <functional>

#include "game/ui/screens/UIBaseUIView.h"

class MessageBox3UIView : public UIBaseUIView {
public:
    engine::Ref<engine::Text> Title, Content, ConfirmText;
    engine::Ref<EventTriggerListener> Confirm, Cancel;

    void InitAfterShow() override;

    static void InjectFields(AutoUIInjectTable<MessageBox3UIView>& t) {
        t.Field("Title", &MessageBox3UIView::Title, AutoUIInject::Path("Panel/Title/Text"))
            .Field("Content", &MessageBox3UIView::Content, AutoUIInject::Path("Panel/Content"))
            .Field("ConfirmText", &MessageBox3UIView::ConfirmText, AutoUIInject::Path("Panel/Confirm/Text"))
            .Field("Confirm", &MessageBox3UIView::Confirm, AutoUIInject::Path("Panel/Confirm"))
            .Field("Cancel", &MessageBox3UIView::Cancel, AutoUIInject::Path("Panel/Cancel"));
    }
};
AUTO_UI_INJECT(MessageBox3UIView);

class MessageBox3UIMediator : public UIBaseUIMediator {};
