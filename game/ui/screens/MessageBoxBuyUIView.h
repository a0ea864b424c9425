#pragma once
// The purchase confirmation: title and price line from a message-box parameter; the right
// button confirms and the left one cancels (the parameter's actions only, no click sound); the
// quit area closes the box through the mediator and shows the blurred screen behind the box.
#include "engine/Image.h"
#include "game/ui/screens/UIBaseUIView.h"

class MessageBoxBuyUIView : public UIBaseUIView {
public:
    engine::Ref<EventTriggerListener> Quit, LeftButton, RightButton;
    engine::Ref<engine::Text> Title, SureCost1, CostValue, SureCost2, WarningTipText;
    engine::Ref<engine::Image> CurrencyIcon;

    void InitAfterShow() override;

    static void InjectFields(AutoUIInjectTable<MessageBoxBuyUIView>& t) {
        t.Field("Quit", &MessageBoxBuyUIView::Quit, AutoUIInject::Path("Quit"))
            .Field("LeftButton", &MessageBoxBuyUIView::LeftButton, AutoUIInject::Path("Panel/LeftButton"))
            .Field("RightButton", &MessageBoxBuyUIView::RightButton, AutoUIInject::Path("Panel/RightButton"))
            .Field("Title", &MessageBoxBuyUIView::Title, AutoUIInject::Path("Panel/Title/Text"))
            .Field("CostValue", &MessageBoxBuyUIView::CostValue, AutoUIInject::Path("Panel/CostValue"))
            .Field("CurrencyIcon", &MessageBoxBuyUIView::CurrencyIcon, AutoUIInject::Path("Panel/CostValue/CurrencyIcon"))
            .Field("SureCost1", &MessageBoxBuyUIView::SureCost1,
                   AutoUIInject::Path("Panel/CostValue/CurrencyIcon/SureCost1"))
            .Field("SureCost2", &MessageBoxBuyUIView::SureCost2, AutoUIInject::Path("Panel/CostValue/SureCost2"))
            .Field("WarningTipText", &MessageBoxBuyUIView::WarningTipText, AutoUIInject::Path("Panel/WarningTipText"));
    }
};
AUTO_UI_INJECT(MessageBoxBuyUIView);

class MessageBoxBuyUIMediator : public UIBaseUIMediator {
protected:
    bool BuildActions(Actions& actions) override;
};
