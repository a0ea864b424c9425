#pragma once
// The confirm and cancel box of a message-box parameter: title, content and the two button
// texts. Its buttons run the parameter's actions only (no click sound); they close the box only
// when those actions do.
#include "game/ui/screens/UIBaseUIView.h"
#include "game/ui/screens/UICommandParams.h"

class MessageBox2UIView : public UIBaseUIView {
public:
    engine::Ref<engine::Text> Title, Content, ConfirmText, CancelText;
    engine::Ref<EventTriggerListener> Confirm, Cancel;

    void InitAfterShow() override;

    static void InjectFields(AutoUIInjectTable<MessageBox2UIView>& t) {
        t.Field("Title", &MessageBox2UIView::Title, AutoUIInject::Path("Panel/Title/Text"))
            .Field("Content", &MessageBox2UIView::Content, AutoUIInject::Path("Panel/Content"))
            .Field("ConfirmText", &MessageBox2UIView::ConfirmText, AutoUIInject::Path("Panel/Confirm/Text"))
            .Field("CancelText", &MessageBox2UIView::CancelText, AutoUIInject::Path("Panel/Cancel/Text"))
            .Field("Confirm", &MessageBox2UIView::Confirm, AutoUIInject::Path("Panel/Confirm"))
            .Field("Cancel", &MessageBox2UIView::Cancel, AutoUIInject::Path("Panel/Cancel"));
    }

protected:
    // The texts and buttons of both boxes; the first box adds its warning.
    virtual void Fill(const OpenMessageBoxCommandParam& param);
};
AUTO_UI_INJECT(MessageBox2UIView);

class MessageBox2UIMediator : public UIBaseUIMediator {};
