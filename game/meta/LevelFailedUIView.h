#pragma once
// The popup after a lost level, once out of box was closed: the loss breaks the win streak; the
// player restarts the level or goes Home.
#include "engine/Object.h"
#include "game/level/models/MatchContext.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class LevelFailedUIView : public MatchBaseUIView {
public:
    engine::Ref<EventTriggerListener> Next, Home;
    // A button of this show already led on: a second tap spends and starts nothing more.
    bool HasLeft = false;

    void InitAfterShow() override;
    void OnHide() override;

    static void InjectFields(AutoUIInjectTable<LevelFailedUIView>& t) {
        t.Field("Next", &LevelFailedUIView::Next, AutoUIInject::Path("Panel/Next"))
            .Field("Home", &LevelFailedUIView::Home, AutoUIInject::Path("Panel/Home"));
    }
};
AUTO_UI_INJECT(LevelFailedUIView);

class LevelFailedUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    LevelFailedUIView* View() const { return dynamic_cast<LevelFailedUIView*>(GetView()); }
};
