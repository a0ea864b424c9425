#pragma once
// Home, as far as the road to a level needs it: the player's level and the play button. Its
// show releases the start-up shell and starts the native SDKs; the play button starts the
// next level through the Match model. The chests, hearts, offers and the popup chain join with
// the meta screens.
#include "engine/Object.h"
#include "engine/Text.h"
#include "game/level/models/MatchContext.h"
#include "game/ui/AutoUIInject.h"
#include "game/ui/widgets/EventTriggerListener.h"

class HomeUIView : public MatchBaseUIView {
public:
    engine::Ref<EventTriggerListener> playBtn;
    engine::Ref<engine::Text> levelText;

    void InitAfterShow() override;

    static void InjectFields(AutoUIInjectTable<HomeUIView>& t) {
        t.Field("playBtn", &HomeUIView::playBtn, AutoUIInject::Path("Bottom/playBtn"))
            .Field("levelText", &HomeUIView::levelText, AutoUIInject::Path("Bottom/playBtn/levelText"));
    }
};
AUTO_UI_INJECT(HomeUIView);

class HomeUIMediator : public MatchBaseUIMediator {
public:
    void OnRegister() override;
    void OnRemove() override;

private:
    HomeUIView* View() const { return dynamic_cast<HomeUIView*>(GetView()); }
    bool _registered = false;
};
