#pragma once
// The connection notice: one confirm button (the parameter's action only) and one of two
// contents, the login form of it while the login screen is open without the character screen;
// behind it the quit image shows the blurred screen.
#include "engine/Image.h"
#include "game/ui/screens/UIBaseUIView.h"

class MessageBoxConnectionUIView : public UIBaseUIView {
public:
    engine::Ref<engine::Image> Quit;
    engine::Ref<EventTriggerListener> Confirm;
    engine::Ref<engine::Text> ConfirmContent;
    engine::Ref<engine::SceneObject> Content, Content1;

    void InitAfterShow() override;

    static void InjectFields(AutoUIInjectTable<MessageBoxConnectionUIView>& t) {
        t.Field("Quit", &MessageBoxConnectionUIView::Quit)
            .Field("Confirm", &MessageBoxConnectionUIView::Confirm, AutoUIInject::Path("Panel/Confirm"))
            .Field("ConfirmContent", &MessageBoxConnectionUIView::ConfirmContent, AutoUIInject::Path("Panel/Confirm/Text"))
            .Field("Content", &MessageBoxConnectionUIView::Content, AutoUIInject::Path("Panel/Content"))
            .Field("Content1", &MessageBoxConnectionUIView::Content1, AutoUIInject::Path("Panel/Content1"));
    }
};
AUTO_UI_INJECT(MessageBoxConnectionUIView);

class MessageBoxConnectionUIMediator : public UIBaseUIMediator {};
