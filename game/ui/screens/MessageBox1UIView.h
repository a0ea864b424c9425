#pragma once
// The confirm and cancel box with a warning line under its content.
#include "game/ui/screens/MessageBox2UIView.h"

class MessageBox1UIView : public MessageBox2UIView {
public:
    engine::Ref<engine::Text> WarningContent;

    static void InjectFields(AutoUIInjectTable<MessageBox1UIView>& t) {
        t.Base<MessageBox2UIView>().Field("WarningContent", &MessageBox1UIView::WarningContent,
                                          AutoUIInject::Path("Panel/WarningContent"));
    }

protected:
    void Fill(const OpenMessageBoxCommandParam& param) override;
};
AUTO_UI_INJECT(MessageBox1UIView);

class MessageBox1UIMediator : public UIBaseUIMediator {};
