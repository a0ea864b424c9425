#pragma once
// The ad-removal offer, opened through the shop service from Home's and the level screen's
// no-ads buttons. Its hide action runs once, bought or not.
#include <functional>
#include <string>

#include "engine/Object.h"
#include "game/level/models/MatchContext.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class RemoveADUIView : public MatchBaseUIView {
public:
    engine::Ref<EventTriggerListener> Quit, okBtn;
    std::function<void()> closeAction;
    std::string AdSource;

    void InitAfterShow() override;
    void OnHide() override;

    static void InjectFields(AutoUIInjectTable<RemoveADUIView>& t) {
        using V = RemoveADUIView;
        t.Field("Quit", &V::Quit, AutoUIInject::Path("Panel/Quit")).Field("okBtn", &V::okBtn, AutoUIInject::Path("Panel/OkBtn"));
    }
};
AUTO_UI_INJECT(RemoveADUIView);

class RemoveADUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    RemoveADUIView* View() const { return dynamic_cast<RemoveADUIView*>(GetView()); }
};
