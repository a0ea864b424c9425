#pragma once
// The two-button box opened with plain screen parameters: (0) left action, (1) right action,
// (2) title, (3) tip, (4) warning tip, (5) an optional message-box row for the button names.
// Both buttons go through the mediator: the action, then the box closes.
#include <functional>

#include "game/ui/screens/UIBaseUIView.h"

class MessageBoxUIView : public UIBaseUIView {
public:
    engine::Ref<EventTriggerListener> LeftButton, RightButton;
    engine::Ref<engine::Text> Title, TipText, WarningTipText, LeftBtnName, RightBtnName;
    std::function<void()> LeftButtonClickAction, RightButtonClickAction;

    void InitAfterShow() override;
    void Init();

    static void InjectFields(AutoUIInjectTable<MessageBoxUIView>& t) {
        t.Field("LeftButton", &MessageBoxUIView::LeftButton, AutoUIInject::Path("Panel/LeftButton"))
            .Field("RightButton", &MessageBoxUIView::RightButton, AutoUIInject::Path("Panel/RightButton"))
            .Field("Title", &MessageBoxUIView::Title, AutoUIInject::Path("Panel/Title/Text"))
            .Field("TipText", &MessageBoxUIView::TipText, AutoUIInject::Path("Panel/TipText"))
            .Field("WarningTipText", &MessageBoxUIView::WarningTipText, AutoUIInject::Path("Panel/WarningTipText"))
            .Field("LeftBtnName", &MessageBoxUIView::LeftBtnName, AutoUIInject::Path("Panel/LeftButton/Text"))
            .Field("RightBtnName", &MessageBoxUIView::RightBtnName, AutoUIInject::Path("Panel/RightButton/Text"));
    }
};
AUTO_UI_INJECT(MessageBoxUIView);

class MessageBoxUIMediator : public UIBaseUIMediator {
protected:
    bool BuildActions(Actions& actions) override;
};
