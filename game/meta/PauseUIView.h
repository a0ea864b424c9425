#pragma once
// The popup of the level screen's pause button: resume, restart the level, or leave for Home.
#include "engine/Object.h"
#include "game/level/models/MatchContext.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class PauseUIView : public MatchBaseUIView {
public:
    engine::Ref<EventTriggerListener> closeBtn, Restart, Home;
    // A button of this show already led on: a second tap resumes or starts nothing more.
    bool HasLeft = false;

    void InitAfterShow() override;

    static void InjectFields(AutoUIInjectTable<PauseUIView>& t) {
        t.Field("closeBtn", &PauseUIView::closeBtn, AutoUIInject::Path("Panel/closeBtn"))
            .Field("Restart", &PauseUIView::Restart, AutoUIInject::Path("Panel/Restart"))
            .Field("Home", &PauseUIView::Home, AutoUIInject::Path("Panel/Home"));
    }
};
AUTO_UI_INJECT(PauseUIView);

class PauseUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;

private:
    PauseUIView* View() const { return dynamic_cast<PauseUIView*>(GetView()); }
};
